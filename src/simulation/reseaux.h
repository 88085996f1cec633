// The sets of the three networks as a run takes them: parameters outermost,
// then initial conditions, then the step innermost.
#pragma once

#include "base/types.h"
#include "problem/probleme.h"

namespace vorn {

// Makes set ip of the parameters, set ic of the initial conditions and step
// is the current values of LeProbleme (Parametres, ConditionsInitiales, Pas)
// and records the three indices in LaCourse. Contract: each index within
// 1..10.
void PrendsJeu(int ip, int ic, int is);

// Rank 1..total of the combination (ip, ic, is) in the run order.
int NumeroJeu(int ip, int ic, int is);

// Every combination in the run order: PrendsJeu(ip, ic, is), then
// jeu(ip, ic, is), which returns false to stop. Returns false when stopped.
template <class F>
bool PourChaqueJeu(F jeu) {
  const Probleme& p = LeProbleme;
  for (int ip = 1; ip <= p.NbParametres; ++ip) {
    for (int ic = 1; ic <= p.NbConditions; ++ic) {
      for (int is = 1; is <= p.NbPas; ++is) {
        PrendsJeu(ip, ic, is);
        if (!jeu(ip, ic, is)) return false;
      }
    }
  }
  return true;
}

}  // namespace vorn
