// The zoom. Both corners are shown with the cursor cross of the analysis
// cursor and the rectangle between them as a rubber band, all drawn by
// complementing pixels: moving a corner erases the old cross and band and
// draws the new ones, leaving every other pixel as it was. The last cross and
// band stay on the screen; the restart of the drawing clears them.
#include "analysis/zoom.h"

#include <algorithm>

#include "analysis/curseur.h"
#include "bgi/bgi.h"
#include "graphics/monde.h"
#include "platform/plateforme.h"
#include "platform/touches.h"
#include "problem/probleme.h"
#include "simulation/course.h"
#include "ui/fenetres.h"
#include "ui/souris.h"

namespace vorn {

namespace {

constexpr int PauseCoin_ms = 800;
constexpr int PauseAvertissement_ms = 900;

struct Coin {
  Extended x = 0;
  Extended y = 0;
};

void croix(const Coin& c) { CroixInverse(c.x, c.y); }
void bande(const Coin& a, const Coin& b) { RectangleInverse(a.x, a.y, b.x, b.y); }

void ligne(int y, int x1, int x2) {
  if (y < 0 || y > bgi::MaxY()) return;
  for (int x = std::max(x1, 0); x <= std::min(x2, bgi::MaxX()); ++x) InversePixel(x, y);
}

void colonne(int x, int y1, int y2) {
  if (x < 0 || x > bgi::MaxX()) return;
  for (int y = std::max(y1, 0); y <= std::min(y2, bgi::MaxY()); ++y) InversePixel(x, y);
}

Coin sous_souris(int mx, int my) {
  Coin c;
  PositionMonde(mx, my, c.x, c.y);
  return c;
}

// vorn1's instructions before the zoom (vorn2 has none).
[[maybe_unused]] void explique() {
  Encadre boite;
  if (AvecSouris) {
    InitEncadre(11, 11,
                {"Positionner le curseur dans un coin", "du rectangle sur lequel se fera le",
                 "zoom, puis cliquer avec gauche.", "Un deuxieme curseur apparait alors",
                 "Le positionner de telle fa\x87on que ", "le rectangle visualise soit celui",
                 "choisi, puis clic gauche. Le trace ", "repart alors depuis le debut, dans", "la nouvelle fenetre.",
                 "Clic gauche pour poursuivre..."},
                "Fonction zoom:", boite);
  } else {
    InitEncadre(11, 11,
                {"Positionner le curseur dans un coin", "du rectangle sur lequel se fera le",
                 "zoom, puis appuyer sur enter.", "Un deuxieme curseur apparait alors",
                 "Le positionner de telle fa\x87on que ", "le rectangle visualise soit celui",
                 "choisi, puis faire enter. Le trace ", "repart alors depuis le debut, dans", "la nouvelle fenetre.",
                 "Esc ou clic pour poursuivre..."},
                "Fonction zoom:", boite);
  }
  AfficheEncadre(boite);
  AttendsEscOuClic(boite);
}

// Polls the mouse until the left button alone goes down, moving the corner
// (and whatever `dessine` draws for it) with the pointer. A button still held
// from the click before (the menu's, the first corner's) does not count: the
// corner is fixed by a click of its own.
template <typename Dessin>
void suis_souris(Coin& coin, Dessin dessine) {
  int mx = 0, my = 0, boutons = 0;
  EtatSouris(mx, my, boutons);
  coin = sous_souris(mx, my);
  dessine(coin);
  bool tenu = boutons == BoutonGauche;
  for (;;) {
    int nx = 0, ny = 0;
    EtatSouris(nx, ny, boutons);
    const bool bouge = nx != mx || ny != my;
    if (bouge) {
      dessine(coin);
      mx = nx;
      my = ny;
      coin = sous_souris(mx, my);
      dessine(coin);
    }
    if (boutons == BoutonGauche && !tenu) return;
    tenu = boutons == BoutonGauche;
    if (!bouge) AttendsEntree();
  }
}

void avec_souris(Coin& c, Coin& p) {
  suis_souris(c, [](const Coin& k) { croix(k); });
  croix(c);
  Delai(PauseCoin_ms);
  PlaceSouris(bgi::MaxX() / 2, bgi::MaxY() / 2);
  suis_souris(p, [&c](const Coin& k) {
    bande(c, k);
    croix(k);
  });
}

// A key of the corner loops: true for an accepted key, with the corner moved
// and held within the window.
bool deplace(int touche, Coin& coin) {
  if (touche == 0) {
    DeplacementRapide(LisTouche(), coin.x, coin.y);
  } else if (touche == 'd' || touche == 'g' || touche == 'h' || touche == 'b') {
    DeplacementLent(touche, coin.x, coin.y);
  } else {
    return false;
  }
  const Probleme& pb = LeProbleme;
  coin.x = std::clamp(coin.x, pb.Xmin, pb.Xmax);
  coin.y = std::clamp(coin.y, pb.Ymin, pb.Ymax);
  return true;
}

void au_clavier(Coin& c, Coin& p) {
  const Probleme& pb = LeProbleme;
  const VariablesCourse& v = LaCourse;
  c = {pb.Xmin + 1.1L * v.DemiX, pb.Ymin + 1.1L * v.DemiY};
  croix(c);
  for (int touche = LisTouche(); touche != CaractereEntree; touche = LisTouche()) {
    Coin n = c;
    if (!deplace(touche, n)) continue;
    croix(c);
    croix(n);
    c = n;
  }
  croix(c);
  p = {c.x + v.DemiX / 10, c.y - v.DemiY / 10};
  croix(p);
  bande(c, p);
  for (int touche = LisTouche(); touche != CaractereEntree; touche = LisTouche()) {
    Coin n = p;
    if (!deplace(touche, n)) continue;
    croix(p);
    croix(n);
    bande(c, p);
    bande(c, n);
    p = n;
  }
}

}  // namespace

void RectangleInverse(Extended x1, Extended y1, Extended x2, Extended y2) {
  int a = 0, b = 0, c = 0, d = 0;
  if (!PixelCurseur(x1, y1, a, b) || !PixelCurseur(x2, y2, c, d)) return;
  const int gauche = std::min(a, c), droite = std::max(a, c);
  const int haut = std::min(b, d), bas = std::max(b, d);
  ligne(haut, gauche, droite);
  colonne(droite, haut + 1, bas);
  // A flat or thin rectangle has its outline in the first two strokes.
  if (bas > haut) ligne(bas, gauche, droite - 1);
  if (droite > gauche) colonne(gauche, haut + 1, bas - 1);
}

void ZoomFenetre() {
  if constexpr (Ordre == 1) {
    explique();
    if (AvecSouris) Delai(PauseCoin_ms);
  }
  Coin c, p;
  if (AvecSouris) {
    avec_souris(c, p);
  } else {
    au_clavier(c, p);
  }
  const Extended xmin = std::min(c.x, p.x), xmax = std::max(c.x, p.x);
  const Extended ymin = std::min(c.y, p.y), ymax = std::max(c.y, p.y);
  // A window of no width or height, or one too narrow for the window routine
  // to map (a zoom into a window already tiny), could not be drawn: the old
  // one stays.
  if (FenetreAdmise(xmin, xmax, ymin, ymax)) {
    Probleme& pb = LeProbleme;
    pb.Xmin = xmin;
    pb.Xmax = xmax;
    pb.Ymin = ymin;
    pb.Ymax = ymax;
  }
  if constexpr (Ordre == 1) {
    Delai(PauseAvertissement_ms);
    AfficheMessage(100, 40, "ATTENTION!",
                   {"Patience: le calcul reprend", "depuis le debut.", "Si un trace hors ecran est",
                    "signale, continuer le trace...", "", "Esc ou clic pour continuer"});
  }
}

}  // namespace vorn
