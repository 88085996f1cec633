// World drawing: a run draws one short segment (or one point) per step, so the
// cost of Trace and Point, clipping included, bounds the drawing speed.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bgi/bgi.h"
#include "errors/erreurs.h"
#include "graphics/graphique.h"
#include "graphics/monde.h"
#include "platform/plateforme.h"

namespace {

void demarre() {
  vorn::InitPlateforme();
  vorn::InitErreurs();
  vorn::bgi::InitBgi();
  vorn::bgi::PoseCarteDetectee(vorn::bgi::PiloteEGA, 1);
  vorn::InitCoucheGraphique();
  vorn::InitGraphique();
  vorn::Fenetre(-2, 2, -2, 2);
}

// Steps along a circle that stays on the screen.
void TraceSurEcran(benchmark::State& state) {
  demarre();
  long double t = 0;
  vorn::Deplace(1, 0);
  for (auto _ : state) {
    t += 0.01L;
    vorn::Trace(std::cos(t), std::sin(t));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TraceSurEcran);

// Steps along a circle that goes far off the screen and back: every segment
// with an end outside the clipping box is clipped by bisection.
void TraceDecoupe(benchmark::State& state) {
  demarre();
  long double t = 0;
  vorn::Deplace(40, 0);
  for (auto _ : state) {
    t += 0.05L;
    vorn::Trace(40 * std::cos(t), 40 * std::sin(t) * std::sin(t / 7));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TraceDecoupe);

void PointSurEcran(benchmark::State& state) {
  demarre();
  long double t = 0;
  for (auto _ : state) {
    t += 0.01L;
    vorn::Point(std::cos(t), std::sin(t));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PointSurEcran);

}  // namespace
