// The integration rows: a step of vorn on a typed system against a
// hand-written long double loop of the same equations (Gill's step with the
// same accumulator order as vorn's, or the predictor-corrector's), both timed
// in the same run, alternately, five times each: the medians, and the median
// of the five ratios against the target ratio. Run pinned to one core
// (./dev bench does).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <vector>

#include "errors/erreurs.h"
#include "formula/formule.h"
#include "problem/probleme.h"
#include "simulation/champs.h"
#include "simulation/integrateurs.h"
#include "pas_commun.h"

namespace vorn::banc {

inline void unites_probleme() {
  demarre_unites_probleme();
  InitCoefficientsGill();
}

// A typed problem, ready to step (the predictor-corrector past its start).
inline void pose_probleme(const std::array<const char*, 3>& equations, Integer16 methode, ld h,
                          const Vecteur& depart, Integer16 passes = 2) {
  unites_probleme();
  for (int i = 1; i <= 3; ++i) {
    LeProbleme.TexteEquation[i] = equations[static_cast<std::size_t>(i - 1)];
    Definis_Fonction(VariablesFormules, equations[static_cast<std::size_t>(i - 1)], LeProbleme.FormuleEquation[i]);
  }
  LeProbleme.Parametres[1] = 1;
  LeProbleme.Methode = methode;
  LeProbleme.NbIterations = passes;
  LeProbleme.Pas = h;
  LeProbleme.ConditionsInitiales = depart;
  InitTrajectoire();
  UnPas();
}

// Gill's step as vorn computes it: pas_commun.h's plain loop.
template <int n, class F>
void gill(std::array<ld, n>& y, std::array<ld, n>& q, long pas, ld h, F f) {
  gill_natif<n>(y, q, pas, h, f);
}

// The predictor-corrector's regular step as vorn computes it: Adams-Bashforth,
// the modifier 251/270, `passes` Adams-Moulton passes, the right-hand side at
// the new point. d: the right-hand sides at the last four points, oldest first.
template <int n, class F>
[[gnu::noinline]] void abm4(std::array<ld, n>& y, std::array<std::array<ld, 4>, n>& d, std::array<ld, n>& precedente,
                            long pas, ld h, int passes, F f) {
  const ld h24 = h / 24;
  const ld mod = 251.0L / 270.0L;
  for (long i = 0; i < pas; ++i) {
    std::array<ld, n> p;
    p[0] = y[0] + h;
    for (int c = 1; c < n; ++c) {
      const ld brute = y[c] + h24 * (55 * d[c][3] - 59 * d[c][2] + 37 * d[c][1] - 9 * d[c][0]);
      p[c] = brute + mod * (y[c] - precedente[c]);
      precedente[c] = brute;
    }
    std::array<ld, n> k;
    for (int passe = 0; passe < passes; ++passe) {
      f(p, k);
      for (int c = 1; c < n; ++c) p[c] = y[c] + h24 * (9 * k[c] + 19 * d[c][3] - 5 * d[c][2] + d[c][1]);
    }
    y = p;
    f(p, k);
    for (int c = 0; c < n; ++c) {
      d[c][0] = d[c][1];
      d[c][1] = d[c][2];
      d[c][2] = d[c][3];
      d[c][3] = k[c];
    }
  }
}

template <class F>
double ns_par_pas(long pas, F f) {
  const auto debut = std::chrono::steady_clock::now();
  f(pas);
  const auto fin = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(fin - debut).count() / static_cast<double>(pas);
}

inline double mediane(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// vorn(pas) and natif(pas) each make `pas` steps from where they are.
template <class Vorn, class Natif>
void compare(benchmark::State& state, long pas, double cible, Vorn vorn, Natif natif) {
  std::vector<double> tv, tn, r;
  for (auto _ : state) {
    for (int k = 0; k < 5; ++k) {
      tn.push_back(ns_par_pas(pas, natif));
      tv.push_back(ns_par_pas(pas, vorn));
      r.push_back(tv.back() / tn.back());
    }
  }
  state.counters["vorn_ns"] = mediane(tv);
  state.counters["natif_ns"] = mediane(tn);
  state.counters["rapport"] = mediane(r);
  state.counters["cible"] = cible;
  state.counters["natifs"] = static_cast<double>(LesIntegrateurs.NbPasNatifs);
}

inline void pas_vorn(long pas) {
  for (long i = 0; i < pas; ++i) UnPas();
  benchmark::DoNotOptimize(Etat);
}

// Gill's method on the typed equations against the same system in plain
// code f, both from depart (t first).
template <int n, class F>
void gill_contre(benchmark::State& state, std::array<const char*, 3> equations, const std::array<ld, n>& depart,
                 ld h, long pas, double cible, F f) {
  Vecteur conditions{};
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) conditions[i] = depart[i];
  pose_probleme(equations, MethodeRungeKutta, h, conditions);
  std::array<ld, n> y = depart;
  std::array<ld, n> q{};
  compare(state, pas, cible, pas_vorn, [&](long k) {
    gill<n>(y, q, k, h, f);
    benchmark::DoNotOptimize(y);
  });
}

}  // namespace vorn::banc
