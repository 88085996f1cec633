// Machine code of straight-line programs on the values the short paths of
// the arithmetic leave aside: zeros, subnormals and pseudo-denormals,
// infinities, quiet and signalling NaNs, the patterns the x87 unit refuses,
// operands far apart, cancellations to zero, results that overflow or
// underflow, and every test that ends a run, against the same operations
// over Extended, byte for byte. (In the browser build, the code is a
// WebAssembly module whose inline paths fall back on Reel80's own routines.)
#include "formula/code_natif.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/bits_extended.h"

namespace vorn::natif {
namespace {

std::string bits_de(const Extended& x) {
  std::uint64_t m = 0;
  std::uint16_t se = 0;
  std::memcpy(&m, &x, 8);
  std::memcpy(&se, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
  char texte[40];
  std::snprintf(texte, sizeof texte, "%04x:%016llx", se, static_cast<unsigned long long>(m));
  return texte;
}

bool memes_octets(const Extended& a, const Extended& b) { return std::memcmp(&a, &b, OctetsValeurExtended) == 0; }

constexpr std::uint64_t bit_entier = std::uint64_t{1} << 63;
constexpr std::uint64_t tous = ~std::uint64_t{0};

// Values of every kind, each with its opposite (by the sign bit).
std::vector<Extended> valeurs_speciales() {
  const std::vector<std::pair<std::uint64_t, std::uint16_t>> motifs = {
      {0, 0},                                   // zero
      {bit_entier, 0x3FFF},                     // 1
      {bit_entier | 1, 0x3FFF},                 // 1 and one place
      {tous, 0x3FFE},                           // just below 1
      {0xC90FDAA22168C235ULL, 0x4000},          // pi
      {tous, 0x7FFE},                           // the largest
      {bit_entier, 0x7FFE},                     // 2^16383
      {bit_entier, 0x7FF0},                     // far above
      {bit_entier, 1},                          // the smallest normal
      {bit_entier | 0x5555, 2},                 // just above it
      {bit_entier, 0x0010},                     // far below
      {1, 0},                                   // the smallest subnormal
      {0x7FFFFFFFFFFFFFFFULL, 0},               // the largest subnormal
      {bit_entier, 0},                          // a pseudo-denormal
      {bit_entier, 0x7FFF},                     // infinity
      {bit_entier | (std::uint64_t{1} << 62), 0x7FFF},      // quiet NaN
      {bit_entier | (std::uint64_t{1} << 62) | 7, 0x7FFF},  // another, of larger significand
      {bit_entier | 12345, 0x7FFF},             // signalling NaN
      {0x4000000000000000ULL, 0x3FFF},          // an unnormal (refused)
      {0, 0x7FFF},                              // a pseudo-infinity (refused)
      {bit_entier, 0x3FFF + 64},                // 2^64, 64 places from 1
      {bit_entier, 0x3FFF + 63},                // 2^63
      {tous, 0x3FFF + 65},                      // far from 1 with every bit
      {bit_entier | 0x8000000000ULL, 0x3FFF - 40},
  };
  std::vector<Extended> v;
  for (const auto& [m, se] : motifs) {
    v.push_back(test::ExtendedDeBits(m, se));
    v.push_back(test::ExtendedDeBits(m, static_cast<std::uint16_t>(se | 0x8000)));
  }
  return v;
}

constexpr std::int32_t taille = static_cast<std::int32_t>(sizeof(Extended));

// One operation on values read from memory, its result stored.
Extended calcule(char symbole, const Extended& a, const Extended& b) {
  switch (symbole) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    default: return a / b;
  }
}

class CodeNatifCas : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CodeNatifDisponible()) GTEST_SKIP() << "no machine code on this host";
  }
};

// Every pair of special values through each operation, and each value
// through the square, the square root, the negation and the absolute value
// (one program per operation, run on every pair).
TEST_F(CodeNatifCas, OperationsOnSpecialValuesGiveTheirExactResults) {
  const std::vector<Extended> v = valeurs_speciales();
  for (const char symbole : {'+', '-', '*', '/'}) {
    Programme p;
    const Valeur a = p.charge(0, 0);
    const Valeur b = p.charge(0, taille);
    p.range(p.operation(symbole, a, b), 1, 0);
    const auto code = CodeNatif::Compile(p);
    ASSERT_NE(code, nullptr);
    for (const Extended& x : v) {
      for (const Extended& y : v) {
        std::array<Extended, 2> entree{x, y};
        std::array<Extended, 1> sortie{};
        ASSERT_TRUE(code->execute(entree.data(), sortie.data(), nullptr));
        const Extended attendu = calcule(symbole, x, y);
        ASSERT_TRUE(memes_octets(sortie[0], attendu))
            << bits_de(x) << " " << symbole << " " << bits_de(y) << ": " << bits_de(sortie[0]) << ", attendu "
            << bits_de(attendu);
      }
    }
  }
  Programme p;
  const Valeur a = p.charge(0, 0);
  p.range(p.carre(a), 1, 0);
  p.range(p.racine(a), 1, taille);
  p.range(p.oppose(a), 1, 2 * taille);
  p.range(p.abs(a), 1, 3 * taille);
  const auto code = CodeNatif::Compile(p);
  ASSERT_NE(code, nullptr);
  for (const Extended& x : v) {
    std::array<Extended, 1> entree{x};
    std::array<Extended, 4> sortie{};
    ASSERT_TRUE(code->execute(entree.data(), sortie.data(), nullptr));
    const std::array<Extended, 4> attendus{x * x, reels::sqrt(x), -x, reels::fabs(x)};
    for (std::size_t i = 0; i < 4; ++i) {
      ASSERT_TRUE(memes_octets(sortie[i], attendus[i]))
          << "operation " << i << " de " << bits_de(x) << ": " << bits_de(sortie[i]) << ", attendu " << bits_de(attendus[i]);
    }
  }
}

