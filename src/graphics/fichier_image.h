// Screen image files (".pic"): the whole graphics screen as four image blocks
// of the graphics library, one for each vertical quarter of the screen, left
// to right, with no header.
//
// With W = MaxX and H = MaxY the strips are the columns 0..q1, q1+1..q2,
// q2+1..q3 and q3+1..W (q1 = trunc(W/4), q2 = trunc(W/2), q3 = trunc(3W/4)),
// each over rows 0..H. Every record has the size S of the first strip's block,
// so a file is 4 S bytes, fixed by the graphics mode: 112024 in 640 x 350
// sixteen colours, 153624 in 640 x 480, 16024 in 640 x 200 two colours. Each
// record starts with its block header (width - 1, height - 1, two
// little-endian 16-bit words).
//
// A file is accepted in a mode only when its size is 4 S and every record's
// header gives that strip's width and height; nothing is put on the screen
// before the whole file has been read and checked. A file is written through
// a temporary file in the same directory, renamed over the target once every
// byte is written and flushed, so a failed save leaves an older image of that
// name as it was.
//
// This unit draws nothing but the strips and asks nothing: the callers (the
// image services of the analysis menu, a slide-show viewer) show the boxes.
// Paths are host paths (UTF-8).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vorn {

enum class StatutImage {
  Correct,
  Absent,              // the file cannot be opened
  Incompatible,        // wrong size, or a record whose header is not its strip's
  ErreurLecture,       // opened, then a read failed
  CreationImpossible,  // the temporary file or the rename was refused
  ErreurEcriture,      // a write, the flush or the close failed
};

// First and last column of each strip in the current mode.
struct BandeImage {
  int gauche = 0;
  int droite = 0;
};
std::array<BandeImage, 4> BandesImage();

// S, the record size of the current mode (0 outside graphics mode).
std::uint32_t TailleEnregistrementImage();
// 4 S.
std::uint64_t TailleFichierImage();

// Whether `contenu` is an image of the current mode: 4 S bytes, each record's
// header that of its strip.
bool ImageCompatible(std::span<const std::uint8_t> contenu);

// Reads and checks a file; on Correct `contenu` holds its 4 S bytes. A file
// whose size is not 4 S is refused before anything is read from it.
StatutImage LitFichierImage(const std::string& chemin, std::vector<std::uint8_t>& contenu);

// Puts a checked image on the screen, each strip at its place in write mode
// `mode` (bgi::Copie replaces the screen, bgi::Ou or-s its colour bits in).
void PoseImageEcran(std::span<const std::uint8_t> contenu, int mode);

// LitFichierImage, then PoseImageEcran when the file is Correct; the screen is
// left alone otherwise.
StatutImage ChargeFichierImage(const std::string& chemin, int mode);

// The four strips of the screen as the bytes of a file.
std::vector<std::uint8_t> ImageEcran();

// Writes the screen to `chemin`, replacing a file of that name only once the
// new one is complete.
StatutImage EcritFichierImage(const std::string& chemin);

// Whether the file system holding directory `repertoire` (empty: the current
// directory) has room for one image (4 S bytes), in 64 bits. A directory
// whose free space cannot be told passes: creating the file then fails.
bool PlacePourImage(const std::string& repertoire);

}  // namespace vorn
