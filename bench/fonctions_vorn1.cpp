// The functions with a domain in Gill's step of vorn1: Lorenz with one of them
// added to its third equation, stepped portably, by machine code, and by a
// native loop written with the same long-double expressions (the direct
// values of errors/arithmetique_directe.h, built at -O3). Nanoseconds per
// step, the median of five rounds in which the three run in turn, and each
// one's ratio to the native loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <vector>

#include "errors/arithmetique_directe.h"
#include "errors/erreurs.h"
#include "formula/formule.h"
#include "problem/probleme.h"
#include "simulation/champs.h"
#include "simulation/integrateurs.h"
#include "unites_probleme.h"

namespace vorn::banc {
namespace {

using ld = long double;
using Etat4 = std::array<ld, 4>;
constexpr ld h = 0.001L;
constexpr long pas = 100000;
constexpr int tours = 5;

// Gill's step with the state and accumulators in locals, vorn's formulas.
template <class F>
[[gnu::noinline]] void gill(Etat4& etat, long n, F f) {
  const ld r = 1 / std::sqrt(2.0L);
  const ld a[5] = {0, 0.5L, 1 - r, 1 + r, 1.0L / 6};
  const ld b[5] = {0, 2, 1, 1, 2};
  const ld c[5] = {0, 0.5L, 1 - r, 1 + r, 0.5L};
  Etat4 y = etat;
  Etat4 q{};
  for (long i = 0; i < n; ++i) {
    for (int j = 1; j <= 4; ++j) {
      Etat4 k;
      f(y, k);
      for (int m = 0; m < 4; ++m) {
        const ld ecart = k[m] - b[j] * q[m];
        q[m] = q[m] + 3 * a[j] * ecart - c[j] * k[m];
        y[m] = y[m] + h * a[j] * ecart;
      }
    }
  }
  etat = y;
}

void pose(const char* terme, bool natif) {
  banc::demarre_unites_probleme();
  const std::string troisieme = std::string("x*y-8/3*z") + terme;
  const std::string equations[] = {"10*(y-x)", "x*(28-z)-y", troisieme};
  for (int i = 1; i <= 3; ++i) {
    LeProbleme.TexteEquation[i] = equations[i - 1];
    Definis_Fonction(VariablesFormules, equations[i - 1], LeProbleme.FormuleEquation[i]);
  }
  LeProbleme.Methode = MethodeRungeKutta;
  LeProbleme.Pas = h;
  LeProbleme.ConditionsInitiales = {0, 1, 1, 1};
  PasNatifPermis = natif;
  InitTrajectoire();
}

template <class F>
double ns_par_pas(F f) {
  const auto debut = std::chrono::steady_clock::now();
  f();
  const auto fin = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(fin - debut).count() / pas;
}

double mediane(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The row of Lorenz + terme, whose value in the native loop is valeur(s).
template <class V>
void BM_LorenzFonction(benchmark::State& state, const char* terme, V valeur) {
  std::vector<double> portable, natif, boucle;
  std::uint64_t natifs = 0;
  for (auto _ : state) {
    for (int tour = 0; tour < tours; ++tour) {
      pose(terme, false);
      portable.push_back(ns_par_pas([] {
        for (long n = 0; n < pas; ++n) UnPas();
      }));
      pose(terme, true);
      natif.push_back(ns_par_pas([] {
        for (long n = 0; n < pas; ++n) UnPas();
      }));
      natifs = LesIntegrateurs.NbPasNatifs;
      Etat4 y = {0, 1, 1, 1};
      boucle.push_back(ns_par_pas([&] {
        gill(y, pas, [&](const Etat4& s, Etat4& k) {
          k[0] = 1;
          k[1] = 10 * (s[2] - s[1]);
          k[2] = s[1] * (28 - s[3]) - s[2];
          k[3] = s[1] * s[2] - 8.0L / 3 * s[3] + valeur(s);
        });
      }));
      benchmark::DoNotOptimize(y);
    }
  }
  PasNatifPermis = true;
  const double ref = mediane(boucle);
  state.counters["portable_ns"] = mediane(portable);
  state.counters["natif_ns"] = mediane(natif);
  state.counters["boucle_ns"] = ref;
  state.counters["portable_x"] = mediane(portable) / ref;
  state.counters["natif_x"] = mediane(natif) / ref;
  state.counters["pas_natifs"] = static_cast<double>(natifs) / pas;
}

#define VORN_LIGNE(nom, terme, valeur) \
  BENCHMARK_CAPTURE(BM_LorenzFonction, nom, terme, [](const Etat4& s) { return valeur; }) \
      ->Iterations(1)->Unit(benchmark::kMillisecond)
VORN_LIGNE(TH, "+0.001*th(t)", 0.001L * ValeurTh(s[0]));
VORN_LIGNE(SH, "+sh(0.01*x)", ValeurSh(0.01L * s[1]));
VORN_LIGNE(CH, "+ch(0.01*y)", ValeurCh(0.01L * s[2]));
VORN_LIGNE(TG, "+tg(0.01*y)", ValeurTg(0.01L * s[2]));
VORN_LIGNE(ACOS, "+acos(0.01*x)", ValeurACos(0.01L * s[1]));
VORN_LIGNE(ASIN, "+asin(0.01*z)", ValeurASin(0.01L * s[3]));
VORN_LIGNE(ATH, "+ath(0.01*x)", ValeurATh(0.01L * s[1]));
VORN_LIGNE(ACH, "+ach(1+0.01*z)", ValeurACh(1 + 0.01L * s[3]));
#undef VORN_LIGNE

}  // namespace
}  // namespace vorn::banc
