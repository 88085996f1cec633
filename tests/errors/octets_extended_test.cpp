// Order keys and double approximations read from an Extended's bytes: the keys
// order every pair of values as the arithmetic compares them, the patterns the
// x87 unit refuses get none, and the doubles stay within 2^-52.
#include "errors/octets_extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "support/bits_extended.h"

namespace vorn {
namespace {

using limites = std::numeric_limits<Extended>;

std::vector<Extended> valeurs_ordonnables() {
  std::vector<Extended> v = {0.0L, -0.0L, 1, -1, 0.5L, 1E99L, -1E99L, 1E100L, limites::max(), -limites::max(),
                             limites::min(), -limites::min(), limites::denorm_min(), -limites::denorm_min(),
                             limites::min() / 3, limites::infinity(), -limites::infinity(), 1E-4000L, 3E4000L};
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n; ++i) {
    v.push_back(reels::nextafter(v[i], limites::infinity()));
    v.push_back(reels::nextafter(v[i], -limites::infinity()));
  }
  std::mt19937_64 g(11);
  std::uniform_real_distribution<double> u(-30, 30);
  for (int i = 0; i < 60; ++i) v.push_back(static_cast<Extended>(u(g)) * std::pow(10.0L, static_cast<int>(u(g))));
  return v;
}

TEST(CleOrdre, OrdersAsTheArithmetic) {
  // The keys are read from the x87 byte layout, which a long double with another mantissa width
  // does not have.
  if (limites::digits != 64) GTEST_SKIP() << "not the 80-bit format";
  const std::vector<Extended> v = valeurs_ordonnables();
  for (const Extended a : v) {
    __int128 ka = 0;
    ASSERT_TRUE(CleOrdre(a, ka)) << static_cast<double>(a);
    for (const Extended b : v) {
      __int128 kb = 0;
      ASSERT_TRUE(CleOrdre(b, kb));
      EXPECT_EQ(ka < kb, a < b) << static_cast<double>(a) << " " << static_cast<double>(b);
      // Zero and minus zero compare equal, so they must share one key although their sign bits
      // differ.
      EXPECT_EQ(ka == kb, a == b) << static_cast<double>(a) << " " << static_cast<double>(b);
    }
  }
}

TEST(CleOrdre, NoKeyForWhatTheUnitRefuses) {
  if (limites::digits != 64) GTEST_SKIP() << "not the 80-bit format";
  struct Cas {
    const char* nom;
    Extended v;
  };
  const Cas cas[] = {
      {"NaN", limites::quiet_NaN()},
      {"NaN negatif", -limites::quiet_NaN()},
      {"NaN signalant", limites::signaling_NaN()},
      {"non normalise", test::ExtendedDeBits(0x4000000000000000ULL, 0x3FFF)},
      {"pseudo-denormal", test::ExtendedDeBits(0x8000000000000001ULL, 0x0000)},
      {"pseudo-infini", test::ExtendedDeBits(0, 0x7FFF)},
      {"pseudo-NaN", test::ExtendedDeBits(1, 0xFFFF)},
  };
  for (const Cas& c : cas) {
    __int128 k = 0;
    EXPECT_FALSE(CleOrdre(c.v, k)) << c.nom;
  }
}

TEST(DoubleApproche, WithinTwoToTheMinus52OrDeclined) {
  if (limites::digits != 64) GTEST_SKIP() << "not the 80-bit format";
  for (const Extended v : valeurs_ordonnables()) {
    double d = 1;
    const bool representable = v == 0 || (reels::isfinite(v) && reels::fabs(v) >= std::numeric_limits<double>::min() &&
                                          reels::fabs(v) < 0x1p1024L);
    ASSERT_EQ(DoubleApproche(v, d), representable) << static_cast<double>(v);
    if (!representable) continue;
    EXPECT_EQ(reels::signbit(d), reels::signbit(v));
    EXPECT_LE(reels::fabs(static_cast<Extended>(d) - v), 0x1p-52L * reels::fabs(v)) << static_cast<double>(v);
    EXPECT_LE(reels::fabs(static_cast<Extended>(d)), reels::fabs(v));  // cut, never rounded up
  }
  double d = 0;
  EXPECT_FALSE(DoubleApproche(limites::quiet_NaN(), d));
  EXPECT_FALSE(DoubleApproche(test::ExtendedDeBits(0x4000000000000000ULL, 0x3FFF), d));
}

// Every pair of a bound and a value, the value's neighbours and the bound's
// included: a value whose double is within the inner double is within the
// bound itself, and values well inside are told so.
TEST(DoubleInterieur, AValueWithinItIsWithinTheBound) {
  if (limites::digits != 64) GTEST_SKIP() << "not the 80-bit format";
  std::vector<Extended> valeurs = valeurs_ordonnables();
  const std::size_t n = valeurs.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The values closest to the bound the doubles can miss: a few units of
    // the last place away.
    Extended v = valeurs[i];
    for (int k = 0; k < 4; ++k) valeurs.push_back(v = reels::nextafter(v, limites::infinity()));
  }
  int dits = 0;
  for (const Extended b : valeurs) {
    for (const bool haut : {true, false}) {
      double db = 0;
      if (!DoubleInterieur(b, haut, db)) {
        EXPECT_FALSE(reels::isfinite(b) && reels::fabs(b) > 0x1p-890L && reels::fabs(b) < 0x1p1000L) << static_cast<double>(b);
        continue;
      }
      for (const Extended v : valeurs) {
        double dv = 0;
        if (!DoubleApproche(v, dv) || !(haut ? dv <= db : dv >= db)) continue;
        ++dits;
        EXPECT_TRUE(haut ? v <= b : v >= b) << static_cast<double>(v) << (haut ? " <= " : " >= ") << static_cast<double>(b);
      }
      const Extended dedans = haut ? b - reels::fabs(b) * 0x1p-40L : b + reels::fabs(b) * 0x1p-40L;
      double dd = 0;
      if (b != 0 && DoubleApproche(dedans, dd)) {
        EXPECT_TRUE(haut ? dd <= db : dd >= db) << static_cast<double>(b);
      }
    }
  }
  EXPECT_GT(dits, 1000);
}

}  // namespace
}  // namespace vorn
