// The sets of the three networks as a run takes them: parameters outermost,
// then initial conditions, then the step innermost.
#pragma once

#include "errors/types.h"

namespace vorn {

// Makes set ip of the parameters, set ic of the initial conditions and step
// is the current values of LeProbleme (Parametres, ConditionsInitiales, Pas)
// and records the three indices in LaCourse. Contract: each index within
// 1..10.
void PrendsJeu(int ip, int ic, int is);

// Rank 1..total of the combination (ip, ic, is) in the run order.
int NumeroJeu(int ip, int ic, int is);

}  // namespace vorn
