// The units a problem needs, in start-up order, and a fresh problem: the
// set-up every benchmark of a step does first (also built for the browser,
// so it asks for no benchmark library).
#pragma once

#include "errors/erreurs.h"
#include "formula/formule.h"
#include "problem/probleme.h"
#include "simulation/champs.h"
#include "simulation/integrateurs.h"

namespace vorn::banc {

inline void demarre_unites_probleme() {
  InitErreurs();
  InitFormules();
  LeProbleme = Probleme{};
  InitChamps();
  InitIntegrateurs();
  InitProbleme();
}

}  // namespace vorn::banc
