// Text: style, justification, measures and drawing.
//
// A text is a box, as wide as LargeurTexte and as high as HauteurTexte,
// placed from the anchor point by the justification: left puts the box's left
// column on the anchor, centre its middle (width / 2 to the left), right
// leaves the box just left of the anchor; top puts its top row on the anchor,
// centre its middle, bottom leaves it just above the anchor. Vertical text
// (direction 1) is the same box turned a quarter left, read from the bottom up.
//
// Font 0 draws the generated 8 x 8 bitmaps, each bit an n x n square at size n;
// fonts 1 to 4 are stroked (hershey.cpp). Text is drawn in the drawing colour,
// only its lit pixels, whatever the write mode. Every text drawn is reported
// to the platform's hook with the box's top-left pixel.
#include "bgi/etat.h"
#include "bgi/police8x8.h"

#include <algorithm>

namespace vorn::bgi {

namespace {

constexpr int taille_maximale = 10;

void dessine_bitmap(int gauche, int haut, int longueur, const std::string& texte, const Cadre& cadre) {
  const int n = Bgi.texte.taille;
  const bool vertical = Bgi.texte.direction == TexteVertical;
  const auto couleur = static_cast<std::uint8_t>(Bgi.couleur);
  for (std::size_t k = 0; k < texte.size(); ++k) {
    const auto& glyphe = Police8x8[static_cast<unsigned char>(texte[k])];
    const long debut = static_cast<long>(k) * 8 * n;  // along the text
    for (int ligne = 0; ligne < 8 * n; ++ligne) {
      const std::uint8_t bits = glyphe[static_cast<std::size_t>(ligne / n)];
      if (bits == 0) continue;
      for (int colonne = 0; colonne < 8 * n; ++colonne) {
        if (((bits >> (7 - colonne / n)) & 1) == 0) continue;
        long u = debut + colonne;
        long x = vertical ? gauche + ligne : gauche + u;
        long y = vertical ? haut + longueur - 1 - u : haut + ligne;
        if (x < cadre.x1 || x > cadre.x2 || y < cadre.y1 || y > cadre.y2) continue;
        Bgi.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Bgi.largeur) + static_cast<std::size_t>(x)] =
            couleur;
      }
    }
  }
}

// Draws texte with its anchor at (x, y), absolute pixels.
void ecrit(int x, int y, const std::string& texte) {
  const int largeur = LargeurTexte(texte), hauteur = HauteurTexte(texte);
  const bool vertical = Bgi.texte.direction == TexteVertical;
  // Box on the screen: horizontal extent then vertical extent.
  const int ex = vertical ? hauteur : largeur, ey = vertical ? largeur : hauteur;
  int gauche = x, haut = y;
  switch (Bgi.texte.horizontal) {
    case JustifieCentre: gauche = x - ex / 2; break;
    case JustifieDroite: gauche = x - ex; break;
    default: break;
  }
  switch (Bgi.texte.vertical) {
    case JustifieCentre: haut = y - ey / 2; break;
    case JustifieBas: haut = y - ey; break;
    default: break;
  }
  if (!Bgi.actif) return;
  if (Bgi.crochet_texte) Bgi.crochet_texte(gauche, haut, texte);
  Cadre cadre = cadre_decoupe();
  if (Bgi.texte.fonte == FonteDefaut) {
    dessine_bitmap(gauche, haut, largeur, texte, cadre);
  } else {
    dessine_trait(Bgi.texte.fonte, Bgi.texte.taille, Bgi.texte.direction, gauche, haut, texte, cadre, Bgi.couleur);
  }
  modifie();
}

}  // namespace

void EcritTexte(const std::string& texte) {
  ecrit(Bgi.zone.x1 + Bgi.stylo_x, Bgi.zone.y1 + Bgi.stylo_y, texte);
  if (Bgi.texte.direction == TexteHorizontal && Bgi.texte.horizontal == JustifieGauche) {
    Bgi.stylo_x += LargeurTexte(texte);
  }
}

void EcritTexteEn(int x, int y, const std::string& texte) { ecrit(Bgi.zone.x1 + x, Bgi.zone.y1 + y, texte); }

void PoseJustification(int horizontal, int vertical) {
  if (horizontal < 0 || horizontal > 2 || vertical < 0 || vertical > 2) {
    Bgi.resultat = GrErreur;
    return;
  }
  Bgi.texte.horizontal = horizontal;
  Bgi.texte.vertical = vertical;
}

void PoseStyleTexte(int fonte, int direction, int taille) {
  if (fonte < FonteDefaut || fonte > FonteGothique) {
    Bgi.resultat = GrNumeroFonteInvalide;
    return;
  }
  if (direction != TexteHorizontal && direction != TexteVertical) {
    Bgi.resultat = GrErreur;
    return;
  }
  if (fonte != FonteDefaut && !charge_fonte(fonte)) return;  // result set, style kept
  Bgi.texte.fonte = fonte;
  Bgi.texte.direction = direction;
  Bgi.texte.taille = std::clamp(taille, 1, taille_maximale);
}

ReglagesTexte LisReglagesTexte() { return Bgi.texte; }

int LargeurTexte(const std::string& texte) {
  if (Bgi.texte.fonte == FonteDefaut) return static_cast<int>(texte.size()) * 8 * Bgi.texte.taille;
  return largeur_trait(Bgi.texte.fonte, Bgi.texte.taille, texte);
}

int HauteurTexte(const std::string& /*texte*/) {
  if (Bgi.texte.fonte == FonteDefaut) return 8 * Bgi.texte.taille;
  return hauteur_trait(Bgi.texte.fonte, Bgi.texte.taille);
}

}  // namespace vorn::bgi
