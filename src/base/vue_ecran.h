// The one view of the framebuffer: what the window presents, what a snapshot
// or Ctrl+F5 writes, what the printer's screen copy and the plotter's trace
// read. One colour number per pixel, row after row from the top, `largeur`
// pixels a row (getmaxx + 1) and `hauteur` rows (getmaxy + 1), and the colours
// as shown (0xRRGGBB of each colour number; by default the 16 EGA colours).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorn {

// The 16 colours of the EGA and VGA adapters' default palette, 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> CouleursEga = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

struct VueEcran {
  int largeur = 0;                       // 0 when graphics is not started
  int hauteur = 0;
  const std::uint8_t* pixels = nullptr;  // largeur * hauteur colour numbers; null in text mode
  std::array<std::uint32_t, 16> palette = CouleursEga;
  std::uint64_t generation = 0;          // grows whenever the pixels may have changed

  // Colour of pixel (x, y); contract: 0 <= x < largeur, 0 <= y < hauteur.
  int Couleur(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(largeur) + static_cast<std::size_t>(x)];
  }
};

}  // namespace vorn
