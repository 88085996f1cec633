// vorn1: a batch run of a 10 x 10 network of the Lorenz system (10 values of
// sigma x 10 initial conditions, Gill's method, h = 0.001, 10^5 steps each),
// its 100 trajectories in the program itself (--jobs=1) against 2, 4 and 8
// worker processes; then the same with 1 step a trajectory, the cost of
// starting the program and its workers. Arguments: jobs, steps. Wall-clock
// time; the counter "acceleration" is the time of --jobs=1 (measured first)
// over this one, "coeurs" the processors online.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

#include "pas_commun.h"

#include "errors/erreurs.h"
#include "formula/formule.h"
#include "problem/fichier_probleme.h"
#include "problem/probleme.h"

namespace vorn::banc {
namespace {

namespace fs = std::filesystem;

// The problem file, in a directory of its own removed at the end.
struct Fichier {
  fs::path repertoire = fs::temp_directory_path() / ("vorn_bench_lot_" + std::to_string(::getpid()));
  std::string chemin;

  Fichier() {
    demarre_unites_probleme();
    Probleme& p = LeProbleme;
    p.TexteEquation = {"", "m*(y-x)", "x*(28-z)-y", "x*y-8/3*z"};
    p.Methode = MethodeRungeKutta;
    p.Pas = 0.001L;
    p.ReseauPas[1] = p.Pas;
    p.TempsFinal = 1e99L;  // bounded by --steps
    p.NbParametres = 10;
    p.NbConditions = 10;
    for (int j = 1; j <= 10; ++j) {
      p.ReseauParametres[1][j] = 9.5L + 0.1L * j;
      p.ReseauConditions[0][j] = 0;
      p.ReseauConditions[1][j] = 1 + 0.01L * j;
      p.ReseauConditions[2][j] = 1;
      p.ReseauConditions[3][j] = 1;
    }
    fs::create_directories(repertoire);
    chemin = (repertoire / "lorenz.pb1").string();
    const OctetsProbleme octets = EncodeProbleme(p);
    std::ofstream(chemin, std::ios::binary)
        .write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
  }
  ~Fichier() {
    std::error_code ec;
    fs::remove_all(repertoire, ec);
  }
};

void BM_LotLorenzReseau10x10(benchmark::State& state) {
  static const Fichier fichier;
  static std::map<std::int64_t, double> secondes_un;  // by steps
  const std::string commande = std::string(VORN1_PATH) + " --batch=" + fichier.chemin + " --steps=" +
                               std::to_string(state.range(1)) + " --jobs=" + std::to_string(state.range(0)) +
                               " > /dev/null";
  double total = 0;
  for (auto _ : state) {
    const auto debut = std::chrono::steady_clock::now();
    if (std::system(commande.c_str()) != 0) {
      state.SkipWithError("the batch run failed");
      return;
    }
    const std::chrono::duration<double> duree = std::chrono::steady_clock::now() - debut;
    total += duree.count();
    state.SetIterationTime(duree.count());
  }
  const double moyenne = total / static_cast<double>(state.iterations());
  if (state.range(0) == 1) secondes_un[state.range(1)] = moyenne;
  if (secondes_un[state.range(1)] > 0) state.counters["acceleration"] = secondes_un[state.range(1)] / moyenne;
  state.counters["coeurs"] = static_cast<double>(::sysconf(_SC_NPROCESSORS_ONLN));
}

BENCHMARK(BM_LotLorenzReseau10x10)
    ->ArgsProduct({{1, 2, 4, 8}, {100000, 1}})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn::banc