// Products and sums with constants of few bits (small integers, powers of
// two, far ones), on either side, which take shorter paths.
TEST_F(CodeNatifCas, OperationsWithConstantsOnSpecialValues) {
  const std::vector<Extended> v = valeurs_speciales();
  const Extended constantes[] = {4, -0.5L, 55, 0.75L, -3, 1.0L / 3, test::ExtendedDeBits(bit_entier, 0x3FFF + 16000),
                                 test::ExtendedDeBits(bit_entier, 0x3FFF - 16000), test::ExtendedDeBits(0xC000000000000000ULL, 0x3FFF - 16380),
                                 test::ExtendedDeBits(0xFFFFFFFF00000000ULL, 0x7FFD)};
  for (const Extended& c : constantes) {
    Programme p;
    const Valeur x = p.charge(0, 0);
    const Valeur k = p.constante(c);
    p.range(p.operation('*', x, k), 1, 0);
    p.range(p.operation('*', k, x), 1, taille);
    p.range(p.operation('+', x, k), 1, 2 * taille);
    p.range(p.operation('-', k, x), 1, 3 * taille);
    const auto code = CodeNatif::Compile(p);
    ASSERT_NE(code, nullptr);
    for (const Extended& valeur : v) {
      std::array<Extended, 1> entree{valeur};
      std::array<Extended, 4> sortie{};
      ASSERT_TRUE(code->execute(entree.data(), sortie.data(), nullptr));
      const std::array<Extended, 4> attendus{valeur * c, c * valeur, valeur + c, c - valeur};
      for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(memes_octets(sortie[i], attendus[i]))
            << "operation " << i << " de " << bits_de(valeur) << " et " << bits_de(c) << ": " << bits_de(sortie[i])
            << ", attendu " << bits_de(attendus[i]);
      }
    }
  }
}

// Random operands of every scale (near 1, near overflow, near underflow,
// subnormal), a few places apart or many, in sums and products that chain:
// the short paths' edges (a carry into the next binade, a rounding that
// carries out, a difference that cancels) and the fallbacks.
TEST_F(CodeNatifCas, ChainsOfOperationsOnOperandsOfEveryScale) {
  std::mt19937_64 alea(2027);
  const auto tire = [&alea]() {
    const std::uint64_t sorte = alea() % 8;
    std::uint64_t m = alea() | bit_entier;
    if (sorte == 0) m |= tous >> (alea() % 64);  // runs of ones: roundings that carry
    if (sorte == 1) m = bit_entier | (alea() % 4);
    std::uint32_t e = 0x3FFF + static_cast<std::uint32_t>(alea() % 130) - 65;
    if (sorte == 2) e = 0x7FFE - static_cast<std::uint32_t>(alea() % 40);
    if (sorte == 3) e = 1 + static_cast<std::uint32_t>(alea() % 40);
    if (sorte == 4) {
      e = 0;
      m >>= 1 + alea() % 63;
    }
    const std::uint16_t signe = (alea() & 1) != 0 ? 0x8000 : 0;
    return test::ExtendedDeBits(m, static_cast<std::uint16_t>(signe | e));
  };
  for (int essai = 0; essai < 400; ++essai) {
    constexpr int entrees = 8;
    std::array<Extended, entrees> zone{};
    for (Extended& x : zone) x = tire();
    // Now and then two entries equal, or opposite: exact cancellations.
    if (essai % 3 == 0) zone[1] = zone[0];
    if (essai % 3 == 1) zone[1] = -zone[0];
    Programme p;
    std::vector<Valeur> v;
    std::vector<Extended> d;
    for (int i = 0; i < entrees; ++i) {
      v.push_back(p.charge(0, i * taille));
      d.push_back(zone[static_cast<std::size_t>(i)]);
    }
    constexpr int operations = 60;
    for (int k = 0; k < operations; ++k) {
      const std::size_t i = alea() % v.size();
      const std::size_t j = alea() % v.size();
      const char symbole = "+-*/+-*+"[alea() % 8];
      v.push_back(p.operation(symbole, v[i], v[j]));
      d.push_back(calcule(symbole, d[i], d[j]));
      p.range(v.back(), 1, k * taille);
    }
    const auto code = CodeNatif::Compile(p);
    ASSERT_NE(code, nullptr);
    std::array<Extended, operations> sortie{};
    ASSERT_TRUE(code->execute(zone.data(), sortie.data(), nullptr));
    for (int k = 0; k < operations; ++k) {
      const Extended& attendu = d[static_cast<std::size_t>(entrees + k)];
      ASSERT_TRUE(memes_octets(sortie[static_cast<std::size_t>(k)], attendu))
          << "essai " << essai << " operation " << k << ": " << bits_de(sortie[static_cast<std::size_t>(k)])
          << ", attendu " << bits_de(attendu);
    }
  }
}

