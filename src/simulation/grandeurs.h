// The plotted quantities of a state: the X quantity and the Y quantity of each
// curve, evaluated with the current parameters, as the run loop, TracePoint and
// the limits pre-pass compute them.
#pragma once

#include "formula/formule.h"
#include "simulation/integrateurs.h"

namespace vorn {

// f evaluated at state s (t first) and LeProbleme.Parametres, through Evalue11
// (vorn2: x, y, z, u, v, w, t, m, n, p, q) or Evalue7 (vorn1: x, y, z, t, m, n,
// p). Contract: errors go to the error service like any evaluation; the caller
// reads them.
Extended EvalueGrandeur(const Formule& f, const Vecteur& s);

}  // namespace vorn
