// Interval rules of the operations (those of the functions are in their
// descriptor table, fonctions.h).
#include "formula/bornes.h"

namespace vorn::plat {

using namespace intervalle;

// The interval is stored under the link as given, while de_noeud first resolves that link through
// sans_plus, so the proof flags set by note go to the resolved node.
Intervalle Analyse::de(std::int16_t lien) {
  const Intervalle i = de_noeud(lien);
  if (lien >= 0 && static_cast<std::size_t>(lien) < intervalles.size()) intervalles[static_cast<std::size_t>(lien)] = i;
  return i;
}

Intervalle Analyse::de_noeud(std::int16_t lien) {
  lien = lecteur_.sans_plus(lien);
  const Noeud* n = lecteur_.noeud(lien);
  if (n == nullptr) return tout;
  Extended v = 0;
  // Tested before any descent: a constant subtree becomes a single point, and the operations
  // inside it are counted neither as proved nor as unproved.
  if (lecteur_.constante(lien, v)) return {v, v};
  switch (n->Genre) {
    case GenreNoeud::NoeudVariable:
      return {-borne_, borne_};
    case GenreNoeud::NoeudSigne: {
      const Intervalle a = de(n->Gauche);
      // Negation swaps the ends: [2, 5] becomes [-5, -2].
      return {-a.haut, -a.bas};
    }
    case GenreNoeud::NoeudOperation:
      return operation(lien, *n);
    case GenreNoeud::NoeudFonction:
      return fonction(lien, n->Fonction, de(n->Gauche));
    default:
      return tout;
  }
}

Intervalle Analyse::operation(std::int16_t lien, const Noeud& n) {
  const Intervalle a = de(n.Gauche);
  const Intervalle b = de(n.Droite);
  switch (operation_de(n.Symbole)) {
    case op_plus:
      if (grand(a) <= 1E99L && grand(b) <= 1E99L) {
        note(lien, true);
        return elargi({a.bas + b.bas, a.haut + b.haut});
      }
      break;
    case op_moins:
      if (grand(a) <= 1E99L && grand(b) <= 1E99L) {
        note(lien, true);
        // The lowest difference takes the top of b: [1, 2] - [3, 5] gives [-4, -1].
        return elargi({a.bas - b.haut, a.haut - b.bas});
      }
      break;
    case op_fois:
      if (grand(a) < 1E48L && grand(b) < 1E48L) {
        note(lien, true);
        // With mixed signs any corner can be an extreme: [-2, 3] * [-5, 4] has corners 10, -8, -15
        // and 12, hence [-15, 12].
        return coins(a.bas * b.bas, a.bas * b.haut, a.haut * b.bas, a.haut * b.haut);
      }
      break;
    case op_divise: {
      const Extended pb = petit(b);
      // A divisor of magnitude 2 or more can only shrink the dividend, so a needs no limit; a
      // smaller one needs both limits, which keep the quotient under about 1E96.
      if (pb >= 2 || (pb >= 1E-48L && grand(a) < 1E48L)) {
        note(lien, true);
        return coins(a.bas / b.bas, a.bas / b.haut, a.haut / b.bas, a.haut / b.haut);
      }
      break;
    }
    default: {  // only x^2 has an unguarded form
      Extended e = 0;
      // Other exponents leave without a note, so they do not count against a bound.
      if (!lecteur_.constante(n.Droite, e) || e != 2) return tout;
      if (grand(a) < 1E48L) {
        note(lien, true);
        // Magnitudes rather than corners, since both factors are the same value: [-3, 2] gives [0,
        // 9], not a low end of -6.
        return elargi({petit(a) * petit(a), grand(a) * grand(a)});
      }
      break;
    }
  }
  // Reached when an operand is too wide: the guard stays, and the unbounded result carries the
  // doubt to the parent nodes.
  note(lien, false);
  return tout;
}

Intervalle Analyse::fonction(std::int16_t lien, CodeFonction f, Intervalle a) {
  const DescripteurFonction& d = Fonction(f);
  bool sur = false;
  const Intervalle r = d.Bornes(a, sur);
  // Only functions that have an unguarded form enter the counts.
  if (d.SansGarde) note(lien, sur);
  return r;
}

Preuve MeilleurePreuve(const std::vector<Membre>& membres) {
  constexpr Extended bornes[] = {1E40L, 1E30L, 1E24L, 1E18L, 1E12L, 1E9L, 1E6L,
                                 1E4L,  1E3L,  100,   10,    1};
  int meilleures_non = -1;
  Preuve meilleure;
  for (const Extended borne : bornes) {
    Preuve p;
    p.borne = borne;
    int non = 0;
    for (const Membre& m : membres) {
      Analyse a(*m.arbre, borne);
      a.analyse();
      p.prouvees += a.prouvees;
      non += a.non_prouvees;
      p.prouve.push_back(std::move(a.prouve));
    }
    // The strict comparison and the descending bounds make a tie keep the larger one: with 3, 1
    // and 1 unproved at 1E40, 1E30 and 1E24, 1E30 stays.
    if (meilleures_non < 0 || non < meilleures_non) {
      meilleures_non = non;
      meilleure = std::move(p);
    }
  }
  return meilleure;
}

}  // namespace vorn::plat
