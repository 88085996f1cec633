// Our mouse cursor, the arrow that every backend with a screen draws over the
// presented image (never into the framebuffer), with its tip at the pointer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorn {

// 'X' black outline, 'o' white inside, ' ' transparent.
constexpr std::array<std::string_view, 17> FlecheSouris = {
    "X",          "XX",          "XoX",         "XooX",       "XoooX",      "XooooX",
    "XoooooX",    "XooooooX",    "XoooooooX",   "XooooooooX", "XoooooXXXXX", "XooXooX",
    "XoX XooX",   "XX  XooX",    "X    XooX",   "     XooX",  "      XX",
};

// Draws the arrow with its tip at (x0, y0) into `image`, largeur x hauteur
// pixels of 32 bits row by row, clipped to it; `noir` and `blanc` are the two
// pixel values in the image's own format.
inline void DessineFleche(std::uint32_t* image, int largeur, int hauteur, int x0, int y0, std::uint32_t noir,
                          std::uint32_t blanc) {
  for (std::size_t dy = 0; dy < FlecheSouris.size(); ++dy) {
    const int y = y0 + static_cast<int>(dy);
    if (y < 0 || y >= hauteur) continue;
    const std::string_view rang = FlecheSouris[dy];
    for (std::size_t dx = 0; dx < rang.size(); ++dx) {
      const int x = x0 + static_cast<int>(dx);
      if (x < 0 || x >= largeur || rang[dx] == ' ') continue;
      image[static_cast<std::size_t>(y) * static_cast<std::size_t>(largeur) + static_cast<std::size_t>(x)] =
          rang[dx] == 'X' ? noir : blanc;
    }
  }
}

}  // namespace vorn
