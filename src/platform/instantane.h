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

// The pixel aspect a PNG's pHYs chunk carries: pixels per unit along x and y
// (unit unknown). Zero: no pHYs chunk.
struct AspectPixels {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
};

// Writes `ecran` to `chemin` (UTF-8), one pixel per framebuffer pixel, with
// the pHYs chunk of `aspect` when it is given; false with a French message in
// `erreur` when the file cannot be written (no half-written file is left).
bool EcritInstantane(const VueEcran& ecran, const std::string& chemin, std::string& erreur,
                     AspectPixels aspect = {});

// The pixel aspect of a mode of largeur x hauteur shown on a 4:3 screen,
// reduced (640 x 480: 1:1; 640 x 200: 12:5, a pixel 5/12 as wide as high).
AspectPixels AspectEcran43(int largeur, int hauteur);

// How a mode is laid out in the 4:3 picture of a screenshot: each pixel
// repeated facteur_x times across and facteur_y times down (the smallest whole
// factors reaching LargeurMin43 x HauteurMin43), centred with black bars in a
// picture of exactly 4:3, largeur x hauteur.
constexpr int LargeurMin43 = 1280;
constexpr int HauteurMin43 = 960;
struct Format43 {
  int facteur_x = 0;
  int facteur_y = 0;
  int largeur = 0;
  int hauteur = 0;
  int marge_x = 0;
  int marge_y = 0;
};
Format43 Format43De(int largeur, int hauteur);

// Writes the 4:3 picture of `ecran` (Format43De, square pixels, pHYs 1:1) to
// `chemin`; the bars are black whatever the palette. `format` receives the
// layout. Same failures as EcritInstantane.
bool EcritInstantane43(const VueEcran& ecran, const std::string& chemin, std::string& erreur, Format43& format);

// A snapshot read back: colour numbers row by row, and the RGB of each pixel.
struct ImageLue {
  int largeur = 0;
  int hauteur = 0;
  std::vector<std::uint8_t> couleurs;  // palette index of each pixel
  std::vector<std::uint32_t> rgb;      // 0xRRGGBB of each pixel
  AspectPixels aspect;                 // the pHYs chunk; zero without one
};

// Reads a PNG written by EcritInstantane (or any 8-bit palette or RGB PNG; the
// indices of an RGB file are the nearest EGA colour). For tests.
bool LisInstantane(const std::string& chemin, ImageLue& image, std::string& erreur);

// The standard EGA colour `couleur` (0..15) as 0xRRGGBB.
std::uint32_t CouleurEga(int couleur);

}  // namespace vorn
