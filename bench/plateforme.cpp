// Cost of the key test that computation loops make once per step: headless,
// and with a window-like backend whose clock is the real one (the window
// backend reads the same clock; pumping happens only every few ms).
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/plateforme.h"

namespace {

class HorlogeReelle final : public vorn::Plateforme {
 public:
  bool EcranDisponible() override { return true; }
  bool OuvreEcran(int, int) override { return true; }
  void FermeEcran() override {}
  void Presente(const vorn::VueEcran&, const vorn::CurseurSouris&) override {}
  void Pompe(std::vector<vorn::EvenementHote>&) override {}
  void AttendsHote(int) override {}
  void Dors(int) override {}
  std::int64_t Millisecondes() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut_).count();
  }
  bool EntreeReelle() override { return true; }
  void Arrete() override {}

 private:
  std::chrono::steady_clock::time_point debut_ = std::chrono::steady_clock::now();
};

void ToucheEnAttenteHeadless(benchmark::State& state) {
  vorn::InitPlateforme();
  for (auto _ : state) benchmark::DoNotOptimize(vorn::ToucheEnAttente());
}
BENCHMARK(ToucheEnAttenteHeadless);

void ToucheEnAttenteFenetre(benchmark::State& state) {
  vorn::InitPlateforme();
  vorn::InstallePlateforme(std::make_unique<HorlogeReelle>());
  for (auto _ : state) benchmark::DoNotOptimize(vorn::ToucheEnAttente());
  vorn::InitPlateforme();
}
BENCHMARK(ToucheEnAttenteFenetre);

}  // namespace
