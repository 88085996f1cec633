// Set selection for the run loop and the pre-pass.
#include "simulation/reseaux.h"

#include "problem/probleme.h"
#include "simulation/course.h"

namespace vorn {

void PrendsJeu(int ip, int ic, int is) {
  Probleme& p = LeProbleme;
  for (int i = 1; i <= NbParametresProbleme; ++i) p.Parametres[i] = p.ReseauParametres[i][ip];
  // Starts at component 0, unlike the parameters, because the initial t is stored there and
  // differs per set too.
  for (int k = 0; k < NbComposantes; ++k) p.ConditionsInitiales[k] = p.ReseauConditions[k][ic];
  p.Pas = p.ReseauPas[is];
  // debut_trajectoire reads these back to number the exported trajectory.
  LaCourse.IndiceParametres = static_cast<Integer16>(ip);
  LaCourse.IndiceConditions = static_cast<Integer16>(ic);
  LaCourse.IndicePas = static_cast<Integer16>(is);
}

int NumeroJeu(int ip, int ic, int is) {
  const Probleme& p = LeProbleme;
  // The step varies fastest: with NbConditions 3 and NbPas 2, (2, 1, 2) gives 6 + 0 + 2 = 8.
  return (ip - 1) * p.NbConditions * p.NbPas + (ic - 1) * p.NbPas + is;
}

}  // namespace vorn
