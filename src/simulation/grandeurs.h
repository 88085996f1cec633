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

// Quantities that all use the usual list bind the same letters to the same
// values: LieGrandeurs binds them once for state s, then ValeurGrandeurLiee
// gives each as EvalueGrandeur would (a single letter read directly), with the
// same reports. GrandeurUsuelle tells whether f uses the usual list.
bool GrandeurUsuelle(const Formule& f);
void LieGrandeurs(const Vecteur& s);
void ValeurGrandeurLiee(const Formule& f, Extended& valeur);
// For f a single letter of the usual list, the value LieGrandeurs(s) gave it
// (in s or the parameters: the bytes ValeurGrandeurLiee copies); null for any
// other f.
const Extended* SourceGrandeurLiee(const Formule& f, const Vecteur& s);

}  // namespace vorn
