// The order in which the machine code of a straight-line program computes
// its nodes (code_natif.h), apart from how it encodes them.
#pragma once

#include <vector>

#include "formula/code_natif.h"

namespace vorn::natif {

inline bool est_feuille(Genre g) { return g == Genre::Charge || g == Genre::Constante; }
// A guarded call is an effect: it may end the run, so the stores before it
// stay before it.
inline bool est_effet(const Etape& e) {
  return e.genre == Genre::Borne || e.genre == Genre::Plancher || e.genre == Genre::NonNul || e.genre == Genre::Range ||
         (e.genre == Genre::Appel && e.garde);
}

// The live operations and effects in an order that keeps few values alive:
// at each point, of the nodes whose operands are computed, the one that
// ends the most values (a value it makes counts against it), the earliest
// on a tie. A store keeps its place after every effect before it, a test
// after every store before it (tests between two stores go in any order).
// Loads and constants are read where they are used and take no place here.
// A call goes first of all, as soon as its operands are computed, and the
// nodes that only feed calls right before it.
// vivant: the nodes an effect needs.
std::vector<int> Planifie(const std::vector<Etape>& etapes, const std::vector<bool>& vivant);

}  // namespace vorn::natif
