// Shared value types of the whole system.
//
// Extended is the 80-bit extended real used by every computation; files store it
// as 10 little-endian bytes through the codec of problem/ (never by copying memory).
// Chaine holds code page 437 bytes, at most 255 of them, as the old length-prefixed
// strings did; text is converted to UTF-8 only at the edges (terminal, file names,
// script and trace files).
#pragma once

#include <cstdint>
#include <string>

namespace vorn {

using Extended = long double;
static_assert(sizeof(Extended) >= 10, "Extended must be the x87 80-bit extended real");

using Chaine = std::string;  // code page 437 bytes
constexpr std::size_t LongueurMaxChaine = 255;

using Integer16 = std::int16_t;

}  // namespace vorn
