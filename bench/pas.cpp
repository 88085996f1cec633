// Time per step of each method of vorn2 on a one-mass Kepler problem, typed as
// formulas or given as a Newtonian source, against the native long-double
// Lorenz reference step (column "rapport"); a native Kepler Gill step too.
#include "pas_commun.h"

#include "errors/erreurs.h"
#include "formula/formule.h"
#include "problem/probleme.h"
#include "simulation/champs.h"
#include "simulation/integrateurs.h"

namespace vorn::banc {
namespace {

constexpr ld pas_kepler = 0.001L;

// Circular orbit of radius 1 around a unit mass at the origin.
void prepare_kepler(Integer16 methode, bool par_source) {
  demarre_unites_probleme();
  const char* formules[] = {"-m*x/(x^2+y^2)^1.5", "-m*y/(x^2+y^2)^1.5", "0"};
  const char* nulles[] = {"0", "0", "0"};
  for (int i = 1; i <= 3; ++i) {
    const char* texte = par_source ? nulles[i - 1] : formules[i - 1];
    LeProbleme.TexteEquation[i] = texte;
    Definis_Fonction(VariablesFormules, texte, LeProbleme.FormuleEquation[i]);
  }
  LeProbleme.Parametres[1] = 1;
  if (par_source) {
    LeProbleme.NbMasses = 1;
    LeProbleme.ValeurMasse[1] = 1;
  }
  LeProbleme.Methode = methode;
  LeProbleme.Pas = pas_kepler;
  LeProbleme.ConditionsInitiales = {0, 0, 1, 0, 1, 0, 0};  // t, u, v, w, x, y, z
  InitTrajectoire();
  UnPas();
}

template <Integer16 methode, bool par_source>
void BM_Vorn2Kepler(benchmark::State& state) {
  prepare_kepler(methode, par_source);
  if (methode == MethodePredicteurCorrecteur) LeProbleme.NbIterations = 2;
  mesure(state, [] {
    UnPas();
    benchmark::DoNotOptimize(Etat);
  });
}

struct Kepler {
  void operator()(const std::array<ld, 7>& s, std::array<ld, 7>& k) const {
    const ld r2 = s[4] * s[4] + s[5] * s[5];
    const ld r3 = r2 * std::sqrt(r2);
    k[0] = 1;
    k[1] = -s[4] / r3;
    k[2] = -s[5] / r3;
    k[3] = 0;
    k[4] = s[1];
    k[5] = s[2];
    k[6] = s[3];
  }
};

// One unit source at the origin, computed as the field's own loop does.
struct KeplerSource {
  void operator()(const std::array<ld, 7>& s, std::array<ld, 7>& k) const {
    const ld dx = s[4], dy = s[5], dz = s[6];
    ld r2 = dx * dx + dy * dy + dz * dz;
    if (r2 == 0) r2 = 1;
    const ld r3 = r2 * std::sqrt(r2);
    k[0] = 1;
    k[1] = 0 - dx * 1 / r3;
    k[2] = 0 - dy * 1 / r3;
    k[3] = 0 - dz * 1 / r3;
    k[4] = s[1];
    k[5] = s[2];
    k[6] = s[3];
  }
};

void BM_ReferenceNativeKeplerGill(benchmark::State& state) {
  mesure_natif<7>(state, {0, 0, 1, 0, 1, 0, 0}, pas_kepler, Kepler{});
}
void BM_ReferenceNativeKeplerSourceGill(benchmark::State& state) {
  mesure_natif<7>(state, {0, 0, 1, 0, 1, 0, 0}, pas_kepler, KeplerSource{});
}

}  // namespace

BENCHMARK(BM_ReferenceNativeLorenzGill);
BENCHMARK(BM_ReferenceNativeKeplerGill);
BENCHMARK(BM_ReferenceNativeKeplerSourceGill);
BENCHMARK(BM_Vorn2Kepler<MethodeRungeKutta, false>)->Name("BM_Vorn2KeplerGill");
BENCHMARK(BM_Vorn2Kepler<MethodePredicteurCorrecteur, false>)->Name("BM_Vorn2KeplerPredicteurCorrecteur");
BENCHMARK(BM_Vorn2Kepler<MethodeRungeKutta, true>)->Name("BM_Vorn2KeplerGillSource");
BENCHMARK(BM_Vorn2Kepler<MethodePredicteurCorrecteur, true>)->Name("BM_Vorn2KeplerPredicteurCorrecteurSource");

}  // namespace vorn::banc
