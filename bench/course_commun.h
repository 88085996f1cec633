// Shared part of the run benchmarks: a whole headless run through LanceCalcul
// (frame, one point drawn and one key test per step, the analysis menu left
// with Esc at the end) against the bare integration loop of the same problem,
// both in steps per second.
#pragma once

#include <benchmark/benchmark.h>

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

}  // namespace vorn::banc
