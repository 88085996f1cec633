// The software extended reals (base/reel80) operation by operation, in
// nanoseconds: + - * /, the comparison, the square root, the conversions
// from and to double and int, and Gill's step on Lorenz's system (the mix a
// drawn run computes: mostly * and + on normal operands), and vorn1's own
// step of the typed Lorenz system (the page's computation without the
// drawing, in Extended: Reel80 in WebAssembly, long double natively). Built natively
// (bench_reels, run by ./dev bench) and for WebAssembly under node
// (./dev web bench): the page computes in these reals. Beside them, the same
// loops in double and, where it is the x87 format, in the hardware's long
// double. Each figure is the median of 11 timed passes over 4,096 operands.
// Standalone (no benchmark library: it has no WebAssembly build). With the
// argument "pas", only vorn1's step, for a profiler; other arguments (those
// ./dev bench gives every benchmark) are ignored.
#include <algorithm>
#include <array>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/reel80.h"
#include "errors/erreurs.h"
#include "formula/formule.h"
#include "problem/probleme.h"
#include "simulation/champs.h"
#include "simulation/integrateurs.h"
#include "../unites_probleme.h"

namespace {

using vorn::Reel80;

constexpr int Taille = 4096;
constexpr int Passes = 11;

// Reel80 with its operations inlined at the call (the same routines the
// calls run), to see what a call costs. Forced: a wrapper left out of line
// would take its operands through memory (WebAssembly passes a structure by
// address), which costs more than the call it saves.
struct EnLigne {
  Reel80 x;
  EnLigne() = default;
  template <class T>
  explicit EnLigne(T v) : x(v) {}
  explicit operator double() const { return static_cast<double>(x); }
  explicit operator int() const { return static_cast<int>(x); }
  static EnLigne de(Reel80 r) {
    EnLigne e;
    e.x = r;
    return e;
  }
  [[gnu::always_inline]] friend EnLigne operator+(EnLigne a, EnLigne b) { return de(Reel80::SommeDirecte(a.x, b.x, false)); }
  [[gnu::always_inline]] friend EnLigne operator-(EnLigne a, EnLigne b) { return de(Reel80::SommeDirecte(a.x, b.x, true)); }
  [[gnu::always_inline]] friend EnLigne operator*(EnLigne a, EnLigne b) { return de(Reel80::ProduitDirect(a.x, b.x)); }
  [[gnu::always_inline]] friend EnLigne operator/(EnLigne a, EnLigne b) { return de(Reel80::QuotientDirect(a.x, b.x)); }
  [[gnu::always_inline]] friend bool operator<(EnLigne a, EnLigne b) { return a.x < b.x; }
};
EnLigne Racine(EnLigne a) { return EnLigne::de(Racine(a.x)); }

// Operands of the magnitudes a drawn Lorenz run meets (1e-3 to 1e2, both
// signs), from a fixed generator so that every build times the same values.
std::vector<double> tirage(std::uint64_t graine) {
  std::vector<double> v(Taille);
  std::uint64_t x = graine;
  for (double& d : v) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    const double u = static_cast<double>(x >> 11) * 0x1p-53;
    d = std::pow(10.0, -3 + 5 * u) * ((x & 1) != 0 ? -1 : 1);
  }
  return v;
}

