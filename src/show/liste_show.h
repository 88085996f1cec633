// Reading a slide-show list (".shw"): records of 260 bytes, one per picture in
// showing order, no header.
//
//   offset 0    256  the picture's name: a length byte, then that many code
//                    page 437 characters (the bytes after them mean nothing)
//   offset 256  1    0: the picture replaces the screen; 1: it is laid over it
//   offset 257  1    1: shown on a key press; 0: shown after the delay
//   offset 258  2    the delay in milliseconds, signed, low byte first
//
// A list is read whole; a record whose two flags are not 0 or 1, and a
// trailing piece shorter than a record, are reported and left out, so that
// the show goes on with the others.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

constexpr std::size_t TailleEnregistrementShow = 260;

struct ImageAMontrer {
  std::string nom;        // as stored, converted to UTF-8
  bool superpose = false;
  bool sur_touche = true;
  int delai_ms = 0;
  int rang = 0;           // 1.. in the list
};

struct ListeShow {
  std::vector<ImageAMontrer> images;
  std::vector<std::string> defauts;  // one French line per record left out
};

// Decodes the bytes of a list.
ListeShow DecodeListeShow(const std::vector<std::uint8_t>& octets);

// Reads and decodes the list at `chemin` (UTF-8). False, with a French reason
// in `erreur`, when the file cannot be read or is not a regular file.
bool LisListeShow(const std::string& chemin, ListeShow& liste, std::string& erreur);

// The file a stored picture name stands for, the list being in directory
// `repertoire`: the name as stored (a "\" read as "/") relative to that
// directory; failing that the same path with each part compared without
// regard to case (names from old disks are in capitals); failing that the
// last part alone in the list's directory, likewise. Empty when none exists.
std::string TrouveImageShow(const std::string& repertoire, const std::string& nom);

}  // namespace vorn
