// Binding a state to the formula variables, in the order of the variable list.
#include "simulation/grandeurs.h"

namespace vorn {

Extended EvalueGrandeur(const Formule& f, const Vecteur& s) {
  const auto& m = LeProbleme.Parametres;
  if constexpr (Ordre == 2) {
    // vorn2: s = (t, u, v, w, x, y, z).
    return Evalue11(f, {s[4], s[5], s[6], s[1], s[2], s[3], s[0], m[1], m[2], m[3], m[4]});
  } else {
    // vorn1: s = (t, x, y, z), parameters m, n, p.
    return Evalue7(f, {s[1], s[2], s[3], s[0], m[1], m[2], m[3]});
  }
}

}  // namespace vorn