double mediane(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Nanoseconds per call of f(i) for i over the operands, repeated `tours`
// times per pass: the median of the passes.
template <class F>
double ns_par_operation(int tours, F f) {
  std::vector<double> t;
  for (int p = 0; p < Passes; ++p) {
    const auto debut = std::chrono::steady_clock::now();
    for (int k = 0; k < tours; ++k) {
      for (int i = 0; i < Taille; ++i) f(i);
    }
    const auto fin = std::chrono::steady_clock::now();
    t.push_back(std::chrono::duration<double, std::nano>(fin - debut).count() / (static_cast<double>(tours) * Taille));
  }
  return mediane(t);
}

// What every loop leaves, printed at the end so that no loop is dropped.
double temoin = 0;

// Gill's step on Lorenz's system (x, y, z at 1..3, time at 0), in the order
// of the program's own: per stage, the right-hand side (10 operations) and
// 10 operations on each of the 4 components.
template <class T>
struct Lorenz {
  T a[5], b[5], c[5], h;
  std::array<T, 4> y{}, q{};
  Lorenz() {
    const T r = T(1) / T(1.4142135623730951);
    a[0] = T(0), a[1] = T(0.5), a[2] = T(1) - r, a[3] = T(1) + r, a[4] = T(1) / T(6);
    b[0] = T(0), b[1] = T(2), b[2] = T(1), b[3] = T(1), b[4] = T(2);
    c[0] = T(0), c[1] = T(0.5), c[2] = T(1) - r, c[3] = T(1) + r, c[4] = T(0.5);
    h = T(0.001);
    y = {T(0), T(1), T(1), T(1)};
  }
  void pas() {
    for (int j = 1; j <= 4; ++j) {
      std::array<T, 4> k;
      k[0] = T(1);
      k[1] = T(10) * (y[2] - y[1]);
      k[2] = y[1] * (T(28) - y[3]) - y[2];
      k[3] = y[1] * y[2] - T(8) / T(3) * y[3];
      for (int m = 0; m < 4; ++m) {
        const T ecart = k[m] - b[j] * q[m];
        q[m] = q[m] + T(3) * a[j] * ecart - c[j] * k[m];
        y[m] = y[m] + h * a[j] * ecart;
      }
    }
  }
};
constexpr int OperationsGill = 4 * (10 + 4 * 10);

struct Ligne {
  std::string nom;
  std::vector<double> ns;  // one per type
};

// The rows of one type T, operands converted from the drawn doubles.
template <class T>
std::vector<double> mesure_type(const std::vector<double>& da, const std::vector<double>& db) {
  std::vector<T> a(Taille), b(Taille), r(Taille);
  std::vector<int> n(Taille);
  std::vector<double> d(Taille);
  for (int i = 0; i < Taille; ++i) {
    a[static_cast<std::size_t>(i)] = T(da[static_cast<std::size_t>(i)]);
    b[static_cast<std::size_t>(i)] = T(db[static_cast<std::size_t>(i)]);
    n[static_cast<std::size_t>(i)] = static_cast<int>(db[static_cast<std::size_t>(i)] * 1000);
  }
  auto u = [](int i) { return static_cast<std::size_t>(i); };
  auto garde = [&]() { temoin += static_cast<double>(r[7]) + d[11] + n[13]; };
  std::vector<double> ns;
  constexpr int tours = 60;
  ns.push_back(ns_par_operation(tours, [&](int i) { r[u(i)] = a[u(i)] + b[u(i)]; }));
  garde();
  ns.push_back(ns_par_operation(tours, [&](int i) { r[u(i)] = a[u(i)] - b[u(i)]; }));
  garde();
  ns.push_back(ns_par_operation(tours, [&](int i) { r[u(i)] = a[u(i)] * b[u(i)]; }));
  garde();
  ns.push_back(ns_par_operation(tours, [&](int i) { r[u(i)] = a[u(i)] / b[u(i)]; }));
  garde();
  ns.push_back(ns_par_operation(tours, [&](int i) { n[u(i)] += a[u(i)] < b[u(i)] ? 1 : 0; }));
  garde();
  if constexpr (std::is_same_v<T, Reel80> || std::is_same_v<T, EnLigne>) {
    ns.push_back(ns_par_operation(tours / 4, [&](int i) { r[u(i)] = Racine(a[u(i)] * a[u(i)]); }));
  } else {
    ns.push_back(ns_par_operation(tours / 4, [&](int i) { r[u(i)] = std::sqrt(a[u(i)] * a[u(i)]); }));
  }
  garde();
  ns.push_back(ns_par_operation(tours, [&](int i) { r[u(i)] = T(da[u(i)]); }));
  garde();
  ns.push_back(ns_par_operation(tours, [&](int i) { d[u(i)] = static_cast<double>(a[u(i)]); }));
  garde();
  ns.push_back(ns_par_operation(tours, [&](int i) { r[u(i)] = T(n[u(i)]); }));
  garde();
  ns.push_back(ns_par_operation(tours, [&](int i) { n[u(i)] = static_cast<int>(a[u(i)]); }));
  garde();
  // Gill: a step per call, given per operation and per step.
  Lorenz<T> l;
  const double gill = ns_par_operation(1, [&](int) { l.pas(); });
  temoin += static_cast<double>(l.y[1]);
  ns.push_back(gill / OperationsGill);
  ns.push_back(gill);
  return ns;
}

// vorn1's Gill step on Lorenz's system typed as formulas, in ns per step.
double ns_unpas() {
  using namespace vorn;
  banc::demarre_unites_probleme();
  const char* equations[] = {"10*(y-x)", "x*(28-z)-y", "x*y-8/3*z"};
  for (int i = 1; i <= 3; ++i) {
    LeProbleme.TexteEquation[i] = equations[i - 1];
    Definis_Fonction(VariablesFormules, equations[i - 1], LeProbleme.FormuleEquation[i]);
  }
  LeProbleme.Methode = MethodeRungeKutta;
  LeProbleme.Pas = Extended(0.001);
  LeProbleme.ConditionsInitiales = {0, 1, 1, 1};
  InitTrajectoire();
  const double ns = ns_par_operation(4, [](int) { UnPas(); }) ;
  temoin += static_cast<double>(Etat[1]);
  return ns;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "pas") {
    for (int k = 0; k < 10; ++k) std::printf("UnPas, Lorenz: %.2f ns\n", ns_unpas());
    return 0;
  }
  const std::vector<double> da = tirage(0x9E3779B97F4A7C15ULL), db = tirage(0xD1B54A32D192ED03ULL);
  const std::vector<std::string> noms = {"+", "-", "*", "/", "<", "sqrt(a*a)", "from double", "to double",
                                         "from int", "to int", "Gill, per operation", "Gill, per step"};
  // A first round untimed: the WebAssembly engine compiles the hot loops
  // again, optimised, once they have run a while.
  mesure_type<Reel80>(da, db);
  mesure_type<double>(da, db);
  mesure_type<EnLigne>(da, db);
  std::vector<std::string> types = {"Reel80", "Reel80 inlined", "double"};
  std::vector<std::vector<double>> colonnes = {mesure_type<Reel80>(da, db), mesure_type<EnLigne>(da, db),
                                               mesure_type<double>(da, db)};
#if LDBL_MANT_DIG == 64
  types.emplace_back("long double (x87)");
  colonnes.push_back(mesure_type<long double>(da, db));
#endif
#ifdef __wasm__
  std::printf("Software reals, WebAssembly (ns per operation, medians of %d passes)\n", Passes);
#else
  std::printf("Software reals, native (ns per operation, medians of %d passes)\n", Passes);
#endif
  std::printf("%-22s", "operation");
  for (const std::string& t : types) std::printf("%20s", t.c_str());
  std::printf("\n");
  for (std::size_t l = 0; l < noms.size(); ++l) {
    std::printf("%-22s", noms[l].c_str());
    for (const auto& c : colonnes) std::printf("%20.2f", c[l]);
    std::printf("\n");
  }
  ns_unpas();
  std::printf("%-22s%20.2f  (vorn1's step, Extended)\n", "UnPas, Lorenz", ns_unpas());
  std::printf("(check %g)\n", temoin);
  return 0;
}
