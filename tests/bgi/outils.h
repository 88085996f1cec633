// Small helpers shared by the graphics library tests.
#pragma once

#include "bgi/bgi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vorn::bgi::essai {

// Every test starts from a clean library; `demarre` opens a mode.
class Ecran : public ::testing::Test {
 protected:
  void SetUp() override { InitBgi(); }
  void TearDown() override { InitBgi(); }

  static void demarre(int pilote, int mode) {
    int p = pilote, m = mode;
    InitialiseGraphique(p, m, "");
    ASSERT_EQ(p, pilote) << "mode " << mode;
  }

  static std::vector<std::uint8_t> copie() {
    VueEcran v = LisVueEcran();
    return {v.pixels, v.pixels + static_cast<std::size_t>(v.largeur) * static_cast<std::size_t>(v.hauteur)};
  }

  static int pixel(int x, int y) {
    VueEcran v = LisVueEcran();
    return v.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(v.largeur) + static_cast<std::size_t>(x)];
  }

  static long allumes() {
    long n = 0;
    for (std::uint8_t c : copie()) n += c != 0;
    return n;
  }

  // Fills the screen with a pattern of every colour of the mode.
  static void bariole() {
    VueEcran v = LisVueEcran();
    for (int y = 0; y < v.hauteur; ++y) {
      for (int x = 0; x < v.largeur; ++x) PosePixel(x, y, (x * 7 + y * 3 + x / 5) % (MaxCouleur() + 1));
    }
  }
};

}  // namespace vorn::bgi::essai
