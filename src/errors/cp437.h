// Conversion between code page 437 (the bytes of every Chaine) and UTF-8 (the
// terminal, file names, script and trace files).
#pragma once

#include <string>
#include <string_view>

#include "errors/types.h"

namespace vorn {

// Every byte of texte as UTF-8; bytes 0..127 are copied unchanged (control
// codes included), 128..255 map to their code page 437 characters.
std::string VersUtf8(const Chaine& texte);

// Converts UTF-8 to code page 437 into resultat. Returns false, leaving
// resultat empty, when the text is not valid UTF-8 or holds a character that
// code page 437 cannot show.
bool DepuisUtf8(std::string_view texte, Chaine& resultat);

}  // namespace vorn
