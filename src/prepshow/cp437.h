// Conversion of typed text (UTF-8, as the console speaks it) into code page 437,
// the character set of the names stored in slide-show lists.
//
// Code page 437 keeps ASCII (0x00-0x7F) as it is and gives the bytes 0x80-0xFF to
// accented letters, box drawing and a few Greek and mathematical signs. A character
// the code page does not have is reported, never replaced, so no name is ever
// written half-converted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

using Chaine = std::string;  // code page 437 bytes

enum class EtatConversion {
  Ok,
  Utf8Invalide,  // the text is not well-formed UTF-8
  HorsCp437,     // a well-formed character that code page 437 lacks
};

struct Conversion {
  EtatConversion etat = EtatConversion::Ok;
  std::size_t position = 0;  // first byte of the offending sequence in the UTF-8 text
  std::size_t longueur = 0;  // its length in bytes (1 for a malformed byte)
};

// Contract: converts the whole of `utf8` into `cp437` (one byte per character) and
// returns Ok; on the first malformed sequence or unknown character returns what and
// where it is, and leaves `cp437` empty. Overlong forms, surrogates and code points
// beyond U+10FFFF are malformed.
Conversion Utf8VersCp437(std::string_view utf8, Chaine& cp437);

}  // namespace vorn
