// The 10-byte extended codec over a real type with a 113-bit significand, as
// long double is in the browser build: the bytes written must be those the
// 80-bit desktop writes for the nearest 80-bit value (ties to even), and every
// 80-bit value read back must be exact. The wide type here is the build
// machine's __float128, with frexp and ldexp by exact scaling.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "problem/codage.h"
#include "problem/codage_reel.h"

#if defined(__SIZEOF_FLOAT128__)

namespace vorn {
namespace {

using Large = __float128;
using Octets10 = std::array<std::uint8_t, 10>;

// Encodes and decodes wide reals with the codec templates and compares the bytes with those
// EncodeExtended gives for the expected 80-bit value. CalculLarge supplies the arithmetic the
// templates take as a parameter: splitting and scaling by powers of two, the sign, and the
// non-finite values. The tests build inputs lying between two neighbouring 80-bit values by adding
// a fraction of ecart(), so the correct rounding is known beforehand. They cover exact values,
// ties, carries, the ends of the range and non-finite values.
struct CalculLarge {
  // Returns m in [0.5, 1) with x = m * 2^e. The argument must be finite and positive: zero, a
  // negative value or infinity would never leave the loops.
  static Large frexp(Large x, int* e) {
    int n = 0;
    // For 10 the steps are 5, 2.5, 1.25, 0.625, giving an exponent of 4, and 0.625 * 16 is 10
    // again.
    while (x >= 1) {
      x *= 0.5;
      ++n;
    }
    // For 0.1 the steps are 0.2, 0.4, 0.8, giving an exponent of -3.
    while (x < 0.5) {
      x *= 2;
      --n;
    }
    *e = n;
    return x;
  }
  static Large ldexp(Large x, int e) {
    // At most one of the two loops runs, depending on the sign of e. Steps of one power of two
    // avoid building 2^e itself, which could overflow or vanish.
    for (; e > 0; --e) x *= 2;
    for (; e < 0; ++e) x *= 0.5;
    return x;
  }
  // Minus zero is not below zero, so it is told apart by 1 / x, which gives minus infinity. A NaN
  // answers false whatever its sign bit.
  static bool signbit(Large x) { return x < 0 || (x == 0 && 1 / x < 0); }
  static Large infini() { return static_cast<Large>(std::numeric_limits<double>::infinity()); }
  static Large nan() { return static_cast<Large>(std::numeric_limits<double>::quiet_NaN()); }
};

// The reference side: the expected bytes come from the codec for Extended, which has its own tests
// against fixed patterns.
Octets10 octets_extended(Extended x) {
  Octets10 o{};
  EncodeExtended(x, o.data());
  return o;
}

Octets10 octets_large(Large x) {
  Octets10 o{};
  codage::EncodeReel<Large, CalculLarge>(x, o.data());
  return o;
}

// The gap from v to the next 80-bit value up, exactly, as a wide real.
Large ecart(Extended v) {
  // Both values are widened before subtracting, so the difference is not rounded to 64 bits. For
  // 1.0 the gap is 2^-63.
  return static_cast<Large>(std::nextafter(v, std::numeric_limits<Extended>::infinity())) - static_cast<Large>(v);
}

// 2^-16445, the lowest bit of the 80-bit format; half or a quarter of it is still representable in
// the wide type.
const Extended plus_petit_sous_normal = std::numeric_limits<Extended>::denorm_min();
// One step below the smallest normal: all 63 fraction bits set, with a zero exponent field.
const Extended plus_grand_sous_normal = std::nextafter(LDBL_MIN, 0.0L);

TEST(CodageReelLarge, EightyBitValuesWrittenAndReadBack) {
  const Extended valeurs[] = {1.0L,   -2.0L,   0.1L,   -3.75L,  1e100L, -1e-100L, 3.14159265358979323846L,
                              LDBL_MAX, LDBL_MIN, plus_grand_sous_normal, plus_petit_sous_normal, 0.0L, -0.0L};
  for (const Extended v : valeurs) {
    SCOPED_TRACE(static_cast<double>(v));
    const Octets10 attendu = octets_extended(v);
    EXPECT_EQ(octets_large(static_cast<Large>(v)), attendu);
    const Large relu = codage::DecodeReel<Large, CalculLarge>(attendu.data());
    EXPECT_TRUE(relu == static_cast<Large>(v));
    // Equality treats 0 and -0 as the same, so the sign is compared separately.
    EXPECT_EQ(CalculLarge::signbit(relu), std::signbit(v));
  }
}

TEST(CodageReelLarge, RoundToNearestAndToEvenOnTies) {
  const Extended pair = 1.0L;  // significand 0x8000000000000000
  // The last bit of this significand is 1, so a tie starting here goes up to the next value, whose
  // last bit is 0.
  const Extended impair = std::nextafter(1.0L, 2.0L);
  const Extended au_dessus_impair = std::nextafter(impair, 2.0L);
  struct Cas {
    Extended depart;
    double fraction_d_ecart;
    Extended attendu;
  };
  // Halves are the ties: 1 + 2^-64 goes down to 1, while the same half step above `impair` goes
  // up. Quarters and three quarters simply go to the nearer neighbour.
  const Cas cas[] = {
      {pair, 0.25, pair},       {pair, 0.5, pair},
      {pair, 0.75, impair},     {impair, 0.25, impair},
      {impair, 0.5, au_dessus_impair}, {impair, 0.75, au_dessus_impair},
      {-1e100L, 0.25, -1e100L}, {0.1L, 0.75, std::nextafter(0.1L, 1.0L)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.fraction_d_ecart);
    // For a negative start the gap is taken on the magnitude and then negated, so the fraction
    // always moves away from zero.
    const Large vers_le_haut = c.depart < 0 ? -ecart(-c.depart) : ecart(c.depart);
    const Large x = static_cast<Large>(c.depart) + vers_le_haut * static_cast<Large>(c.fraction_d_ecart);
    EXPECT_EQ(octets_large(x), octets_extended(c.attendu));
  }
}

TEST(CodageReelLarge, CarryAndEdgesOfTheRange) {
  // 2 - 2^-63. Three quarters of a gap more rounds up to 2, and the carry out of the full
  // significand has to raise the exponent.
  const Extended juste_sous_deux = std::nextafter(2.0L, 0.0L);  // significand all ones
  struct Cas {
    const char* nom;
    Large valeur;
    Octets10 attendu;
  };
  // Little-endian: the last two bytes give sign and exponent, here 0x7FFF, and 0x80 before them is
  // the explicit integer bit.
  const Octets10 infini = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F};
  const Octets10 moins_infini = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF};
  // Around the smallest subnormal the neighbours are 0 and 1 unit: a quarter gives 0, a half is a
  // tie and goes to the even 0, three quarters give 1. A negative value rounded to zero keeps its
  // sign. Rounding up the largest subnormal must change the exponent field from 0 to 1.
  const Cas cas[] = {
      {"retenue vers l'exposant suivant",
       static_cast<Large>(juste_sous_deux) + ecart(juste_sous_deux) * static_cast<Large>(0.75), octets_extended(2.0L)},
      {"au-dela du plus grand fini", static_cast<Large>(LDBL_MAX) + ecart(LDBL_MAX) * static_cast<Large>(0.75),
       infini},
      {"au-dela du plus grand fini, negatif",
       -(static_cast<Large>(LDBL_MAX) + ecart(LDBL_MAX) * static_cast<Large>(0.75)), moins_infini},
      {"plus grand sous-normal arrondi au plus petit normal",
       static_cast<Large>(plus_grand_sous_normal) + ecart(plus_grand_sous_normal) * static_cast<Large>(0.75),
       octets_extended(LDBL_MIN)},
      {"quart du plus petit sous-normal", static_cast<Large>(plus_petit_sous_normal) * static_cast<Large>(0.25),
       octets_extended(0.0L)},
      {"moitie du plus petit sous-normal (pair: zero)",
       static_cast<Large>(plus_petit_sous_normal) * static_cast<Large>(0.5), octets_extended(0.0L)},
      {"trois quarts du plus petit sous-normal",
       static_cast<Large>(plus_petit_sous_normal) * static_cast<Large>(0.75), octets_extended(plus_petit_sous_normal)},
      {"negatif sous la plage", -static_cast<Large>(plus_petit_sous_normal) * static_cast<Large>(0.25),
       octets_extended(-0.0L)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(octets_large(c.valeur), c.attendu);
  }
}

TEST(CodageReelLarge, NonFinis) {
  EXPECT_EQ(octets_large(CalculLarge::infini()), octets_extended(std::numeric_limits<Extended>::infinity()));
  // Compares bytes, since a NaN is unequal even to itself.
  EXPECT_EQ(octets_large(CalculLarge::nan()), octets_extended(std::numeric_limits<Extended>::quiet_NaN()));
  const Large relu = codage::DecodeReel<Large, CalculLarge>(octets_extended(-std::numeric_limits<Extended>::infinity()).data());
  // Infinity minus itself is NaN, which differs from itself; for a finite value the difference is
  // 0 and the check fails.
  EXPECT_TRUE(relu < 0 && relu - relu != relu - relu);
}

}  // namespace
}  // namespace vorn

#endif  // __SIZEOF_FLOAT128__
