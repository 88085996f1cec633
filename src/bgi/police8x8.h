// The 8 x 8 bitmap font (font 0), generated at build time from the Debian
// console font by tools/police8x8.cpp. Glyphs in code page 437 order, eight
// rows each from the top, leftmost pixel in the high bit.
#pragma once

#include <array>
#include <cstdint>

namespace vorn::bgi {

extern const std::array<std::array<std::uint8_t, 8>, 256> Police8x8;

}  // namespace vorn::bgi
