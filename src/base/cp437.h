// Conversion between code page 437 (the bytes of every Chaine) and UTF-8, for
// the edges of the system: the terminal, file names, script and trace files, and
// the host's text input. Pure text code, the one codec of the system: the
// platform, the core and prepshow all link it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/types.h"

namespace vorn {

// The Unicode code point of code page 437 byte `octet`. With `glyphes`, bytes
// 1..31 and 127 give their screen glyphs (smileys, arrows, house); otherwise
// bytes below 128 are themselves.
char32_t Cp437VersUnicode(unsigned char octet, bool glyphes);

// The code page 437 byte of code point `c`, or -1 when the code page has none.
// Both the glyphs and the control characters map back to bytes 1..31.
int UnicodeVersCp437(char32_t c);

// Whole strings. Utf8VersCp437 returns false (and stops) on invalid UTF-8 or a
// character missing from the code page; texte is then empty.
std::string Cp437VersUtf8(const Chaine& texte, bool glyphes);
bool Utf8VersCp437(std::string_view utf8, Chaine& texte);

// How a conversion of UTF-8 into code page 437 ended, and where it stopped.
enum class EtatConversion {
  Ok,
  Utf8Invalide,  // the text is not well-formed UTF-8
  HorsCp437,     // a well-formed character that code page 437 lacks
};
struct ConversionCp437 {
  EtatConversion etat = EtatConversion::Ok;
  std::size_t position = 0;  // first byte of the offending sequence in the UTF-8 text
  std::size_t longueur = 0;  // its length in bytes (1 for a malformed byte)
};

// Converts the whole of utf8 into cp437 (one byte per character) and returns
// Ok; on the first malformed sequence or missing character returns what and
// where it is, and leaves cp437 empty. Overlong forms, surrogates and code
// points beyond U+10FFFF are malformed. Not stricte, as UnicodeVersCp437: the
// screen glyphs of bytes 1..31 and 127 and a few look-alikes are taken too;
// stricte, only ASCII and the characters of the upper half are.
ConversionCp437 ConvertitVersCp437(std::string_view utf8, Chaine& cp437, bool stricte);

// Decodes the UTF-8 sequence at `position`, moving it past the sequence;
// returns false on an invalid or truncated sequence.
bool DecodeUtf8(std::string_view utf8, std::size_t& position, char32_t& c);

// Every byte of texte as UTF-8; bytes 0..127 are copied unchanged (control
// codes included), 128..255 map to their code page 437 characters.
std::string VersUtf8(const Chaine& texte);

// Converts UTF-8 to code page 437 into resultat. Returns false, leaving
// resultat empty, when the text is not valid UTF-8 or holds a character that
// code page 437 cannot show.
bool DepuisUtf8(std::string_view texte, Chaine& resultat);

}  // namespace vorn
