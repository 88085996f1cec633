// A small screen of colour numbers for the encoders' tests, all black at first.
#pragma once

#include <cstdint>
#include <vector>

#include "base/vue_ecran.h"

namespace vorn::essais {

struct Ecran {
  int largeur, hauteur;
  std::vector<std::uint8_t> pixels;
  Ecran(int l, int h) : largeur(l), hauteur(h), pixels(static_cast<std::size_t>(l) * h, 0) {}
  void pose(int x, int y, int c) { pixels[static_cast<std::size_t>(y) * largeur + x] = static_cast<std::uint8_t>(c); }
  VueEcran vue() const { return {largeur, hauteur, pixels.data()}; }
};

}  // namespace vorn::essais
