// Geometry of the pop-up menus and windows, in screen pixels (origin top left,
// y downwards), for text in the 8x8 default font.
//
// A pop-up is a raised block: the box itself, a top face 6 pixels high shifted
// 10 pixels right, and a right face 10 pixels wide shifted 6 pixels up. With L
// the widest text in characters and n the number of item or text rows:
//   box         x .. x + 8L + 19,          y .. y + 8n + 16
//   top face    x + 10 .. box.x2 + 10,     y - 6 .. y
//   right face  box.x2 .. box.x2 + 10,     y .. y + 8n + 10
// Row i (1-based) has its text baseline at y + 8i + 16; its highlight strip is
// x + 1 .. box.x2 - 1, y + 8i + 7 .. y + 8i + 15, and the mouse is over it when
// strictly inside box.x1 .. box.x2 and y + 8i + 5 .. y + 8i + 14.
// Everything here is pure arithmetic, shared by menus, windows and tests.
#pragma once

#include <optional>

#include "base/types.h"

namespace vorn {

struct RectangleEcran {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

struct Geometrie {
  RectangleEcran Boite;
  RectangleEcran FaceHaut;
  RectangleEcran FaceDroite;
};

// The three rectangles of a pop-up at (x, y) with rows of at most
// largeur_car characters (title included) and nb_lignes rows.
Geometrie CalculeGeometrie(int x, int y, int largeur_car, int nb_lignes);

// Width in characters of a menu item as drawn: a disabled item ("!" first)
// is drawn without its "!".
int LargeurArticle(const Chaine& article);

// The highlight strip of row i (1-based) of a pop-up whose box is boite.
RectangleEcran BandeArticle(const RectangleEcran& boite, int i);

// Baseline y of row i (1-based) and of the title.
int BaseArticle(const RectangleEcran& boite, int i);
int BaseTitre(const RectangleEcran& boite);

// The first row 1..nombre under the mouse at (mx, my), if any.
std::optional<int> ArticleSousSouris(const RectangleEcran& boite, int nombre, int mx, int my);

}  // namespace vorn
