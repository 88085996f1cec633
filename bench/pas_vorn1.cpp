// Time per step of each method of vorn1 on the Lorenz system typed as formulas,
// against the native long-double reference step (column "rapport").
#include "pas_commun.h"

#include "errors/erreurs.h"
#include "formula/formule.h"
#include "problem/probleme.h"
#include "simulation/champs.h"
#include "simulation/integrateurs.h"

namespace vorn::banc {
namespace {

// The start-up call comes first because it replaces LeProbleme with a fresh problem, which would
// wipe out fields set earlier. The trajectory is initialised once the method, step and starting
// state are in place.
void prepare_lorenz(Integer16 methode) {
  demarre_unites_probleme();
  const char* equations[] = {"10*(y-x)", "x*(28-z)-y", "x*y-8/3*z"};
  for (int i = 1; i <= 3; ++i) {
    LeProbleme.TexteEquation[i] = equations[i - 1];
    Definis_Fonction(VariablesFormules, equations[i - 1], LeProbleme.FormuleEquation[i]);
  }
  LeProbleme.Methode = methode;
  LeProbleme.Pas = pas_lorenz;
  LeProbleme.ConditionsInitiales = {0, 1, 1, 1};
  InitTrajectoire();
  UnPas();  // past the predictor-corrector's start
}

void BM_Vorn1LorenzGill(benchmark::State& state) {
  prepare_lorenz(MethodeRungeKutta);
  mesure(state, [] {
    UnPas();
    benchmark::DoNotOptimize(Etat);
  });
}

void BM_Vorn1LorenzPredicteurCorrecteur(benchmark::State& state) {
  prepare_lorenz(MethodePredicteurCorrecteur);
  // Has to follow prepare_lorenz, which resets LeProbleme. The step taken there therefore does not
  // use this count; the measured ones do.
  LeProbleme.NbIterations = static_cast<Integer16>(state.range(0));
  mesure(state, [] {
    UnPas();
    benchmark::DoNotOptimize(Etat);
  });
}

// Times one evaluation of the derivatives, without taking a step. Its "rapport" is still relative
// to a whole native Gill step, which evaluates its right-hand side four times.
void BM_Vorn1LorenzSecondMembre(benchmark::State& state) {
  prepare_lorenz(MethodeRungeKutta);
  mesure(state, [] {
    SecondMembre(Etat, LesIntegrateurs.Derivees, 0);
    benchmark::DoNotOptimize(LesIntegrateurs.Derivees);
  });
}

}  // namespace

BENCHMARK(BM_ReferenceNativeLorenzGill);
BENCHMARK(BM_Vorn1LorenzGill);
BENCHMARK(BM_Vorn1LorenzPredicteurCorrecteur)->Arg(2)->Arg(9);
BENCHMARK(BM_Vorn1LorenzSecondMembre);

}  // namespace vorn::banc
