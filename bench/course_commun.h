// Shared part of the run benchmarks: a whole headless run through LanceCalcul
// (frame, one point drawn and one key test per step, the analysis menu left
// with Esc at the end) against the bare integration loop of the same problem,
// both in steps per second.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

#include "pas_commun.h"

#include "errors/erreurs.h"
#include "formula/formule.h"
#include "graphics/graphique.h"
#include "graphics/monde.h"
#include "platform/plateforme.h"
#include "platform/script.h"
#include "problem/probleme.h"
#include "simulation/champs.h"
#include "simulation/course.h"
#include "simulation/integrateurs.h"
#include "run/lancement.h"
#include "ui/fenetres.h"
#include "ui/souris.h"

namespace vorn::banc {

constexpr long double pas_course = 0.001L;
constexpr long double temps_final = 2000;  // 2,000,000 steps of 0.001

struct ProblemeCourse {
  std::vector<const char*> equations;
  Reels<NbComposantes> depart{};
  Reels<NbParametresProbleme + 1> parametres{};
  const char* abscisse = "x";
  const char* ordonnee = "y";
  long double xmin = -10, xmax = 10, ymin = -10, ymax = 10;
};

inline void compile(const char* texte, Formule& f) {
  PoseArretSurErreur(false);
  Definis_Fonction(VariablesFormules, texte, f);
  if (LisErreur() != 0) std::abort();
}

inline void prepare(const ProblemeCourse& pc, Integer16 methode) {
  InitPlateforme();
  InitSouris();
  demarre_unites_probleme();
  InitCourse();
  InitCouleursFenetres();
  Probleme& p = LeProbleme;
  for (int i = 1; i <= 3; ++i) {
    p.TexteEquation[i] = pc.equations[i - 1];
    compile(pc.equations[i - 1], p.FormuleEquation[i]);
  }
  p.TexteAbscisse = pc.abscisse;
  compile(pc.abscisse, p.FormuleAbscisse);
  p.TexteOrdonnee[1] = pc.ordonnee;
  compile(pc.ordonnee, p.FormuleOrdonnee[1]);
  p.NbCourbes = 1;
  p.StyleCourbe[1] = StyleTraitContinu;
  p.Methode = methode;
  p.NbIterations = 2;
  p.Pas = p.ReseauPas[1] = pas_course;
  p.TempsFinal = temps_final;
  p.ConditionsInitiales = pc.depart;
  for (int k = 0; k < NbComposantes; ++k) p.ReseauConditions[k][1] = pc.depart[k];
  p.Parametres = pc.parametres;
  for (int i = 1; i <= NbParametresProbleme; ++i) p.ReseauParametres[i][1] = pc.parametres[i];
  p.Xmin = pc.xmin;
  p.Xmax = pc.xmax;
  p.Ymin = pc.ymin;
  p.Ymax = pc.ymax;
}

// The whole run, as "Lancer trace..." starts it.
inline void course_complete(benchmark::State& state, const ProblemeCourse& pc) {
  const auto methode = static_cast<Integer16>(state.range(0));
  double pas = 0;
  for (auto _ : state) {
    state.PauseTiming();
    prepare(pc, methode);
    ForceGraphique(3, 1);
    std::vector<EvenementScript> fin;
    std::string erreur;
    AnalyseLigneScript("key Esc", 1, fin, erreur);
    PoseScript(fin);
    state.ResumeTiming();
    LanceCalcul();
    pas += static_cast<double>(Etat[0] / pas_course);
  }
  state.counters["pas/s"] = benchmark::Counter(pas, benchmark::Counter::kIsRate);
}

// The same steps without drawing or key tests.
inline void integration_seule(benchmark::State& state, const ProblemeCourse& pc) {
  const auto methode = static_cast<Integer16>(state.range(0));
  double pas = 0;
  for (auto _ : state) {
    state.PauseTiming();
    prepare(pc, methode);
    InitTrajectoire();
    state.ResumeTiming();
    do {
      UnPas();
    } while (!(Etat[0] > LeProbleme.TempsFinal));
    benchmark::DoNotOptimize(Etat);
    pas += static_cast<double>(Etat[0] / pas_course);
  }
  state.counters["pas/s"] = benchmark::Counter(pas, benchmark::Counter::kIsRate);
}

namespace detail_course {

// One run of pc timed alone (its set-up left out), in ns per step: drawn
// (LanceCalcul, as course_complete) or bare (as integration_seule).
inline double ns_par_pas_course(const ProblemeCourse& pc, Integer16 methode, bool dessine) {
  prepare(pc, methode);
  if (dessine) {
    ForceGraphique(3, 1);
    std::vector<EvenementScript> fin;
    std::string erreur;
    AnalyseLigneScript("key Esc", 1, fin, erreur);
    PoseScript(fin);
  } else {
    InitTrajectoire();
  }
  const auto debut = std::chrono::steady_clock::now();
  if (dessine) {
    LanceCalcul();
  } else {
    do {
      UnPas();
    } while (!(Etat[0] > LeProbleme.TempsFinal));
  }
  const auto fin = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(Etat);
  return std::chrono::duration<double, std::nano>(fin - debut).count() / static_cast<double>(Etat[0] / pas_course);
}

inline double mediane(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace detail_course

// What drawing costs per step: the drawn run and the bare steps of the same
// problem, alternately, five times each; the medians and the median of the
// five differences, against the 40 ns a drawn step may cost above its
// integration.
inline void dessin_par_pas(benchmark::State& state, const ProblemeCourse& pc) {
  const auto methode = static_cast<Integer16>(state.range(0));
  std::vector<double> tc, ti, d;
  for (auto _ : state) {
    for (int k = 0; k < 5; ++k) {
      ti.push_back(detail_course::ns_par_pas_course(pc, methode, false));
      tc.push_back(detail_course::ns_par_pas_course(pc, methode, true));
      d.push_back(tc.back() - ti.back());
    }
  }
  state.counters["course_ns"] = detail_course::mediane(tc);
  state.counters["integration_ns"] = detail_course::mediane(ti);
  state.counters["dessin_ns"] = detail_course::mediane(d);
  state.counters["cible_ns"] = 40;
}

}  // namespace vorn::banc
