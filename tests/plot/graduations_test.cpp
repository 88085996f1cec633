// Round values, one-digit steps, exponents and label texts of the plane frame.
#include "plot/graduations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorn {
namespace {

struct CasValeur {
  Extended entree;
  Extended attendu;
};

// Cuts, never rounds: 0.37 gives 0.3 and 15 gives 10, where rounding would give 0.4 and 20.
TEST(UnChiffre, KeepsTheFirstSignificantDigit) {
  const CasValeur cas[] = {{0.37L, 0.3L}, {2.5L, 2},  {1234, 1000}, {0, 0},
                           {2, 2},        {0.73L, 0.7L}, {15, 10},  {7, 7}};
  // The tolerance is relative to the expected value, so for 0 it is nil and only an exact 0
  // passes.
  for (const auto& c : cas) {
    EXPECT_NEAR(static_cast<double>(UnChiffre(c.entree)), static_cast<double>(c.attendu),
                1e-15 * std::fabs(static_cast<double>(c.attendu)))
        << static_cast<double>(c.entree);
  }
}

// The exponent is that of scientific notation, rounded down: 999 is 9.99e2, so 2, and 0.5 is 5e-1,
// so -1. Zero and NaN have none and give 0.
TEST(ExposantDecimal, IsTheDecimalExponentOfPositiveValues) {
  EXPECT_EQ(ExposantDecimal(10), 1);
  EXPECT_EQ(ExposantDecimal(1), 0);
  EXPECT_EQ(ExposantDecimal(999), 2);
  EXPECT_EQ(ExposantDecimal(0.5L), -1);
  EXPECT_EQ(ExposantDecimal(0.003L), -3);
  EXPECT_EQ(ExposantDecimal(0), 0);
  EXPECT_EQ(ExposantDecimal(std::numeric_limits<Extended>::quiet_NaN()), 0);
}

TEST(ValeurRonde, CutsTheMidpointToFewDigitsInsideTheInterval) {
  struct Cas {
    Extended a, b, attendu;
  };
  // The midpoint of 102 and 109 is 105.5; cut to one or two digits it is 100, outside the
  // interval, so a third digit is kept: 105. Negative midpoints are cut towards zero, -6.45 to -6.
  const Cas cas[] = {{3.7L, 9.2L, 6},   {102, 109, 105}, {-9.2L, -3.7L, -6},
                     {-1, 1, 0},        {100, 200, 150}, {12, 19, 15}};
  for (const auto& c : cas) {
    EXPECT_NEAR(static_cast<double>(ValeurRonde(c.a, c.b)), static_cast<double>(c.attendu), 1e-15)
        << static_cast<double>(c.a) << " " << static_cast<double>(c.b);
  }
}

TEST(ValeurRonde, GivesTheMidpointWhenNoCutFits) {
  // Two neighbouring values: no cut of the midpoint is strictly inside.
  EXPECT_EQ(ValeurRonde(1, std::nextafter(1.0L, 2.0L)), 1);
  EXPECT_EQ(ValeurRonde(5, 5), 5);
  // Bounds in the wrong order have no inside, so the plain midpoint 6 comes back.
  EXPECT_EQ(ValeurRonde(9, 3), 6);
  EXPECT_TRUE(std::isnan(ValeurRonde(0, std::numeric_limits<Extended>::quiet_NaN())));
  EXPECT_TRUE(std::isinf(ValeurRonde(0, std::numeric_limits<Extended>::infinity())));
}

TEST(TexteFixe, WritesFixedDecimalsRightAligned) {
  struct Cas {
    Extended x;
    int largeur, decimales;
    const char* attendu;
  };
  // The width is a minimum: 123456.8 overruns its 5 places uncut. Halves go away from zero, 0.25
  // to 0.3 and -0.25 to -0.3.
  const Cas cas[] = {{-0.8L, 5, 1, " -0.8"},  {0, 5, 1, "  0.0"},    {0.8L, 5, 1, "  0.8"},
                     {1, 4, 0, "   1"},       {-2, 4, 0, "  -2"},    {0.25L, 5, 1, "  0.3"},
                     {-0.25L, 5, 1, " -0.3"}, {123456.78L, 5, 1, "123456.8"},
                     {9.96L, 5, 1, " 10.0"},  {1e25L, 4, 0, "10000000000000000000000000"}};
  for (const auto& c : cas) EXPECT_EQ(TexteFixe(c.x, c.largeur, c.decimales), c.attendu);
  EXPECT_EQ(TexteFixe(std::numeric_limits<Extended>::quiet_NaN(), 5, 1), "  NAN");
}

}  // namespace
}  // namespace vorn
