// The slide-show list file NAME.shw read by the viewer SHOW.
//
// The file is a plain sequence of 260-byte records `ImageShow`, one per image in
// showing order, with no header and nothing after the last record:
//
//   offset size field
//        0  256 NomImage   length byte, then the code page 437 characters ("x.pic");
//                          the bytes after the last character are written as zeros
//      256    1 Superpose  0 replaces the previous image, 1 is laid over it
//      257    1 SurTouche  1 shown on a key press, 0 after DelaiMs
//      258    2 DelaiMs    signed 16-bit, low byte first; 0 when SurTouche is 1
//
// Records are written whole and one at a time, so a run stopped half-way leaves a
// file that holds exactly the images described so far.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/types.h"

namespace vorn {

constexpr std::size_t TailleImageShow = 260;
constexpr std::size_t LongueurMaxNomImage = 255;  // characters after the length byte

struct ImageShow {
  Chaine NomImage{};       // code page 437, at most LongueurMaxNomImage characters
  bool Superpose = false;
  bool SurTouche = true;
  std::int16_t DelaiMs = 0;
};

using OctetsImageShow = std::array<std::uint8_t, TailleImageShow>;

// Contract: the 260 bytes of `image` as laid out above. `image.NomImage` must hold at
// most LongueurMaxNomImage characters (callers refuse longer names before this).
OctetsImageShow EncodeImageShow(const ImageShow& image);

// An open list file. Closed by Ferme, or by the destructor when a run stops early:
// the records already written stay, and a run that stops before its first record
// leaves the disk as it found it (no empty list, an older list of that name intact).
class FichierShow {
 public:
  FichierShow() = default;
  FichierShow(const FichierShow&) = delete;
  FichierShow& operator=(const FichierShow&) = delete;
  ~FichierShow();

  // Contract: opens `chemin` (a host file name, UTF-8) for writing, creating it when
  // absent, and returns true; on failure returns false with the system's reason in
  // `erreur`. An existing file is emptied only when the first record is written or
  // the file is closed by Ferme, so that the new list replaces it.
  bool Cree(const std::string& chemin, std::string& erreur);

  // Contract: appends one whole record and returns true. On failure returns false with
  // the reason in `erreur`, after cutting off any part of the record that reached the
  // file; the file keeps the records written before.
  bool Ecris(const ImageShow& image, std::string& erreur);

  // Contract: closes the file and returns true when everything written is safely
  // handed to the system; false with the reason in `erreur` otherwise.
  bool Ferme(std::string& erreur);

  int NombreEcrits() const { return nombre_ecrits_; }

 private:
  // Empties an existing file once, before the new list goes in.
  void vide_ancien();

  std::string chemin_;
  int descripteur_ = -1;
  int nombre_ecrits_ = 0;
  bool cree_ = false;   // the file did not exist before Cree
  bool vide_ = false;   // the old contents have been cut off
};

}  // namespace vorn
