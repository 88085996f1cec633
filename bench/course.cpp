// vorn2: a headless run of a one-mass Kepler orbit (circular, radius 1,
// x against y, continuous line, h = 0.001, 2,000,000 steps), against the
// bare steps. Argument: the method (1 predictor-corrector, 2 Runge-Kutta).
#include "course_commun.h"

namespace vorn::banc {
namespace {

const ProblemeCourse kepler{{"-m*x/(x^2+y^2)^1.5", "-m*y/(x^2+y^2)^1.5", "0"},
                            {0, 0, 1, 0, 1, 0, 0},  // t, u, v, w, x, y, z
                            {0, 1, 0, 0, 0},
                            "x",
                            "y",
                            -1.5L,
                            1.5L,
                            -1.5L,
                            1.5L};

void BM_CourseKepler(benchmark::State& state) { course_complete(state, kepler); }
void BM_IntegrationKepler(benchmark::State& state) { integration_seule(state, kepler); }

BENCHMARK(BM_CourseKepler)->Arg(MethodeRungeKutta)->Arg(MethodePredicteurCorrecteur)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegrationKepler)->Arg(MethodeRungeKutta)->Arg(MethodePredicteurCorrecteur)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn::banc
