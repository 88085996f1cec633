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
#include "unites_probleme.h"

namespace vorn::banc {

using ld = long double;
constexpr ld pas_lorenz = 0.001L;

// Gill's step on a system of n components (t first), written out plainly with
// the state and the accumulators in locals, the same formulas as vorn's step:
// `pas` steps in one call, the state escaping only at the end, so that the
// compiler keeps what it can in registers. This is the fastest plain code of
// the step, built like any Release object (-O3).
template <int n, class SecondMembre>
[[gnu::noinline]] void gill_natif(std::array<ld, n>& etat, std::array<ld, n>& accumulateurs, long pas, ld h,
                                  SecondMembre f) {
  const ld r = 1 / std::sqrt(2.0L);
  const ld a[5] = {0, 0.5L, 1 - r, 1 + r, 1.0L / 6};
  const ld b[5] = {0, 2, 1, 1, 2};
  const ld c[5] = {0, 0.5L, 1 - r, 1 + r, 0.5L};
  std::array<ld, n> y = etat;
  std::array<ld, n> q = accumulateurs;
  for (long i = 0; i < pas; ++i) {
    for (int j = 1; j <= 4; ++j) {
      std::array<ld, n> k;
      f(y, k);
      for (int m = 0; m < n; ++m) {
        const ld ecart = k[m] - b[j] * q[m];
        q[m] = q[m] + 3 * a[j] * ecart - c[j] * k[m];
        y[m] = y[m] + h * a[j] * ecart;
      }
    }
  }
  etat = y;
  accumulateurs = q;
}

struct Lorenz {
  void operator()(const std::array<ld, 4>& s, std::array<ld, 4>& k) const {
    k[0] = 1;
    k[1] = 10 * (s[2] - s[1]);
    k[2] = s[1] * (28 - s[3]) - s[2];
    k[3] = s[1] * s[2] - 8.0L / 3 * s[3];
  }
};

// Nanoseconds per step of a native Gill run of `pas` steps, best of several.
template <int n, class SecondMembre>
double ns_natif(std::array<ld, n> depart, ld h, SecondMembre f) {
  double meilleur = 1e30;
  for (int essai = 0; essai < 7; ++essai) {
    std::array<ld, n> y = depart;
    std::array<ld, n> q{};
    constexpr long pas = 200000;
    const auto debut = std::chrono::steady_clock::now();
    gill_natif<n>(y, q, pas, h, f);
    const auto fin = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(y);
    const double t = std::chrono::duration<double, std::nano>(fin - debut).count() / pas;
    if (t < meilleur) meilleur = t;
  }
  return meilleur;
}

// Nanoseconds per native Lorenz Gill step, measured once per run.
inline double reference_ns() {
  static const double ns = ns_natif<4>({0, 1, 1, 1}, pas_lorenz, Lorenz{});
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

// A native run of 1000 steps per iteration; ns_par_pas is the time per step.
template <int n, class SecondMembre>
void mesure_natif(benchmark::State& state, std::array<ld, n> depart, ld h, SecondMembre f) {
  const double reference = reference_ns();
  std::array<ld, n> y = depart;
  std::array<ld, n> q{};
  constexpr long pas = 1000;
  const auto debut = std::chrono::steady_clock::now();
  for (auto _ : state) {
    gill_natif<n>(y, q, pas, h, f);
    benchmark::DoNotOptimize(y);
  }
  const auto fin = std::chrono::steady_clock::now();
  const double ns = std::chrono::duration<double, std::nano>(fin - debut).count() /
                    (static_cast<double>(state.iterations()) * pas);
  state.counters["ns_par_pas"] = ns;
  state.counters["ref_ns"] = reference;
  state.counters["rapport"] = ns / reference;
}

inline void BM_ReferenceNativeLorenzGill(benchmark::State& state) {
  mesure_natif<4>(state, {0, 1, 1, 1}, pas_lorenz, Lorenz{});
}

}  // namespace vorn::banc
