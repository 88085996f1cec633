// Speed of the graphics library's primitives, in pixels a second
// (items_per_second), on the 640 x 480 sixteen-colour screen.
#include "bgi/bgi.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using namespace vorn::bgi;

void ouvre() {
  InitBgi();
  int pilote = PiloteVGA, mode = 2;
  InitialiseGraphique(pilote, mode, "");
}

// The fixed seed gives both writing modes the same 1024 lines, since braces evaluate the four rand
// calls from left to right. Ends fall in -80..719 by -60..539, so some lines leave the screen and
// clipping is part of the time.
void Lignes(benchmark::State& etat) {
  ouvre();
  PoseModeEcriture(static_cast<int>(etat.range(0)));
  std::vector<std::array<int, 4>> lignes;
  std::srand(1);
  long pixels = 0;
  for (int i = 0; i < 1024; ++i) {
    std::array<int, 4> l = {std::rand() % 800 - 80, std::rand() % 600 - 60, std::rand() % 800 - 80, std::rand() % 600 - 60};
    lignes.push_back(l);
    // Counts one pixel per step along the longer axis, both ends included, before clipping: a line
    // from (0, 0) to (10, 3) adds 11.
    pixels += std::max(std::abs(l[2] - l[0]), std::abs(l[3] - l[1])) + 1;
  }
  for (auto _ : etat) {
    for (const auto& l : lignes) Ligne(l[0], l[1], l[2], l[3]);
    benchmark::ClobberMemory();
  }
  etat.SetItemsProcessed(static_cast<std::int64_t>(etat.iterations()) * pixels);
}
BENCHMARK(Lignes)->Arg(Copie)->Arg(OuExclusif);

void Barres(benchmark::State& etat) {
  ouvre();
  PoseStyleRemplissage(static_cast<int>(etat.range(0)), 9);
  for (auto _ : etat) {
    // Both corners are counted as part of the bar: 619 - 20 + 1 = 600 columns and 459 - 20 + 1 =
    // 440 rows.
    Barre(20, 20, 619, 459);
    benchmark::ClobberMemory();
  }
  etat.SetItemsProcessed(static_cast<std::int64_t>(etat.iterations()) * 600 * 440);
}
BENCHMARK(Barres)->Arg(RemplissagePlein)->Arg(RemplissagePointsSerres);

void PoseImages(benchmark::State& etat) {
  ouvre();
  for (int y = 0; y <= MaxY(); ++y) {
    for (int x = 0; x <= MaxX(); ++x) PosePixel(x, y, x ^ y);
  }
  // The buffer is sized for the very rectangle that LisImage reads, so the two calls must keep the
  // same corners. The strip is 160 columns wide and goes back at x = 160, beside its source.
  std::vector<std::uint8_t> bande(TailleImage(0, 0, 159, 479));
  LisImage(0, 0, 159, 479, bande);
  const int mode = static_cast<int>(etat.range(0));
  for (auto _ : etat) {
    PoseImage(160, 0, bande, mode);
    benchmark::ClobberMemory();
  }
  etat.SetItemsProcessed(static_cast<std::int64_t>(etat.iterations()) * 160 * 480);
}
BENCHMARK(PoseImages)->Arg(Copie)->Arg(OuExclusif);

void LisImages(benchmark::State& etat) {
  ouvre();
  std::vector<std::uint8_t> bande(TailleImage(0, 0, 159, 479));
  for (auto _ : etat) {
    LisImage(0, 0, 159, 479, bande);
    benchmark::ClobberMemory();
  }
  etat.SetItemsProcessed(static_cast<std::int64_t>(etat.iterations()) * 160 * 480);
}
BENCHMARK(LisImages);

void RemplissageEcran(benchmark::State& etat) {
  ouvre();
  PoseStyleRemplissage(RemplissagePlein, 3);
  for (auto _ : etat) {
    Remplissage(320, 240, 15);
    benchmark::ClobberMemory();
  }
  etat.SetItemsProcessed(static_cast<std::int64_t>(etat.iterations()) * 640 * 480);
}
BENCHMARK(RemplissageEcran);

void Textes(benchmark::State& etat) {
  ouvre();
  PoseStyleTexte(static_cast<int>(etat.range(0)), TexteHorizontal, static_cast<int>(etat.range(1)));
  // The items here are characters, not pixels. Each hexadecimal escape is one byte, so the line
  // counts 38 + 3 = 41.
  const std::string ligne = "Appuyer sur une touche pour continuer \x82\x8A\x85";
  for (auto _ : etat) {
    EcritTexteEn(10, 100, ligne);
    benchmark::ClobberMemory();
  }
  etat.SetItemsProcessed(static_cast<std::int64_t>(etat.iterations()) * static_cast<std::int64_t>(ligne.size()));
}
BENCHMARK(Textes)->Args({FonteDefaut, 1})->Args({FonteSansSerif, 3});

}  // namespace
