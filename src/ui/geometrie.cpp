// Pop-up geometry: see geometrie.h for the layout rules.
#include "ui/geometrie.h"

namespace vorn {

Geometrie CalculeGeometrie(int x, int y, int largeur_car, int nb_lignes) {
  Geometrie g;
  // At (100, 50) with 10 characters and 3 rows, the box is 100..199 by 50..90, the top face
  // 110..209 by 44..50 and the right face 199..209 by 50..84.
  g.Boite = {x, y, x + 8 * largeur_car + 19, y + 8 * nb_lignes + 16};
  g.FaceHaut = {x + 10, y - 6, g.Boite.x2 + 10, y};
  g.FaceDroite = {g.Boite.x2, y, g.Boite.x2 + 10, y + 8 * nb_lignes + 10};
  return g;
}

int LargeurArticle(const Chaine& article) {
  const int n = static_cast<int>(article.size());
  return (!article.empty() && article.front() == '!') ? n - 1 : n;
}

RectangleEcran BandeArticle(const RectangleEcran& boite, int i) {
  return {boite.x1 + 1, boite.y1 + 8 * i + 7, boite.x2 - 1, boite.y1 + 8 * i + 15};
}

int BaseArticle(const RectangleEcran& boite, int i) { return boite.y1 + 8 * i + 16; }

int BaseTitre(const RectangleEcran& boite) { return boite.y1 + 10; }

std::optional<int> ArticleSousSouris(const RectangleEcran& boite, int nombre, int mx, int my) {
  if (!(boite.x1 < mx && mx < boite.x2)) return std::nullopt;
  for (int i = 1; i <= nombre; ++i) {
    // The strict bounds give each row eight pixels, so rows neither overlap nor leave gaps: with
    // boite.y1 = 50, row 1 answers to 64..71 and row 2 to 72..79.
    if (boite.y1 + 8 * i + 5 < my && my < boite.y1 + 8 * i + 14) return i;
  }
  return std::nullopt;
}

}  // namespace vorn
