// Cost of evaluating formulas: ns per evaluation of typical right-hand sides,
// with hand-written long double code of the same formulas as the reference
// (no guards, no binding) and the node-by-node walk of the tree for contrast.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "errors/erreurs.h"
#include "formula/arbre.h"
#include "formula/formule.h"

namespace vorn {
namespace {

// A letter's position here is its index in the array of eleven values: x is 0, t is 6, m is 7.
// Changing the order means changing valeurs and the indices in the native versions too.
constexpr const char* variables = "xyzuvwtmnpq";

struct Jeu {
  std::array<Formule, 3> f;
  // Gives x = 1.25, y = -2.5, z = 20.75, t = 3.5 and m = 4. The native benchmarks repeat these
  // numbers, so both sides must change together to stay comparable.
  std::array<Extended, 11> valeurs = {1.25L, -2.5L, 20.75L, 0, 0, 0, 3.5L, 4, 0, 0, 0};

  explicit Jeu(std::array<const char*, 3> textes) {
    InitErreurs();
    InitFormules();
    for (std::size_t k = 0; k < textes.size(); ++k) {
      // A null text leaves its Formule uncompiled, so a benchmark with fewer than three formulas
      // must evaluate only the entries it filled.
      if (textes[k] != nullptr) Definis_Fonction(variables, textes[k], f[k]);
    }
  }
};

// Makes one Evalue11 call per formula, handing over all eleven values each time. With the values
// of Jeu the results are -37.5, 11.5625 and about -58.458.
void Lorenz(benchmark::State& etat) {
  Jeu jeu({"10*(y-x)", "x*(28-z)-y", "x*y-8/3*z"});
  for (auto _ : etat) {
    // Makes the compiler assume that the values may have changed, so that it cannot compute the
    // results once and reuse them in later iterations.
    benchmark::DoNotOptimize(jeu.valeurs);
    const Extended a = Evalue11(jeu.f[0], jeu.valeurs);
    const Extended b = Evalue11(jeu.f[1], jeu.valeurs);
    const Extended c = Evalue11(jeu.f[2], jeu.valeurs);
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(Lorenz);

// The same three formulas as a right-hand side evaluates them: one call, the
// values read in place and bound once.
void LorenzSysteme(benchmark::State& etat) {
  Jeu jeu({"10*(y-x)", "x*(28-z)-y", "x*y-8/3*z"});
  std::array<const Extended*, 11> adresses{};
  // The addresses point into jeu and are taken once, before the loop, so jeu must stay in place
  // and outlive every call. The same holds for r, which resultats points into.
  for (std::size_t k = 0; k < adresses.size(); ++k) adresses[k] = &jeu.valeurs[k];
  std::array<Extended, 3> r{};
  const std::array<Extended*, 3> resultats{&r[0], &r[1], &r[2]};
  PoseArretSurErreur(false);
  for (auto _ : etat) {
    benchmark::DoNotOptimize(jeu.valeurs);
    EvalueSysteme11(jeu.f, adresses, resultats, ArretProgramme);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(LorenzSysteme);

// The same three formulas compiled once as one program that reads its values
// in place from a frame, as the integrators run them.
void LorenzSystemeEnPlace(benchmark::State& etat) {
  Jeu jeu({"10*(y-x)", "x*(28-z)-y", "x*y-8/3*z"});
  std::array<std::uint8_t, 11> places{};
  // Maps letter k to slot k of the frame, which lets valeurs serve as the frame without being
  // rearranged.
  for (std::size_t k = 0; k < places.size(); ++k) places[k] = static_cast<std::uint8_t>(k);
  const auto systeme = CompileSysteme(jeu.f, places, "Evalue11");
  if (!systeme) std::abort();
  std::array<Extended, 3> r{};
  const std::array<Extended*, 3> resultats{&r[0], &r[1], &r[2]};
  PoseArretSurErreur(false);
  for (auto _ : etat) {
    benchmark::DoNotOptimize(jeu.valeurs);
    ExecuteSysteme(*systeme, jeu.valeurs.data(), resultats, ArretProgramme);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(LorenzSystemeEnPlace);

// The same three formulas as the machine code the integrators make of them:
// the entry test of the bounds, the three values, their stores.
void LorenzSystemeMachine(benchmark::State& etat) {
  Jeu jeu({"10*(y-x)", "x*(28-z)-y", "x*y-8/3*z"});
  std::array<std::uint8_t, 11> places{};
  for (std::size_t k = 0; k < places.size(); ++k) places[k] = static_cast<std::uint8_t>(k);
  const auto systeme = CompileSysteme(jeu.f, places, "Evalue11");
  if (!systeme) std::abort();
  natif::Programme p;
  std::array<natif::Valeur, 11> cadre{};
  for (std::size_t k = 0; k < cadre.size(); ++k) {
    // Loads go through base 0 and the stores below through base 1, matching the order of the first
    // two arguments of execute. Offsets are in bytes: with a 16-byte Extended, z (k = 2) is read
    // at 32.
    cadre[k] = p.charge(0, static_cast<std::int32_t>(k * sizeof(Extended)));
  }
  std::array<natif::Valeur, 3> f{};
  // Must come before the stores, because it fills f with the three values that they write.
  if (!TraduisSysteme(*systeme, p, cadre, f)) std::abort();
  for (std::size_t i = 0; i < 3; ++i) p.range(f[i], 1, static_cast<std::int32_t>(i * sizeof(Extended)));
  const auto code = natif::CodeNatif::Compile(p);
  // A host that yields no machine code is reported as a skipped benchmark, whereas a failed
  // compilation or translation of the formulas aborts the program.
  if (!code) {
    etat.SkipWithError("no machine code on this host");
    return;
  }
  std::array<Extended, 3> r{};
  for (auto _ : etat) {
    benchmark::DoNotOptimize(jeu.valeurs);
    if (!code->execute(jeu.valeurs.data(), r.data(), nullptr)) std::abort();
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(LorenzSystemeMachine);

// The three formulas as long double functions called through pointers.
using FonctionLorenz = Extended (*)(const Extended*);
[[gnu::noinline]] Extended lorenz_f(const Extended* v) { return 10 * (v[1] - v[0]); }
[[gnu::noinline]] Extended lorenz_g(const Extended* v) { return v[0] * (28 - v[2]) - v[1]; }
// The L suffix matters: 8 / 3 in integers would give 2. The quotient is taken first and then
// multiplied by z, as in the typed formula.
[[gnu::noinline]] Extended lorenz_h(const Extended* v) { return v[0] * v[1] - 8.0L / 3 * v[2]; }
void LorenzPointeurs(benchmark::State& etat) {
  std::array<Extended, 11> v = {1.25L, -2.5L, 20.75L, 0, 0, 0, 3.5L, 4, 0, 0, 0};
  std::array<FonctionLorenz, 3> f = {lorenz_f, lorenz_g, lorenz_h};
  // Hides the pointers from the compiler, which together with noinline keeps the three calls
  // indirect.
  benchmark::DoNotOptimize(f);
  std::array<Extended, 3> r{};
  for (auto _ : etat) {
    benchmark::DoNotOptimize(v);
    for (std::size_t i = 0; i < 3; ++i) r[i] = f[i](v.data());
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(LorenzPointeurs);

// Computes the formulas inline, without the calls of LorenzPointeurs. Copying to locals after the
// barrier lets the compiler keep x, y and z in registers.
void LorenzNatif(benchmark::State& etat) {
  std::array<Extended, 11> v = {1.25L, -2.5L, 20.75L, 0, 0, 0, 3.5L, 4, 0, 0, 0};
  for (auto _ : etat) {
    benchmark::DoNotOptimize(v);
    const Extended x = v[0], y = v[1], z = v[2];
    const Extended a = 10 * (y - x);
    const Extended b = x * (28 - z) - y;
    const Extended c = x * y - 8.0L / 3 * z;
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(LorenzNatif);

void LorenzArbre(benchmark::State& etat) {
  Jeu jeu({"10*(y-x)", "x*(28-z)-y", "x*y-8/3*z"});
  // ValeurArbre receives only a tree's root, so the values have to be supplied by this earlier
  // call. It passes all eleven, although the first formula reads only x and y.
  Evalue11(jeu.f[0], jeu.valeurs);  // binds the letters
  for (auto _ : etat) {
    for (const Formule& f : jeu.f) {
      // Built and destroyed around each formula, so its cost counts three times in an iteration.
      Routine routine(206, "Evalue11");
      benchmark::DoNotOptimize(ValeurArbre(*f.Racine));
    }
  }
}
BENCHMARK(LorenzArbre);

// Evaluates -4 * 1.25 / 7.8125^1.5, about -0.229. Only the first entry of Jeu is compiled.
void Newton(benchmark::State& etat) {
  Jeu jeu({"-m*x/(x^2+y^2)^1.5", nullptr, nullptr});
  for (auto _ : etat) {
    benchmark::DoNotOptimize(jeu.valeurs);
    benchmark::DoNotOptimize(Evalue11(jeu.f[0], jeu.valeurs));
  }
}
BENCHMARK(Newton);

void NewtonNatif(benchmark::State& etat) {
  std::array<Extended, 11> v = {1.25L, -2.5L, 20.75L, 0, 0, 0, 3.5L, 4, 0, 0, 0};
  for (auto _ : etat) {
    benchmark::DoNotOptimize(v);
    const Extended x = v[0], y = v[1], m = v[7];
    // The squares are plain products here, leaving a single call to pow for the exponent 1.5.
    benchmark::DoNotOptimize(-m * x / std::pow(x * x + y * y, 1.5L));
  }
}
BENCHMARK(NewtonNatif);

void Trigo(benchmark::State& etat) {
  // As y is -2.5, abs is what keeps the square root's argument positive. The result is about 2.25.
  Jeu jeu({"sin(x)*exp(-t/10)+sqrt(abs(y))", nullptr, nullptr});
  for (auto _ : etat) {
    benchmark::DoNotOptimize(jeu.valeurs);
    benchmark::DoNotOptimize(Evalue11(jeu.f[0], jeu.valeurs));
  }
}
BENCHMARK(Trigo);

void TrigoNatif(benchmark::State& etat) {
  std::array<Extended, 11> v = {1.25L, -2.5L, 20.75L, 0, 0, 0, 3.5L, 4, 0, 0, 0};
  for (auto _ : etat) {
    benchmark::DoNotOptimize(v);
    const Extended x = v[0], y = v[1], t = v[6];
    benchmark::DoNotOptimize(std::sin(x) * std::exp(-t / 10) + std::sqrt(std::fabs(y)));
  }
}
BENCHMARK(TrigoNatif);

void Compilation(benchmark::State& etat) {
  InitErreurs();
  // The same Formule is reused, so every pass after the first compiles into an object that already
  // went through Definis_Fonction.
  Formule f;
  for (auto _ : etat) {
    Definis_Fonction(variables, "-m*x/(x^2+y^2)^1.5+sin(x)*exp(-t/10)", f);
    benchmark::DoNotOptimize(f.Racine.get());
  }
}
BENCHMARK(Compilation);

}  // namespace
}  // namespace vorn
