// The equations of a system as nodes of a native program (code_natif.h):
// TraduisSysteme.
#include <array>
#include <span>
#include <vector>

#include "formula/arbre.h"
#include "formula/bornes.h"
#include "formula/code_natif.h"
#include "formula/formule.h"
#include "formula/lecteur.h"

namespace vorn {

using namespace plat;

namespace {

// One formula as nodes of a native program (see TraduisSysteme).
class Traducteur {
 public:
  Traducteur(const Arbre& arbre, const std::vector<std::uint8_t>& prouve, const Places& places,
             natif::Programme& p, std::span<const natif::Valeur> cadre)
      : lecteur_(arbre), prouve_(prouve), places_(places), p_(p), cadre_(cadre) {}

  natif::Valeur de(std::int16_t lien) {
    lien = lecteur_.sans_plus(lien);
    const Noeud* n = lecteur_.noeud(lien);
    if (n == nullptr || !ok) return echec();
    Extended v = 0;
    if (lecteur_.constante(lien, v)) return p_.constante(v);
    switch (n->Genre) {
      case GenreNoeud::NoeudVariable: {
        const int slot = places_[static_cast<std::size_t>(n->Symbole - 'A')];
        if (slot < 0 || static_cast<std::size_t>(slot) >= cadre_.size()) return echec();
        const natif::Valeur valeur = cadre_[static_cast<std::size_t>(slot)];
        return valeur < 0 ? echec() : valeur;
      }
      case GenreNoeud::NoeudSigne:
        return p_.oppose(de(n->Gauche));
      case GenreNoeud::NoeudOperation: {
        if (!prouve_[static_cast<std::size_t>(lien)]) return echec();
        const int op = operation_de(n->Symbole);
        if (op == op_puissance) return p_.carre(de(n->Gauche));  // proven only for x^2
        const natif::Valeur a = de(n->Gauche);
        const natif::Valeur b = de(n->Droite);
        return p_.operation(n->Symbole, a, b);
      }
      case GenreNoeud::NoeudFonction:
        if (!prouve_[static_cast<std::size_t>(lien)]) return echec();
        switch (Fonction(n->Fonction).Natif) {
          case TraductionNative::Carre: return p_.carre(de(n->Gauche));
          case TraductionNative::Racine: return p_.racine(de(n->Gauche));
          case TraductionNative::Aucune: break;
        }
        return echec();
      default:
        return echec();
    }
  }

  bool ok = true;

 private:
  natif::Valeur echec() {
    ok = false;
    return -1;
  }

  Lecteur lecteur_;
  const std::vector<std::uint8_t>& prouve_;
  const Places& places_;
  natif::Programme& p_;
  std::span<const natif::Valeur> cadre_;
};

}  // namespace

bool TraduisSysteme(const Systeme& s, natif::Programme& p, std::span<const natif::Valeur> cadre,
                    std::array<natif::Valeur, 3>& resultats) {
  // Without an unguarded version, no formula may have an operation at all
  // that a bound could prove (then there is no guard to leave out).
  const bool borne = !s.Plat.SansGarde.Instructions.empty();
  std::array<std::vector<std::uint8_t>, 3> prouves;
  std::array<Places, 3> places;
  for (std::size_t i = 0; i < 3; ++i) {
    if (!s.Arbres[i]) return false;
    Analyse a(*s.Arbres[i], borne ? s.Plat.Borne : 1);
    a.analyse();
    if (a.non_prouvees != 0 || (!borne && a.prouvees != 0)) return false;
    prouves[i] = std::move(a.prouve);
    places[i].fill(-1);
    for (const auto& [lettre, place] : s.Liaisons[i]) places[i][lettre] = place;
  }
  if (borne) {
    for (const std::uint8_t slot : s.Plat.Lues) {
      if (slot >= cadre.size() || cadre[slot] < 0) return false;
      p.borne(cadre[slot], s.Plat.Borne);
    }
  }
  for (std::size_t i = 0; i < 3; ++i) {
    Traducteur t(*s.Arbres[i], prouves[i], places[i], p, cadre);
    const std::int16_t racine = s.Arbres[i]->Racine;
    resultats[i] = t.de(racine);
    if (!t.ok || resultats[i] < 0) return false;
  }
  return true;
}

}  // namespace vorn
