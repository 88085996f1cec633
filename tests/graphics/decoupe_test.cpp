// Clipping codes and the bisection clipper, on the box of the window (0, 1, 0, 1).
#include "graphics/decoupe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorn {
namespace {

// The clipping box of the window (0, 1, 0, 1): five window sizes on each side.
constexpr BoiteMonde boite{-5, 6, -5, 6};
constexpr Extended tolerance = 1.0L / 128;
constexpr Extended infini = std::numeric_limits<Extended>::infinity();
const Extended pas_un_nombre = std::numeric_limits<Extended>::quiet_NaN();

struct CasCode {
  Extended x;
  Extended y;
  std::uint8_t code;
};

TEST(CodeHors, EachSideAndCornerHasItsBits) {
  const CasCode cas[] = {
      {0.5L, 0.5L, 0},
      {6, 6, 0},  // the sides count as inside
      {-5, -5, 0},
      {6.001L, 0, HorsDroite},
      {-5.001L, 0, HorsGauche},
      {0, 6.001L, HorsHaut},
      {0, -5.001L, HorsBas},
      {7, 7, HorsDroite | HorsHaut},
      {-7, -7, HorsGauche | HorsBas},
      {infini, 0, HorsDroite},
      {0, -infini, HorsBas},
      {pas_un_nombre, 0, HorsDroite | HorsGauche},
      {0, pas_un_nombre, HorsHaut | HorsBas},
  };
  for (const CasCode& c : cas) {
    EXPECT_EQ(CodeHors(boite, c.x, c.y), c.code) << "(" << static_cast<double>(c.x) << ", " << static_cast<double>(c.y) << ")";
  }
}

struct CasDecoupe {
  const char* nom;
  PointMonde p1;
  PointMonde p2;
  bool visible;
  PointMonde attendu1;  // ends of the visible part, within the tolerance
  PointMonde attendu2;
};

TEST(Decoupe, KeepsTheVisiblePartWithinTheToleranceOfTheBorder) {
  const CasDecoupe cas[] = {
      {"both inside", {0, 0}, {1, 1}, true, {0, 0}, {1, 1}},
      {"second far outside", {0, 0}, {1E6L, 1E6L}, true, {0, 0}, {6, 6}},
      {"first far outside", {-1E6L, 0.5L}, {0.5L, 0.5L}, true, {-5, 0.5L}, {0.5L, 0.5L}},
      {"through the box", {-100, 0.5L}, {100, 0.5L}, true, {-5, 0.5L}, {6, 0.5L}},
      {"corner to corner", {-50, -50}, {50, 50}, true, {-5, -5}, {6, 6}},
      {"both left", {-20, 0.5L}, {-30, 0.7L}, false, {}, {}},
      {"both above", {-20, 10}, {30, 9}, false, {}, {}},
      {"passing outside a corner", {5, 12}, {12, 5}, false, {}, {}},
  };
  for (const CasDecoupe& c : cas) {
    PointMonde p1 = c.p1;
    PointMonde p2 = c.p2;
    const bool visible = Decoupe(boite, tolerance, tolerance, p1, CodeHors(boite, c.p1.x, c.p1.y), p2,
                                 CodeHors(boite, c.p2.x, c.p2.y));
    ASSERT_EQ(visible, c.visible) << c.nom;
    if (!visible) continue;
    EXPECT_NEAR(static_cast<double>(p1.x), static_cast<double>(c.attendu1.x), 1.0 / 128) << c.nom;
    EXPECT_NEAR(static_cast<double>(p1.y), static_cast<double>(c.attendu1.y), 1.0 / 128) << c.nom;
    EXPECT_NEAR(static_cast<double>(p2.x), static_cast<double>(c.attendu2.x), 1.0 / 128) << c.nom;
    EXPECT_NEAR(static_cast<double>(p2.y), static_cast<double>(c.attendu2.y), 1.0 / 128) << c.nom;
  }
}

// Tolerances below the spacing of the values near the border: the two ends
// become neighbours before they are that close, and the bisection must end.
TEST(Affine, EndsWithTolerancesBelowThePrecision) {
  PointMonde p{1E40L, 0.5L};
  Affine(boite, 1E-100L, 1E-100L, p, PointMonde{0.5L, 0.5L});
  EXPECT_NEAR(static_cast<double>(p.x), 6.0, 1E-12);
  EXPECT_EQ(p.y, 0.5L);
}

}  // namespace
}  // namespace vorn
