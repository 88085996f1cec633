// The 10-byte extended codec against hand-written byte patterns, and round trips
// over the edges of the extended range.
#include "problem/codage.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace vorn {
namespace {

using Octets10 = std::array<std::uint8_t, 10>;

// Pairs values with the ten bytes that represent them, then checks encoding and decoding
// separately against that table. Further tests send values through both directions, feed the
// decoder patterns with an unusual integer bit, and check how infinities and NaNs are recognised.
// The last one covers the 16-bit integer codec, which shares the low-byte-first order.
struct CasOctets {
  Extended valeur;
  Octets10 octets;
};

TEST(CodageExtended, KnownValues) {
  // Bytes 0 to 7 hold the significand and bytes 8 and 9 the exponent plus 16383, with the sign on
  // top. For 10, 0x4002 means 2^3 and 0xA0 at the top means 1.25, and 1.25 * 8 is 10. For 0.1 the
  // repeating CC pattern is rounded up, hence the CD in the lowest byte.
  const CasOctets cas[] = {
      {1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {-2.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
      {0.1L, {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
      {10.0L, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x02, 0x40}},
      {0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {-0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
      {std::numeric_limits<Extended>::denorm_min(), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {std::numeric_limits<Extended>::min(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00}},
      {std::numeric_limits<Extended>::max(),
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F}},
  };
  for (const CasOctets& c : cas) {
    Octets10 ecrits{};
    EncodeExtended(c.valeur, ecrits.data());
    EXPECT_EQ(ecrits, c.octets) << static_cast<double>(c.valeur);
    // Decodes the table's bytes, not those just written, so an encoding error cannot cancel a
    // matching decoding error.
    const Extended relu = DecodeExtended(c.octets.data());
    EXPECT_EQ(relu, c.valeur);
    // Needed for the two zeros, which compare equal.
    EXPECT_EQ(std::signbit(relu), std::signbit(c.valeur));
    EXPECT_TRUE(ExtendedFini(c.octets.data()));
  }
}

TEST(CodageExtended, ExactRoundTrip) {
  // 1/3 and the like fill the significand, so a lost low bit shows. The values below 2^-16382 have
  // a zero exponent field and no integer bit.
  const Extended valeurs[] = {1.0L / 3,
                              -3.14159265358979323846264338327950288L,
                              1e99L,
                              -1e-99L,
                              12345.678L,
                              std::ldexp(1.0L, -16400),  // subnormal
                              -std::numeric_limits<Extended>::denorm_min() * 12345,
                              std::numeric_limits<Extended>::max() / 3,
                              std::nextafter(1.0L, 2.0L)};
  for (const Extended x : valeurs) {
    Octets10 octets{};
    EncodeExtended(x, octets.data());
    EXPECT_EQ(DecodeExtended(octets.data()), x) << static_cast<double>(x);
  }
}

TEST(CodageExtended, NonCanonicalPatternsReadForTheirValue) {
  // Integer bit clear with a non-zero exponent (unnormal): 0.5 * 2^0.
  const Octets10 anormal{0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F};
  // The decoder has to compute from the bits: x87 processors since the 80387 reject such a pattern
  // as an invalid operand.
  EXPECT_EQ(DecodeExtended(anormal.data()), 0.5L);
  // Integer bit set with a zero exponent (pseudo-denormal): the smallest normal.
  const Octets10 pseudo{0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0};
  // Exponent fields 0 and 1 share the scale 2^-16382, so a set integer bit gives the same value
  // under both.
  EXPECT_EQ(DecodeExtended(pseudo.data()), std::numeric_limits<Extended>::min());
}

TEST(CodageExtended, NonFinisReconnus) {
  const Octets10 infini{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F};
  // Shares the exponent 0x7FFF with infinity; the extra bit below the integer bit makes it a NaN.
  const Octets10 nan{0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xFF};
  EXPECT_FALSE(ExtendedFini(infini.data()));
  EXPECT_FALSE(ExtendedFini(nan.data()));
  EXPECT_TRUE(std::isinf(DecodeExtended(infini.data())));
  EXPECT_TRUE(std::isnan(DecodeExtended(nan.data())));
  Octets10 ecrits{};
  EncodeExtended(std::numeric_limits<Extended>::quiet_NaN(), ecrits.data());
  // Asks only that the result is not finite, leaving the exact NaN pattern open.
  EXPECT_FALSE(ExtendedFini(ecrits.data()));
}

TEST(CodageEntier16, PetitBoutiste) {
  std::array<std::uint8_t, 2> octets{};
  EncodeEntier16(0x1234, octets.data());
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(octets, (std::array<std::uint8_t, 2>{0x34, 0x12}));
  EncodeEntier16(-2, octets.data());
  EXPECT_EQ(octets, (std::array<std::uint8_t, 2>{0xFE, 0xFF}));
  // -2 is stored as 0xFFFE, so reading must restore the sign and not return 65534.
  EXPECT_EQ(DecodeEntier16(octets.data()), -2);
}

}  // namespace
}  // namespace vorn
