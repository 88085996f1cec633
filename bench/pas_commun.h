// Shared part of the step benchmarks: the hand-written native reference (the
// Lorenz system in plain long-double code, Gill's form of RK4 with its
// accumulators, the same step), its time per step measured once per run, and
// the counter that shows every figure as a ratio to it.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>

#include "errors/erreurs.h"
#include "formula/formule.h"
#include "problem/probleme.h"
#include "simulation/champs.h"
#include "simulation/integrateurs.h"

namespace vorn::banc {

using ld = long double;
constexpr ld pas_lorenz = 0.001L;

// The units a problem needs, in start-up order, and a fresh problem.
inline void demarre_unites_probleme() {
  InitErreurs();
  InitFormules();
  LeProbleme = Probleme{};
  InitChamps();
  InitIntegrateurs();
  InitProbleme();
}

// Gill's step on a system of n components (t first), written out plainly.
template <int n, class SecondMembre>
struct GillNatif {
  std::array<ld, n> y{};
  std::array<ld, n> q{};
  std::array<ld, 5> a{}, b{}, c{};
  SecondMembre f;
  GillNatif() {
    const ld r = 1 / std::sqrt(2.0L);
    a = {0, 0.5L, 1 - r, 1 + r, 1.0L / 6};
    b = {0, 2, 1, 1, 2};
    c = {0, 0.5L, 1 - r, 1 + r, 0.5L};
  }
  void pas(ld h) {
    std::array<ld, n> k;
    for (int j = 1; j <= 4; ++j) {
      f(y, k);
      for (int i = 0; i < n; ++i) {
        const ld ecart = k[i] - b[j] * q[i];
        y[i] = y[i] + h * a[j] * ecart;
        q[i] = q[i] + 3 * a[j] * ecart - c[j] * k[i];
      }
    }
  }
};

struct Lorenz {
  void operator()(const std::array<ld, 4>& s, std::array<ld, 4>& k) const {
    k[0] = 1;
    k[1] = 10 * (s[2] - s[1]);
    k[2] = s[1] * (28 - s[3]) - s[2];
    k[3] = s[1] * s[2] - 8.0L / 3 * s[3];
  }
};

inline GillNatif<4, Lorenz> lorenz_natif() {
  GillNatif<4, Lorenz> g;
  g.y = {0, 1, 1, 1};
  return g;
}

// Nanoseconds per native Lorenz Gill step, best of several timed runs.
inline double reference_ns() {
  static const double ns = [] {
    double meilleur = 1e30;
    for (int essai = 0; essai < 7; ++essai) {
      auto g = lorenz_natif();
      constexpr int n = 200000;
      const auto debut = std::chrono::steady_clock::now();
      for (int i = 0; i < n; ++i) {
        g.pas(pas_lorenz);
        benchmark::DoNotOptimize(g.y);
      }
      const auto fin = std::chrono::steady_clock::now();
      const double t = std::chrono::duration<double, std::nano>(fin - debut).count() / n;
      if (t < meilleur) meilleur = t;
    }
    return meilleur;
  }();
  return ns;
}

// Runs pas once per iteration and shows, besides the time, the time per
// iteration divided by the native reference step ("rapport") and that step.
template <class Pas>
void mesure(benchmark::State& state, Pas pas) {
  const double reference = reference_ns();
  const auto debut = std::chrono::steady_clock::now();
  for (auto _ : state) pas();
  const auto fin = std::chrono::steady_clock::now();
  const double ns = std::chrono::duration<double, std::nano>(fin - debut).count() /
                    static_cast<double>(state.iterations());
  state.counters["ref_ns"] = reference;
  state.counters["rapport"] = ns / reference;
}

inline void BM_ReferenceNativeLorenzGill(benchmark::State& state) {
  auto g = lorenz_natif();
  mesure(state, [&g] {
    g.pas(pas_lorenz);
    benchmark::DoNotOptimize(g.y);
  });
}

}  // namespace vorn::banc
