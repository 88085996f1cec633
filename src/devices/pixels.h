// A read-only view of the screen's pixels, the input of the printer copy and
// of the plotter trace: one colour number per pixel, row after row from the
// top, `largeur` pixels a row (getmaxx + 1) and `hauteur` rows (getmaxy + 1).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorn {

struct PixelsEcran {
  int largeur = 0;
  int hauteur = 0;
  const std::uint8_t* pixels = nullptr;

  // Colour of pixel (x, y); contract: 0 <= x < largeur, 0 <= y < hauteur.
  int Couleur(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(largeur) + static_cast<std::size_t>(x)];
  }
};

}  // namespace vorn
