// The pen orders of the plane frame for the windows that matter: the symmetric
// window, a window away from zero, an axis on the bottom edge, an axis near the
// right edge, and all switches off.
#include "plot/plan_repere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "plot/enregistreur.h"

namespace vorn {
namespace {

using essais::Enregistreur;
using essais::Ordre;

DemandeRepere fenetre(Extended xmin, Extended xmax, Extended ymin, Extended ymax) {
  DemandeRepere d;
  d.xmin = xmin;
  d.xmax = xmax;
  d.ymin = ymin;
  d.ymax = ymax;
  return d;
}

constexpr double tolerance = 1e-12;

TEST(PlanRepere, SymmetricWindowHasTicksEveryTwoAndScaledLabels) {
  Enregistreur e;
  const auto r = PlanRepere(fenetre(-10, 10, -10, 10), e);
  EXPECT_EQ(r.OrigineX, 0);
  EXPECT_EQ(r.OrigineY, 0);
  EXPECT_NEAR(static_cast<double>(r.GraduationX), 2, tolerance);
  EXPECT_NEAR(static_cast<double>(r.GraduationY), 2, tolerance);

  const Extended px = 20.0L / 639, py = 20.0L / 349;
  // Ticks of the X axis: -10, -8, ..., 8, each a move below then a line above.
  std::vector<Extended> ticks;
  for (std::size_t k = 12; k + 1 < e.ordres.size(); ++k) {
    const auto& o = e.ordres[k];
    if (o.nature == 'T' && std::fabs(static_cast<double>(o.y - 3 * py)) < tolerance) ticks.push_back(o.x);
  }
  ASSERT_EQ(ticks.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(static_cast<double>(ticks[i]), -10 + 2 * i, tolerance);

  const auto t = e.textes();
  // 9 X labels (the one of -10 would start left of xmin), "x10", the exponent,
  // 9 Y labels (the one of -10 would reach below ymin), "x10", the exponent.
  ASSERT_EQ(t.size(), 22u);
  const char* attendus[] = {" -0.8", " -0.6", " -0.4", " -0.2", "  0.0",
                            "  0.2", "  0.4", "  0.6", "  0.8"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(t[i].texte, attendus[i]);
    EXPECT_EQ(t[11 + i].texte, attendus[i]);
    EXPECT_NEAR(static_cast<double>(t[i].y), static_cast<double>(-8 * py), tolerance);
  }
  EXPECT_NEAR(static_cast<double>(t[0].x), static_cast<double>(-8 - 13 * px), tolerance);
  EXPECT_NEAR(static_cast<double>(t[4].x), static_cast<double>(-6 * px), tolerance);  // the origin label
  EXPECT_EQ(t[9].texte, "x10");
  EXPECT_NEAR(static_cast<double>(t[9].x), static_cast<double>(10 - 32 * px), tolerance);
  EXPECT_NEAR(static_cast<double>(t[9].y), static_cast<double>(-12 * py), tolerance);
  EXPECT_EQ(t[10].texte, "   1");
  EXPECT_NEAR(static_cast<double>(t[10].y), static_cast<double>(-6 * py), tolerance);
  // Y labels right of the axis.
  EXPECT_NEAR(static_cast<double>(t[11].x), static_cast<double>(2 * px), tolerance);
  EXPECT_NEAR(static_cast<double>(t[15].x), static_cast<double>(4 * px), tolerance);
  EXPECT_NEAR(static_cast<double>(t[15].y), static_cast<double>(4 * py), tolerance);
  EXPECT_EQ(t[20].texte, "x10");
  EXPECT_EQ(t[21].texte, "   1");

  // Grid: 11 vertical lines of 101 dots (ten per step of 2) and 11 horizontal ones.
  EXPECT_EQ(e.compte('P'), 2u * 11 * 101);
}

TEST(PlanRepere, WindowAwayFromZeroCrossesAtRoundValues) {
  Enregistreur e;
  const auto r = PlanRepere(fenetre(3.7L, 9.2L, 100, 200), e);
  EXPECT_NEAR(static_cast<double>(r.OrigineX), 6, tolerance);
  EXPECT_NEAR(static_cast<double>(r.OrigineY), 150, tolerance);
  EXPECT_NEAR(static_cast<double>(r.GraduationX), 0.5, tolerance);
  EXPECT_NEAR(static_cast<double>(r.GraduationY), 10, tolerance);
  // The horizontal axis at y = 150 from xmin to xmax, the vertical at x = 6.
  ASSERT_GE(e.ordres.size(), 4u);
  EXPECT_NEAR(static_cast<double>(e.ordres[0].y), 150, tolerance);
  EXPECT_NEAR(static_cast<double>(e.ordres[1].x), 9.2, tolerance);
  EXPECT_NEAR(static_cast<double>(e.ordres[2].x), 6, tolerance);
  EXPECT_NEAR(static_cast<double>(e.ordres[3].y), 200, tolerance);
  // The exponent of 9.2 is 0: the X labels are the tick values themselves,
  const auto t = e.textes();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t[0].texte, "  4.0");  // from the first tick right of xmin (4).
}

TEST(PlanRepere, LabelsGoAboveAnAxisOnTheBottomEdge) {
  Enregistreur e;
  PlanRepere(fenetre(-10, 10, 0, 10), e);
  const Extended py = 10.0L / 349;
  const auto t = e.textes();
  ASSERT_GE(t.size(), 3u);
  EXPECT_NEAR(static_cast<double>(t[0].y), static_cast<double>(8 * py), tolerance);
  std::size_t x10 = 0;
  while (t[x10].texte != "x10") ++x10;
  EXPECT_NEAR(static_cast<double>(t[x10].y), static_cast<double>(6 * py), tolerance);
  EXPECT_NEAR(static_cast<double>(t[x10 + 1].y), static_cast<double>(12 * py), tolerance);
}

TEST(PlanRepere, LabelsGoLeftOfAnAxisNearTheRightEdge) {
  Enregistreur e;
  const auto r = PlanRepere(fenetre(-100, 5, -10, 10), e);
  EXPECT_EQ(r.OrigineX, 0);
  const Extended px = 105.0L / 639, py = 20.0L / 349;
  const auto t = e.textes();
  // After the X labels, "x10" and the exponent come the Y labels.
  std::size_t k = 0;
  while (t[k].texte != "x10") ++k;
  k += 2;
  ASSERT_LT(k + 1, t.size());
  EXPECT_NEAR(static_cast<double>(t[k].x), static_cast<double>(-32 * px), 1e-9);
  std::size_t origine = k;
  while (std::fabs(static_cast<double>(t[origine].y - 4 * py)) > 1e-9) ++origine;
  EXPECT_NEAR(static_cast<double>(t[origine].x), static_cast<double>(-30 * px), 1e-9);
  EXPECT_EQ(t.back().texte, "   1");
  EXPECT_NEAR(static_cast<double>(t.back().x), static_cast<double>(-25 * px), 1e-9);
}

TEST(PlanRepere, AllSwitchesOffDrawsNothingButReturnsTheChoices) {
  Enregistreur e;
  auto d = fenetre(3.7L, 9.2L, 100, 200);
  d.axes = d.grille = d.graduations = d.cadre = false;
  const auto r = PlanRepere(d, e);
  EXPECT_TRUE(e.ordres.empty());
  EXPECT_NEAR(static_cast<double>(r.OrigineX), 6, tolerance);
  EXPECT_NEAR(static_cast<double>(r.GraduationY), 10, tolerance);
}

TEST(PlanRepere, InvalidWindowDrawsNothing) {
  Enregistreur e;
  PlanRepere(fenetre(1, 1, 0, 1), e);
  PlanRepere(fenetre(0, std::numeric_limits<Extended>::quiet_NaN(), 0, 1), e);
  EXPECT_TRUE(e.ordres.empty());
}

}  // namespace
}  // namespace vorn
