// Reading the tree of a formula (arbre.h) as the bounds analysis, the flat
// emitter and the translation to machine code all read it: links checked,
// "+" signs skipped, and the constant subtrees folded into their values.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/types.h"
#include "formula/arbre.h"
#include "formula/codes_plats.h"

namespace vorn::plat {

// The value of a op b as the evaluator computes it, when that reports
// nothing (false otherwise): a constant subtree is folded with it.
bool sans_faute(int op, Extended a, Extended b, Extended& r);

// Frame slot of each letter (-1: not bound).
using Places = std::array<int, 26>;

// One formula of a program: its tree and where its letters are read.
struct Membre {
  const Arbre* arbre;
  Places places;
};

class Lecteur {
 public:
  explicit Lecteur(const Arbre& arbre) : arbre_(arbre) {}

  const Noeud* noeud(std::int16_t lien) {
    if (lien < 0 || static_cast<std::size_t>(lien) >= arbre_.Noeuds.size()) {
      ok = false;
      return nullptr;
    }
    return &arbre_.Noeuds[static_cast<std::size_t>(lien)];
  }

  // The node itself or, through any "+" signs, the node they apply to.
  std::int16_t sans_plus(std::int16_t lien) {
    for (const Noeud* n = noeud(lien); n != nullptr && n->Genre == GenreNoeud::NoeudSigne &&
                                       n->Symbole == '+';
         n = noeud(lien)) {
      lien = n->Gauche;
    }
    return lien;
  }

  // A constant, or a sign "-" or an operation over foldable constants whose
  // guard passes: its value in v.
  bool constante(std::int16_t lien, Extended& v) {
    lien = sans_plus(lien);
    const Noeud* n = noeud(lien);
    if (n == nullptr) return false;
    switch (n->Genre) {
      case GenreNoeud::NoeudConstante:
        v = n->Valeur;
        return true;
      case GenreNoeud::NoeudSigne:
        if (!constante(n->Gauche, v)) return false;
        v = -v;
        return true;
      case GenreNoeud::NoeudOperation: {
        Extended a = 0;
        Extended b = 0;
        return constante(n->Gauche, a) && constante(n->Droite, b) &&
               sans_faute(operation_de(n->Symbole), a, b, v);
      }
      default:
        return false;
    }
  }

  bool feuille_en(std::int16_t lien) {
    const Noeud* n = noeud(lien);
    Extended v = 0;
    return n != nullptr && (n->Genre == GenreNoeud::NoeudVariable || constante(lien, v));
  }

  std::int16_t racine() const { return arbre_.Racine; }

  bool ok = true;

 private:
  const Arbre& arbre_;
};


}  // namespace vorn::plat
