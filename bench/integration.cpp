// vorn2's integration rows: the pendulum -SIN(x), Kepler typed with ^ and the
// built-in field of 1, 5 and 15 sources against their native loops.
#include "integration_commun.h"

namespace vorn::banc {
namespace {

constexpr ld h = 0.001L;
using Etat7 = std::array<ld, 7>;  // t, u, v, w, x, y, z

// The second-order motion is split in two: k[4] to k[6] copy the velocities s[1] to s[3], and the
// typed formulas give only k[1] to k[3].
const auto pendule = [](const Etat7& s, Etat7& k) {
  k[0] = 1;
  k[1] = -std::sin(s[4]);
  k[2] = 0;
  k[3] = 0;
  k[4] = s[1];
  k[5] = s[2];
  k[6] = s[3];
};

// The same operations as the typed formulas: (x^2+y^2)^1.5 as ^ computes it,
// exp(1.5 ln(x^2+y^2)), once in each.
const auto kepler_puissance = [](const Etat7& s, Etat7& k) {
  k[0] = 1;
  // The typed m has no counterpart here because pose_probleme sets that parameter to 1. At the
  // start x = 1 and y = 0, so the logarithm is 0, the exponential 1 and k[1] is -1.
  k[1] = -s[4] / std::exp(1.5L * std::log(s[4] * s[4] + s[5] * s[5]));
  k[2] = -s[5] / std::exp(1.5L * std::log(s[4] * s[4] + s[5] * s[5]));
  k[3] = 0;
  k[4] = s[1];
  k[5] = s[2];
  k[6] = s[3];
};

void BM_Pendule(benchmark::State& state) {
  gill_contre<7>(state, {"-sin(x)", "0", "0"}, {0, 0, 0, 0, 1, 0, 0}, h, 50000, 1.1, pendule);
}

void BM_KeplerPuissance(benchmark::State& state) {
  gill_contre<7>(state, {"-m*x/(x^2+y^2)^1.5", "-m*y/(x^2+y^2)^1.5", "0"}, {0, 0, 1, 0, 1, 0, 0}, h, 20000, 1.5,
              kepler_puissance);
}

// Sources on a ring of radius 3 in the plane z = 0.1, value 0.2.
struct Anneau {
  // Indices run from 1 to m, as in LeProbleme's source arrays, and slot 0 stays unused, so 16
  // slots hold at most 15 sources.
  int m = 0;
  std::array<ld, 16> v{}, x{}, y{}, z{};
  void operator()(const Etat7& s, Etat7& k) const {
    std::array<ld, 16> d3{};
    for (int i = 1; i <= m; ++i) {
      const ld dx = s[4] - x[i], dy = s[5] - y[i], dz = s[6] - z[i];
      ld r2 = dx * dx + dy * dy + dz * dz;
      // On top of a source dx, dy and dz are all 0; a divisor of 1 makes its contribution 0
      // instead of 0/0.
      if (r2 == 0) r2 = 1;
      d3[i] = r2 * std::sqrt(r2);
    }
    ld fx = 0, fy = 0, fz = 0;
    for (int i = 1; i <= m; ++i) fx = fx - (s[4] - x[i]) * v[i] / d3[i];
    for (int i = 1; i <= m; ++i) fy = fy - (s[5] - y[i]) * v[i] / d3[i];
    for (int i = 1; i <= m; ++i) fz = fz - (s[6] - z[i]) * v[i] / d3[i];
    k = {1, fx, fy, fz, s[1], s[2], s[3]};
  }
};

void BM_Champ(benchmark::State& state) {
  Anneau a;
  a.m = static_cast<int>(state.range(0));
  for (int i = 1; i <= a.m; ++i) {
    // With m = 5 the sources stand 72 degrees apart, the last at 360.
    const ld angle = 2 * 3.14159265358979323846L * i / a.m;
    a.v[static_cast<std::size_t>(i)] = 0.2L;
    a.x[static_cast<std::size_t>(i)] = 3 * std::cos(angle);
    a.y[static_cast<std::size_t>(i)] = 3 * std::sin(angle);
    a.z[static_cast<std::size_t>(i)] = 0.1L;
  }
  pose_probleme({"0", "0", "0"}, MethodeRungeKutta, h, {0, 0, 1, 0, 1, 0, 0});
  LeProbleme.NbMasses = static_cast<Integer16>(a.m);
  for (int i = 1; i <= a.m; ++i) {
    LeProbleme.ValeurMasse[i] = a.v[static_cast<std::size_t>(i)];
    LeProbleme.AbscisseMasse[i] = a.x[static_cast<std::size_t>(i)];
    LeProbleme.OrdonneeMasse[i] = a.y[static_cast<std::size_t>(i)];
    LeProbleme.CoteMasse[i] = a.z[static_cast<std::size_t>(i)];
  }
  // pose_probleme began a trajectory before the sources were entered, so it is begun again with
  // them in place.
  InitTrajectoire();
  UnPas();
  // The native state starts at the initial conditions, one step behind vorn's; only durations are
  // compared, so the two need not coincide.
  Etat7 y{0, 0, 1, 0, 1, 0, 0};
  Etat7 q{};
  compare(state, a.m > 5 ? 20000 : 50000, 1.0, pas_vorn, [&](long n) {
    gill<7>(y, q, n, h, a);
    benchmark::DoNotOptimize(y);
  });
}

}  // namespace

BENCHMARK(BM_Pendule)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeplerPuissance)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Champ)->Arg(1)->Arg(5)->Arg(15)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace vorn::banc
