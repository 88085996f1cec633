// Screen snapshots: the framebuffer as an 8-bit palette PNG whose palette holds
// the colours as shown (the standard 16 EGA colours; two-colour modes: black
// and white), so that the file keeps the colour numbers and shows the colours.
// Never the mouse cursor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/plateforme.h"

namespace vorn {

// Writes `ecran` to `chemin` (UTF-8); false with a French message in `erreur`
// when the file cannot be written (no half-written file is left).
bool EcritInstantane(const VueEcran& ecran, const std::string& chemin, std::string& erreur);

// A snapshot read back: colour numbers row by row, and the RGB of each pixel.
struct ImageLue {
  int largeur = 0;
  int hauteur = 0;
  std::vector<std::uint8_t> couleurs;  // palette index of each pixel
  std::vector<std::uint32_t> rgb;      // 0xRRGGBB of each pixel
};

// Reads a PNG written by EcritInstantane (or any 8-bit palette or RGB PNG; the
// indices of an RGB file are the nearest EGA colour). For tests.
bool LisInstantane(const std::string& chemin, ImageLue& image, std::string& erreur);

// The standard EGA colour `couleur` (0..15) as 0xRRGGBB.
std::uint32_t CouleurEga(int couleur);

}  // namespace vorn
