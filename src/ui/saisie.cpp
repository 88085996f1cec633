// The line editor's band and the value entry (see saisie.h).
//
// The band is one saved block; while it is open nothing else draws. Keys are
// decided by AppliqueTouche (ui/editeur.h); this file only draws their
// effects: one character, one erased character, the caret, or all rows.
#include "ui/saisie.h"

#include <array>

#include "bgi/bgi.h"
#include "errors/erreurs.h"
#include "formula/formule.h"
#include "platform/plateforme.h"
#include "ui/bloc.h"
#include "ui/editeur.h"
#include "ui/fenetres.h"
#include "ui/reglages.h"
#include "ui/souris.h"
#include "ui/valeur.h"

namespace vorn {

namespace {

constexpr int blanc = 15;
constexpr int noir = 0;

struct Bande {
  int max_x = 0;
  int max_y = 0;
  int caret = -1;  // insertion point of the caret on the screen; -1: none
};

void ecris(int x, int y, const Chaine& texte, int couleur) {
  bgi::PoseCouleur(couleur);
  bgi::EcritTexteEn(x, y, texte);
}

void dessine_caractere(const Bande& b, int index, unsigned char c, int couleur) {
  const PointEcran p = PositionCaractere(index, b.max_y);
  ecris(p.x, p.y, Chaine(1, static_cast<char>(c)), couleur);
}

void place_caret(Bande& b, int p) {
  if (b.caret >= 0) {
    const PointEcran ancien = PositionCaret(b.caret, b.max_y);
    ecris(ancien.x, ancien.y, "^", noir);
  }
  const PointEcran nouveau = PositionCaret(p, b.max_y);
  ecris(nouveau.x, nouveau.y, "^", blanc);
  b.caret = p;
}

// Clears the three row strips and draws the buffer over them, then the caret
// (clearing the strips also wipes the caret of the first two rows).
void dessine_rangees(Bande& b, const EditeurLigne& e) {
  bgi::PoseStyleRemplissage(bgi::RemplissagePlein, noir);
  bgi::Barre(1, b.max_y - 45, b.max_x - 1, b.max_y - 33);
  bgi::Barre(1, b.max_y - 31, b.max_x - 1, b.max_y - 19);
  bgi::Barre(1, b.max_y - 17, b.max_x - 1, b.max_y - 5);
  for (int r = 0; r < 3; ++r) {
    const std::size_t debut = static_cast<std::size_t>(r * CaracteresParRangee);
    if (debut >= e.Tampon.size()) break;
    ecris(1, CentreRangee(r, b.max_y), e.Tampon.substr(debut, CaracteresParRangee), blanc);
  }
  b.caret = -1;
  place_caret(b, e.Curseur);
}

// One key from the keyboard, waiting for it: a character, or an extended key's
// scan code with etendue set.
int lis_touche(bool& etendue) {
  while (!ToucheEnAttente()) AttendsEntree();
  int code = LisTouche();
  etendue = code == 0;
  if (etendue) code = LisTouche();
  return code;
}

}  // namespace

Chaine SaisieLigne(const Chaine& titre, const Chaine& prefixe, const Chaine& initial) {
  if (AvecSouris) CacheSouris();
  Chaine resultat;
  {
    ReglagesGraphiques reglages;
    Bande b{bgi::MaxX(), bgi::MaxY(), -1};
    BlocEcran fond;
    fond.Sauve({0, b.max_y - 60, b.max_x, b.max_y - 4});
    bgi::PoseStyleRemplissage(bgi::RemplissagePlein, noir);
    bgi::Barre(0, b.max_y - 60, b.max_x, b.max_y - 4);
    bgi::PoseCouleur(blanc);
    bgi::Rectangle(0, b.max_y - 60, b.max_x, b.max_y - 4);
    bgi::Ligne(0, b.max_y - 46, b.max_x, b.max_y - 46);
    bgi::PoseJustification(bgi::JustifieCentre, bgi::JustifieCentre);
    ecris(b.max_x / 2, b.max_y - 53, titre, blanc);
    bgi::PoseJustification(bgi::JustifieGauche, bgi::JustifieCentre);

    EditeurLigne e = OuvreEditeur(prefixe, initial);
    dessine_rangees(b, e);
    for (;;) {
      bool etendue = false;
      const int code = lis_touche(etendue);
      const ResultatTouche r = AppliqueTouche(e, etendue, static_cast<unsigned char>(code));
      if (r.Effet == EffetTouche::Valide) break;
      switch (r.Effet) {
        case EffetTouche::AjouteFin:
          dessine_caractere(b, e.Curseur - 1, static_cast<unsigned char>(e.Tampon.back()), blanc);
          place_caret(b, e.Curseur);
          break;
        case EffetTouche::EffaceFin:
          dessine_caractere(b, e.Curseur, r.Efface, noir);
          place_caret(b, e.Curseur);
          break;
        case EffetTouche::DeplaceCurseur:
          place_caret(b, e.Curseur);
          break;
        case EffetTouche::Redessine:
          dessine_rangees(b, e);
          break;
        default:
          break;
      }
    }
    resultat = TexteEdite(e);
    fond.Restaure();
  }
  if (AvecSouris) MontreSouris();
  return resultat;
}

namespace {

// The value of a text that compiled without variables, through the guarded
// operations; false when the evaluation reported an error. The evaluators
// bind the program's whole variable list, so the text is compiled over it
// (it uses none of its letters).
bool evalue_constante(const Chaine& texte, Extended& valeur) {
  Formule f;
  Extended v = 0;
  LisErreur();
  if constexpr (VORN_ORDRE == 2) {
    Definis_Fonction("xyzuvwtmnpq", texte, f);  // vorn2's variable list
    if (LisErreur() != 0) return false;
    v = Evalue11(f, std::array<Extended, 11>{});
  } else {
    Definis_Fonction("xyztmnp", texte, f);  // vorn1's variable list
    if (LisErreur() != 0) return false;
    v = Evalue7(f, std::array<Extended, 7>{});
  }
  if (LisErreur() != 0) return false;
  valeur = v;
  return true;
}

}  // namespace

void SaisieValeur(const Chaine& titre, const Chaine& prefixe, Extended& valeur) {
  const Chaine offert = TexteValeur(valeur);
  for (;;) {
    const Chaine texte = SaisieLigne(titre, prefixe, offert);
    PoseArretSurErreur(false);
    LisErreur();  // an error left pending by someone else is not this text's
    Formule f;
    Definis_Fonction("", texte, f);
    if (LisErreur() == 0) {
      if (texte == offert) return;  // unchanged: keep every digit of the old value
      Extended v = 0;
      if (LisNombreDecimal(texte, v) || evalue_constante(texte, v)) {
        valeur = v;
        return;
      }
    }
    AfficheMessage(100, 100, "Erare humanum est", {"Valeur illegale", "Esc ou clic pour recommencer..."});
  }
}

}  // namespace vorn
