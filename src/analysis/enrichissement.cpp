// Annotations. The bar is drawn by complementing pixels, so it never damages
// the drawing; the text goes to the library's pen, which follows the bar one
// pixel to its right. The line editor selects its own font and puts the
// settings back, and the annotation style is set again before each text.
#include "analysis/enrichissement.h"

#include "analysis/curseur.h"
#include "bgi/bgi.h"
#include "graphics/graphique.h"
#include "platform/plateforme.h"
#include "platform/touches.h"
#include "plot/repere.h"
#include "problem/probleme.h"
#include "ui/saisie.h"
#include "ui/souris.h"

namespace vorn {

namespace {

constexpr int PasBarre = 10;
constexpr int PauseFinSouris_ms = 300;

bool mode_couleur() {
  const int mode = bgi::ModeGraphiqueCourant();
  return mode == 1 || mode == 2;
}

void style_enrichissement() {
  const Probleme& p = LeProbleme;
  bgi::PoseStyleTexte(p.FonteEnrichissement, bgi::TexteHorizontal, p.TailleEnrichissement);
  bgi::PoseJustification(bgi::JustifieGauche, bgi::JustifieCentre);
  bgi::PoseCouleur(mode_couleur() ? p.CouleurEnrichissement : 15);
}

void place_barre(int x, int y) {
  BarreTexte(x, y);
  bgi::DeplaceEn(x + 1, y);
}

// Asks the text and writes it one pixel right of the bar at (x, y).
void ecris_texte(int x, int y, const Chaine& initial) {
  const Chaine texte = SaisieLigne("Donnez le texte \x85 afficher:", "Texte: ", initial);
  bgi::DeplaceEn(x + 1, y);
  style_enrichissement();
  bgi::EcritTexte(texte);
}

void avec_souris(int& x, int& y) {
  PlaceSouris(bgi::MaxX() / 2, bgi::MaxY() / 2);
  int boutons = 0;
  EtatSouris(x, y, boutons);
  place_barre(x, y);
  bool bouge = false;
  // A click is taken when the left button goes down: one click, one text.
  bool gauche_tenu = boutons == BoutonGauche;
  while (boutons != BoutonDroit) {
    int nx = 0, ny = 0;
    EtatSouris(nx, ny, boutons);
    bool change = false;
    if (nx != x || ny != y) {
      BarreTexte(x, y);
      x = nx;
      y = ny;
      place_barre(x, y);
      bouge = change = true;
    }
    if (boutons == BoutonGauche && !gauche_tenu && bouge) {
      ecris_texte(x, y, "");
      change = true;
    }
    gauche_tenu = boutons == BoutonGauche;
    if (!change && boutons != BoutonDroit) AttendsEntree();
  }
  Delai(PauseFinSouris_ms);
}

void au_clavier(int& x, int& y) {
  x = bgi::MaxX() / 2;
  y = bgi::MaxY() / 2;
  place_barre(x, y);
  for (;;) {
    const int touche = LisTouche();
    if (touche == CaractereEchap) return;
    if (touche == 0) {
      int nx = x, ny = y;
      switch (LisTouche()) {
        case ToucheHaut: ny -= PasBarre; break;
        case ToucheBas: ny += PasBarre; break;
        case ToucheGauche: nx -= PasBarre; break;
        case ToucheDroite: nx += PasBarre; break;
        default: continue;
      }
      BarreTexte(x, y);
      x = nx;
      y = ny;
      place_barre(x, y);
    } else if (touche >= 33) {
      ecris_texte(x, y, Chaine(1, static_cast<char>(touche)));
    }
  }
}

}  // namespace

void BarreTexte(int x, int y) {
  const int demi = bgi::HauteurTexte("E") / 2;
  for (int j = y - demi; j <= y + demi; ++j) InversePixel(x, j);
}

void Enrichit() {
  style_enrichissement();
  int x = 0, y = 0;
  if (AvecSouris) {
    avec_souris(x, y);
  } else {
    au_clavier(x, y);
  }
  style_enrichissement();
  BarreTexte(x, y);
  Couleur(CouleurDessin());
  bgi::PoseJustification(bgi::JustifieCentre, bgi::JustifieCentre);
  bgi::PoseStyleTexte(bgi::FonteDefaut, bgi::TexteHorizontal, 1);
  bgi::PoseCouleur(mode_couleur() ? 14 : 15);
}

}  // namespace vorn
