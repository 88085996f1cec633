/*
 * Fits an area of fixed shape into a drawable in three steps: the largest rectangle of that shape,
 * then a whole-number scale if it stays big enough, then centring with the remainder split between
 * both sides.
 */
#include "platform/zone.h"

#include <algorithm>

namespace vorn {

Zone ZoneImage(int sortie_largeur, int sortie_hauteur, int aire_largeur, int aire_hauteur) {
  Zone zone{0, 0, sortie_largeur, sortie_hauteur};
  if (aire_largeur <= 0 || aire_hauteur <= 0 || sortie_largeur <= 0 || sortie_hauteur <= 0) return zone;
  // The largest rectangle of the area's shape.
  if (static_cast<long>(sortie_largeur) * aire_hauteur <= static_cast<long>(sortie_hauteur) * aire_largeur) {
    zone.largeur = sortie_largeur;
    zone.hauteur = static_cast<int>(static_cast<long>(sortie_largeur) * aire_hauteur / aire_largeur);
  } else {
    zone.hauteur = sortie_hauteur;
    zone.largeur = static_cast<int>(static_cast<long>(sortie_hauteur) * aire_largeur / aire_hauteur);
  }
  const int facteur = std::min(sortie_largeur / aire_largeur, sortie_hauteur / aire_hauteur);
  // Both rectangles have the same shape, so comparing widths suffices. For 640 x 480 in 1920 x
  // 1080, the factor 2 gives 1280 against 1440: 6400 >= 5760, so it is kept, at (320, 60). In 1366
  // x 768, 640 against 1024 fails.
  if (facteur >= 1 && 5L * facteur * aire_largeur >= 4L * zone.largeur) {
    zone.largeur = facteur * aire_largeur;
    zone.hauteur = facteur * aire_hauteur;
  }
  zone.x = (sortie_largeur - zone.largeur) / 2;
  zone.y = (sortie_hauteur - zone.hauteur) / 2;
  return zone;
}

}  // namespace vorn
