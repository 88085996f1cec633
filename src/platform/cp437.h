// Code page 437 <-> UTF-8, for the edges of the system (terminal, file names,
// script and trace files, the host's text input).
#pragma once

#include <string>
#include <string_view>

#include "errors/types.h"

namespace vorn {

// The Unicode code point of code page 437 byte `octet`. With `glyphes`, bytes
// 1..31 and 127 give their screen glyphs (smileys, arrows, house); otherwise
// bytes below 128 are themselves.
char32_t Cp437VersUnicode(unsigned char octet, bool glyphes);

// The code page 437 byte of code point `c`, or -1 when the code page has none.
// Both the glyphs and the control characters map back to bytes 1..31.
int UnicodeVersCp437(char32_t c);

// Whole strings. Utf8VersCp437 returns false (and stops) on invalid UTF-8 or a
// character missing from the code page.
std::string Cp437VersUtf8(const Chaine& texte, bool glyphes);
bool Utf8VersCp437(std::string_view utf8, Chaine& texte);

// Decodes the UTF-8 sequence at `position`, moving it past the sequence;
// returns false on an invalid or truncated sequence.
bool DecodeUtf8(std::string_view utf8, std::size_t& position, char32_t& c);

}  // namespace vorn
