// World drawing: a run draws one short segment (or one point) per step, so the
// cost of Trace and Point, clipping included, bounds the drawing speed. The
// points are computed beforehand so that only the drawing is measured.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "bgi/bgi.h"
#include "errors/erreurs.h"
#include "graphics/graphique.h"
#include "graphics/monde.h"
#include "platform/plateforme.h"

namespace {

constexpr std::size_t nombre_points = 4096;
using Points = std::array<vorn::PointMonde, nombre_points>;

void demarre() {
  vorn::InitPlateforme();
  vorn::InitErreurs();
  vorn::bgi::InitBgi();
  vorn::bgi::PoseCarteDetectee(vorn::bgi::PiloteEGA, 1);
  vorn::InitCoucheGraphique();
  vorn::InitGraphique();
  vorn::Fenetre(-2, 2, -2, 2);
}

// A closed curve of radius `rayon`, flattened vertically by `aplati`.
Points courbe(long double rayon, long double aplati) {
  Points p;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const long double t = 6.283185307179586L * static_cast<long double>(i) / nombre_points;
    p[i] = {rayon * std::cos(t), aplati * rayon * std::sin(t) * std::sin(3 * t)};
  }
  return p;
}

void trace(benchmark::State& state, const Points& p) {
  demarre();
  vorn::Deplace(p[0].x, p[0].y);
  std::size_t i = 0;
  for (auto _ : state) {
    i = (i + 1) % nombre_points;
    vorn::Trace(p[i].x, p[i].y);
  }
  state.SetItemsProcessed(state.iterations());
}

// Short segments on the screen: the common case of a run.
void TraceSurEcran(benchmark::State& state) { trace(state, courbe(1.5L, 1)); }
BENCHMARK(TraceSurEcran);

// A curve that goes far beyond the clipping box and back: most segments lie
// beyond one side and are dropped at once, those crossing the box's border
// are clipped by bisection.
void TraceDecoupe(benchmark::State& state) { trace(state, courbe(100, 1)); }
BENCHMARK(TraceDecoupe);

void PointSurEcran(benchmark::State& state) {
  demarre();
  const Points p = courbe(1.5L, 1);
  std::size_t i = 0;
  for (auto _ : state) {
    i = (i + 1) % nombre_points;
    vorn::Point(p[i].x, p[i].y);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PointSurEcran);

}  // namespace