// Each test on every special value, against bounds of every kind: the run
// ends exactly when the comparison of Extended says so (a NaN or a refused
// pattern ends it), with the store made before the test and not the one
// after.
TEST_F(CodeNatifCas, TestsOnSpecialValuesEndTheRunAsTheComparisonsSay) {
  const std::vector<Extended> v = valeurs_speciales();
  const Extended bornes[] = {0, 0.5L, 1, 3, 1E300L, test::ExtendedDeBits(bit_entier, 0x3FFF - 1000), test::ExtendedDeBits(bit_entier | (tous >> 12), 0x3FFF)};
  enum class Test { Borne, Plancher, NonNul };
  for (const Test test : {Test::Borne, Test::Plancher, Test::NonNul}) {
    for (const Extended& borne : bornes) {
      if (test == Test::NonNul && !memes_octets(borne, bornes[0])) continue;
      Programme p;
      const Valeur x = p.charge(0, 0);
      p.range(p.constante(1), 1, 0);
      if (test == Test::Borne) p.borne(x, borne);
      if (test == Test::Plancher) p.plancher(x, borne);
      if (test == Test::NonNul) p.non_nul(x);
      p.range(p.constante(2), 1, taille);
      const auto code = CodeNatif::Compile(p);
      ASSERT_NE(code, nullptr);
      for (const Extended& valeur : v) {
        std::array<Extended, 1> entree{valeur};
        std::array<Extended, 2> sortie{};
        const bool passe = code->execute(entree.data(), sortie.data(), nullptr);
        const Extended a = reels::fabs(valeur);
        const bool attendu = test == Test::Borne      ? a <= borne
                             : test == Test::Plancher ? a >= borne
                                                      : !(valeur == 0 || reels::isnan(valeur));
        EXPECT_EQ(passe, attendu) << "test " << static_cast<int>(test) << " de " << bits_de(valeur) << " borne "
                                  << bits_de(borne);
        EXPECT_TRUE(memes_octets(sortie[0], Extended{1}));
        EXPECT_TRUE(memes_octets(sortie[1], passe ? Extended{2} : Extended{0}));
      }
    }
  }
}

// Routines and functions of one value that see and give special values; a
// guarded routine that gives none ends the run after the stores before it.
int moitie_sauf_nan(Extended* io) {
  if (reels::isnan(io[0])) return 0;
  io[0] = io[0] * 0.5L + io[1];
  return 1;
}
Extended oppose_du_carre(Extended x) { return -(x * x); }

TEST_F(CodeNatifCas, CallsPassAndGiveSpecialValues) {
  const std::vector<Extended> v = valeurs_speciales();
  Programme p;
  const Valeur a = p.charge(0, 0);
  const Valeur b = p.charge(0, taille);
  p.range(p.appel(oppose_du_carre, a), 1, 0);
  p.range(p.appel(moitie_sauf_nan, true, a, b), 1, taille);
  p.range(p.operation('+', a, b), 1, 2 * taille);
  const auto code = CodeNatif::Compile(p);
  ASSERT_NE(code, nullptr);
  for (const Extended& x : v) {
    for (std::size_t j = 0; j < v.size(); j += 3) {
      const Extended& y = v[j];
      std::array<Extended, 2> entree{x, y};
      std::array<Extended, 3> sortie{};
      const bool passe = code->execute(entree.data(), sortie.data(), nullptr);
      std::array<Extended, 2> io{x, y};
      const bool attendu = moitie_sauf_nan(io.data()) != 0;
      ASSERT_EQ(passe, attendu) << bits_de(x);
      EXPECT_TRUE(memes_octets(sortie[0], oppose_du_carre(x))) << bits_de(x);
      EXPECT_TRUE(memes_octets(sortie[1], passe ? io[0] : Extended{0})) << bits_de(x);
      EXPECT_TRUE(memes_octets(sortie[2], passe ? x + y : Extended{0})) << bits_de(x) << " " << bits_de(y);
    }
  }
}

}  // namespace
}  // namespace vorn::natif
