// The 8 x 16 bitmap font of the text screen, generated at build time from the
// Debian console font by tools/police8x8.cpp. Glyphs in code page 437 order,
// sixteen rows each from the top, leftmost pixel in the high bit.
#pragma once

#include <array>
#include <cstdint>

namespace vorn::bgi {

extern const std::array<std::array<std::uint8_t, 16>, 256> Police8x16;

}  // namespace vorn::bgi
