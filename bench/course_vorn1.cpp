// vorn1: a headless run of the Lorenz system in the plane view (x against z,
// continuous line, h = 0.001, 2,000,000 steps), against the bare steps, and
// the drawing's cost per step (the two timed alternately).
// Argument: the method (1 predictor-corrector, 2 Runge-Kutta).
#include "course_commun.h"

namespace vorn::banc {
namespace {

const ProblemeCourse lorenz{{"10*(y-x)", "x*(28-z)-y", "x*y-8/3*z"},
                            {0, 1, 1, 1},
                            {},
                            "x",
                            "z",
                            -25,
                            25,
                            0,
                            55};

void BM_CourseLorenz(benchmark::State& state) { course_complete(state, lorenz); }
void BM_IntegrationLorenz(benchmark::State& state) { integration_seule(state, lorenz); }
void BM_DessinLorenz(benchmark::State& state) { dessin_par_pas(state, lorenz); }

BENCHMARK(BM_CourseLorenz)->Arg(MethodeRungeKutta)->Arg(MethodePredicteurCorrecteur)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegrationLorenz)->Arg(MethodeRungeKutta)->Arg(MethodePredicteurCorrecteur)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DessinLorenz)->Arg(MethodeRungeKutta)->Arg(MethodePredicteurCorrecteur)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn::banc
