// The analysis cursor. The cross is drawn by complementing pixels, so drawing
// it again at the same place erases it and the drawing underneath survives.
// The read-out strip (the bottom 16 rows, full width) is cleared by putting a
// fresh copy of itself back in exclusive-or mode, and restored at the end from
// the copy taken when the cursor started.
//
// World and pixel: column (x - Xmin) / (2 DemiX) * maxx and row
// (Ymax - y) / (2 DemiY) * maxy, truncated toward zero; one fast move is 5
// pixels (10 DemiX / maxx), one slow move 1 pixel (2 DemiX / maxx).
#include "analysis/curseur.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bgi/bgi.h"
#include "graphics/graphique.h"
#include "graphics/monde.h"
#include "platform/plateforme.h"
#include "platform/touches.h"
#include "plot/repere.h"
#include "problem/probleme.h"
#include "simulation/course.h"
#include "ui/choix_impose.h"
#include "ui/fenetres.h"
#include "ui/souris.h"

namespace vorn {

namespace {

constexpr int HauteurBande = 16;
constexpr int Echap = 27;

// trunc toward zero of a pixel coordinate; false when it lies so far off the
// screen that no pixel of the cross can show.
bool pixel(Extended v, int& p) {
  if (!reels::isfinite(v) || v > 100000 || v < -100000) return false;
  p = static_cast<int>(reels::trunc(v));
  return true;
}

// x in exponent form in a field of `largeur` characters: sign or space, one
// digit, a point, largeur - 9 digits (at least one), "E", the exponent's sign
// and four digits.
Chaine texte_exposant(Extended x, int largeur) {
  if (!reels::isfinite(x)) return reels::isnan(x) ? Chaine("NAN") : Chaine(x < 0 ? "-INF" : "+INF");
  const int decimales = largeur - 9 < 1 ? 1 : largeur - 9;
  char tampon[64];
  std::snprintf(tampon, sizeof tampon, "%.*LE", decimales, static_cast<long double>(x));
  Chaine mantisse = tampon;
  const auto e = mantisse.find('E');
  const int exposant = std::atoi(mantisse.c_str() + e + 1);
  mantisse.resize(e);
  std::snprintf(tampon, sizeof tampon, "%c%04d", exposant < 0 ? '-' : '+', exposant < 0 ? -exposant : exposant);
  Chaine texte = (x < 0 || reels::signbit(x) ? "" : " ") + mantisse + "E" + tampon;
  if (static_cast<int>(texte.size()) < largeur) texte.insert(0, largeur - texte.size(), ' ');
  return texte;
}

int haut_bande() { return bgi::MaxY() - HauteurBande + 1; }

std::vector<std::uint8_t> copie_bande() {
  std::vector<std::uint8_t> copie(bgi::TailleImage(0, haut_bande(), bgi::MaxX(), bgi::MaxY()));
  bgi::LisImage(0, haut_bande(), bgi::MaxX(), bgi::MaxY(), copie);
  return copie;
}

void efface_bande() {
  const auto copie = copie_bande();
  bgi::PoseImage(0, haut_bande(), copie, bgi::OuExclusif);
}

void ecris_lecture(Extended x, Extended y) {
  Deplace(LeProbleme.Xmin, LeProbleme.Ymin);
  Ecris("x= " + texte_exposant(x, 12) + "  y= " + texte_exposant(y, 12));
}

void avec_souris(Extended& x, Extended& y) {
  PlaceSouris(bgi::MaxX() / 2, bgi::MaxY() / 2);
  int mx = 0, my = 0, boutons = 0;
  EtatSouris(mx, my, boutons);
  PositionMonde(mx, my, x, y);
  efface_bande();
  ecris_lecture(x, y);
  CroixInverse(x, y);
  while (boutons != BoutonDroit) {
    int nx = 0, ny = 0;
    EtatSouris(nx, ny, boutons);
    if (nx != mx || ny != my) {
      CroixInverse(x, y);
      PositionMonde(nx, ny, x, y);
      CroixInverse(x, y);
      mx = nx;
      my = ny;
      efface_bande();
      ecris_lecture(x, y);
    } else if (boutons != BoutonDroit) {
      AttendsEntree();
    }
  }
}

void au_clavier(Extended& x, Extended& y) {
  Deplace(LeProbleme.Xmin, LeProbleme.Ymin);
  Ecris("Esc:sortir       Fleches:deplacer vite         d,g,h,b: lentement");
  x = LeProbleme.Xmin + 1.1L * LaCourse.DemiX;
  y = LeProbleme.Ymin + 1.1L * LaCourse.DemiY;
  CroixInverse(x, y);
  for (;;) {
    const int touche = LisTouche();
    if (touche == Echap) return;
    Extended nx = x, ny = y;
    if (touche == 0) {
      const int code = LisTouche();
      efface_bande();
      DeplacementRapide(code, nx, ny);
    } else if (touche == 'd' || touche == 'g' || touche == 'h' || touche == 'b') {
      efface_bande();
      DeplacementLent(touche, nx, ny);
    } else {
      continue;
    }
    CroixInverse(x, y);
    CroixInverse(nx, ny);
    x = nx;
    y = ny;
    ecris_lecture(x, y);
  }
}

}  // namespace

void InversePixel(int x, int y) {
  if (x < 0 || y < 0 || x > bgi::MaxX() || y > bgi::MaxY()) return;
  bgi::PosePixel(x, y, ~bgi::LisPixel(x, y) & bgi::MaxCouleur());
}

bool PixelCurseur(Extended x, Extended y, int& px, int& py) {
  const Probleme& p = LeProbleme;
  const VariablesCourse& c = LaCourse;
  return pixel((x - p.Xmin) / (2 * c.DemiX) * bgi::MaxX(), px) && pixel((p.Ymax - y) / (2 * c.DemiY) * bgi::MaxY(), py);
}

void PositionMonde(int mx, int my, Extended& x, Extended& y) {
  const VariablesCourse& c = LaCourse;
  x = LeProbleme.Xmin + static_cast<Extended>(mx) / bgi::MaxX() * 2 * c.DemiX;
  y = LeProbleme.Ymax - static_cast<Extended>(my) / bgi::MaxY() * 2 * c.DemiY;
}

void CroixInverse(Extended x, Extended y) {
  int px = 0, py = 0;
  if (!PixelCurseur(x, y, px, py)) return;
  for (int i = px - 5; i <= px + 5; ++i) InversePixel(i, py);
  for (int j = py - 5; j <= py + 5; ++j) InversePixel(px, j);
}

void DeplacementRapide(int code, Extended& x, Extended& y) {
  const VariablesCourse& c = LaCourse;
  switch (code) {
    case ToucheHaut:
      y += 10 * c.DemiY / bgi::MaxY();
      break;
    case ToucheBas:
      y -= 10 * c.DemiY / bgi::MaxY();
      break;
    case ToucheDroite:
      x += 10 * c.DemiX / bgi::MaxX();
      break;
    case ToucheGauche:
      x -= 10 * c.DemiX / bgi::MaxX();
      break;
    default:
      break;
  }
}

void DeplacementLent(int touche, Extended& x, Extended& y) {
  const VariablesCourse& c = LaCourse;
  switch (touche) {
    case 'd':
      x += 2 * c.DemiX / bgi::MaxX();
      break;
    case 'g':
      x -= 2 * c.DemiX / bgi::MaxX();
      break;
    case 'h':
      y += 2 * c.DemiY / bgi::MaxY();
      break;
    case 'b':
      y -= 2 * c.DemiY / bgi::MaxY();
      break;
    default:
      break;
  }
}

void PlaceCurseur(Extended& x, Extended& y) {
  Couleur(Graphique.TableCouleurs[7]);
  const auto origine = copie_bande();
  bgi::PoseImage(0, haut_bande(), origine, bgi::OuExclusif);

  x = 0;
  y = 0;
  if (AvecSouris) {
    avec_souris(x, y);
  } else {
    au_clavier(x, y);
  }

  efface_bande();
  bgi::PoseImage(0, haut_bande(), origine, bgi::Copie);
}

void AccesGraphique() {
  Extended x = 0, y = 0;
  PlaceCurseur(x, y);

  Menu menu;
  InitMenu(100, 100, "Le curseur doit:", {"Laisser sa marque", "Disparaitre"}, 2, "ld", menu);
  AfficheMenu(menu);
  const int choix = ChoixMenuImpose(menu);
  RetireMenu(menu);
  if (choix == 2) CroixInverse(x, y);

  Couleur(CouleurDessin());
}

}  // namespace vorn
