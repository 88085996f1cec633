// The sizes, aspect and colours of snapshots, apart from the PNG library, so
// that a build without it (the browser's) has them too.
#include <algorithm>
#include <numeric>

#include "platform/instantane.h"

namespace vorn {

std::uint32_t CouleurEga(int couleur) { return VueEcran{}.palette[static_cast<std::size_t>(couleur & 0x0F)]; }

AspectPixels AspectEcran43(int largeur, int hauteur) {
  if (largeur <= 0 || hauteur <= 0) return {};
  // A pixel is (4 / largeur) wide and (3 / hauteur) high: pixels per unit
  // along x and y are in the ratio 3 * largeur : 4 * hauteur.
  const auto x = static_cast<std::uint32_t>(3 * largeur);
  const auto y = static_cast<std::uint32_t>(4 * hauteur);
  const std::uint32_t d = std::gcd(x, y);
  return {x / d, y / d};
}

Format43 Format43De(int largeur, int hauteur) {
  Format43 f;
  if (largeur <= 0 || hauteur <= 0) return f;
  f.facteur_x = (LargeurMin43 + largeur - 1) / largeur;
  f.facteur_y = (HauteurMin43 + hauteur - 1) / hauteur;
  const int image_x = f.facteur_x * largeur;
  const int image_y = f.facteur_y * hauteur;
  const int m = std::max((image_x + 3) / 4, (image_y + 2) / 3);
  f.largeur = 4 * m;
  f.hauteur = 3 * m;
  f.marge_x = (f.largeur - image_x) / 2;
  f.marge_y = (f.hauteur - image_y) / 2;
  return f;
}

}  // namespace vorn
