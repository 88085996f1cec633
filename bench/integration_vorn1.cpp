// vorn1's integration rows: Lorenz (Gill, predictor-corrector), Van der Pol,
// Lorenz + SIN(t) and Lorenz + EXP(-t) against their native loops.
#include "integration_commun.h"

namespace vorn::banc {
namespace {

constexpr ld h = 0.001L;
using Etat4 = std::array<ld, 4>;

const auto lorenz = [](const Etat4& s, Etat4& k) {
  k[0] = 1;
  k[1] = 10 * (s[2] - s[1]);
  k[2] = s[1] * (28 - s[3]) - s[2];
  k[3] = s[1] * s[2] - 8.0L / 3 * s[3];
};
// lorenz must run first: it fills k[3], to which the sine of s[0], the time, is then added.
const auto lorenz_sin = [](const Etat4& s, Etat4& k) {
  lorenz(s, k);
  k[3] = k[3] + std::sin(s[0]);
};
const auto lorenz_exp = [](const Etat4& s, Etat4& k) {
  lorenz(s, k);
  k[3] = k[3] + std::exp(-s[0]);
};
const auto van_der_pol = [](const Etat4& s, Etat4& k) {
  k[0] = 1;
  k[1] = s[2];
  k[2] = (1 - s[1] * s[1]) * s[2] - s[1];
  k[3] = 0;
};

void BM_LorenzGill(benchmark::State& state) {
  gill_contre<4>(state, {"10*(y-x)", "x*(28-z)-y", "x*y-8/3*z"}, {0, 1, 1, 1}, h, 200000, 1.2, lorenz);
}

void BM_LorenzPredicteurCorrecteur(benchmark::State& state) {
  // pose_probleme takes one step after InitTrajectoire, so the state and derivative history copied
  // below come from a predictor-corrector already past its start.
  pose_probleme({"10*(y-x)", "x*(28-z)-y", "x*y-8/3*z"}, MethodePredicteurCorrecteur, h, {0, 1, 1, 1}, 2);
  // The native method from the same history.
  Etat4 y;
  std::array<std::array<ld, 4>, 4> d;
  Etat4 precedente{};
  for (int c = 0; c < 4; ++c) {
    y[static_cast<std::size_t>(c)] = Etat[c];
    for (int j = 0; j < 4; ++j) d[static_cast<std::size_t>(c)][static_cast<std::size_t>(j)] = LesIntegrateurs.Derivees[c][j];
    // The modifier in abm4 adds 251/270 of y minus the previous prediction. Left at 0, this would
    // add about 0.93 of the whole of y on the first native step instead of a small correction.
    precedente[static_cast<std::size_t>(c)] = LesIntegrateurs.PredictionPrecedente[c];
  }
  compare(state, 200000, 1.0, pas_vorn, [&](long n) {
    // The 2 matches the passes given to pose_probleme and means three calls of lorenz a step: one
    // in each pass and one at the new point.
    abm4<4>(y, d, precedente, n, h, 2, lorenz);
    benchmark::DoNotOptimize(y);
  });
}

void BM_VanDerPol(benchmark::State& state) {
  gill_contre<4>(state, {"y", "(1-x^2)*y-x", "0"}, {0, 2, 0, 0}, h, 200000, 1.3, van_der_pol);
}

void BM_LorenzSinT(benchmark::State& state) {
  gill_contre<4>(state, {"10*(y-x)", "x*(28-z)-y", "x*y-8/3*z+sin(t)"}, {0, 1, 1, 1}, h, 50000, 1.1, lorenz_sin);
}

// Time runs on through the five rounds of 50000 steps, 50 units each, so the exponential falls
// from 1 at t = 0 to about 1e-109 near t = 250.
void BM_LorenzExpMoinsT(benchmark::State& state) {
  gill_contre<4>(state, {"10*(y-x)", "x*(28-z)-y", "x*y-8/3*z+exp(-t)"}, {0, 1, 1, 1}, h, 50000, 1.1, lorenz_exp);
}

}  // namespace

BENCHMARK(BM_LorenzGill)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LorenzPredicteurCorrecteur)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VanDerPol)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LorenzSinT)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LorenzExpMoinsT)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace vorn::banc
