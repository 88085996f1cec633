// The plane frame on the screen (EGA 640 x 350): axes, ticks, labels and their
// placement, grid dots, the screen rectangle, and nothing at all when every
// switch is off.
#include "plot/repere.h"

#include <gtest/gtest.h>

#include "run/course_essai.h"

namespace vorn {
namespace {

struct Interrupteurs {
  bool axes = true, grille = true, graduations = true, cadre = false;
};

class Repere : public essais::AvecEcran {
 protected:
  Extended ox = -1, oy = -1, gx = -1, gy = -1;

  void trace(Extended xmin, Extended xmax, Extended ymin, Extended ymax, Interrupteurs i = {}) {
    Probleme& p = LeProbleme;
    p.Xmin = xmin;
    p.Xmax = xmax;
    p.Ymin = ymin;
    p.Ymax = ymax;
    Fenetre(xmin, xmax, ymin, ymax);
    TraceRepere(xmin, xmax, ymin, ymax, ox, oy, gx, gy, i.axes, i.grille, i.graduations, i.cadre);
  }
  // The rows of column c (or columns of row r) in colour 14.
  static std::vector<int> rangees_jaunes(int c) {
    std::vector<int> r;
    for (int y = 0; y <= bgi::MaxY(); ++y)
      if (bgi::LisPixel(c, y) == 14) r.push_back(y);
    return r;
  }
  static std::vector<int> colonnes_jaunes(int y) {
    std::vector<int> r;
    for (int x = 0; x <= bgi::MaxX(); ++x)
      if (bgi::LisPixel(x, y) == 14) r.push_back(x);
    return r;
  }
  std::vector<essais::TexteDessine> libelles(const std::string& texte) const {
    std::vector<essais::TexteDessine> r;
    for (const auto& t : textes)
      if (t.texte == texte) r.push_back(t);
    return r;
  }
};

TEST_F(Repere, SymmetricWindow) {
  trace(-10, 10, -10, 10, {true, false, true, false});
  EXPECT_EQ(ox, 0);
  EXPECT_EQ(oy, 0);
  EXPECT_NEAR(static_cast<double>(gx), 2, 1e-15);
  EXPECT_NEAR(static_cast<double>(gy), 2, 1e-15);
  // Column 100 (x = -6.87) meets only the horizontal axis; row 120 (y = 3.1,
  // between two labels) only the vertical one.
  const auto axe_x = rangees_jaunes(100);
  ASSERT_EQ(axe_x.size(), 1u);
  const auto axe_y = colonnes_jaunes(120);
  ASSERT_EQ(axe_y.size(), 1u);
  const int r0 = axe_x[0], c0 = axe_y[0];
  EXPECT_TRUE(r0 == 174 || r0 == 175);
  EXPECT_TRUE(c0 == 319 || c0 == 320);
  // Ticks three pixels on each side of the axis at -10, -8, ..., 8; none at 10.
  for (int k = -10; k <= 8; k += 2) {
    const int c = colonne(k);
    EXPECT_EQ(bgi::LisPixel(c, r0 - 3), 14) << k;
    EXPECT_EQ(bgi::LisPixel(c, r0 + 3), 14) << k;
  }
  EXPECT_NE(bgi::LisPixel(bgi::MaxX(), r0 - 3), 14);
  // The arrow heads end three pixels back.
  EXPECT_EQ(bgi::LisPixel(bgi::MaxX() - 3, r0 - 3), 14);
  EXPECT_EQ(bgi::LisPixel(c0 - 3, 3), 14);
  EXPECT_EQ(bgi::LisPixel(c0 + 3, 3), 14);
  // Labels -0.8 .. 0.8 below the X axis and right of the Y axis; -1.0 left out.
  for (const char* l : {" -0.8", " -0.6", " -0.4", " -0.2", "  0.0", "  0.2", "  0.4", "  0.6", "  0.8"}) {
    const auto t = libelles(l);
    ASSERT_EQ(t.size(), 2u) << l;
    EXPECT_GT(t[0].y, r0) << l;
    EXPECT_GT(t[1].x, c0) << l;
  }
  EXPECT_TRUE(libelles(" -1.0").empty());
  EXPECT_EQ(libelles("x10").size(), 2u);
  EXPECT_EQ(libelles("   1").size(), 2u);
  // The factor "x10" sits near the arrow end, left of it.
  const auto facteur = libelles("x10");
  EXPECT_GT(facteur[0].x, 590);
  EXPECT_LT(facteur[0].x, bgi::MaxX() - 20);
}

TEST_F(Repere, DottedGridAndFrame) {
  trace(-10, 10, -10, 10, {false, false, false, false});
  // (-8, 1) is at pixel (63.9, 157.05): a grid dot only with the grid on.
  EXPECT_EQ(bgi::LisPixel(64, 157), 0);
  trace(-10, 10, -10, 10, {false, true, false, true});
  EXPECT_EQ(bgi::LisPixel(64, 157), 14);
  EXPECT_EQ(bgi::LisPixel(0, 0), 15);
  EXPECT_EQ(bgi::LisPixel(bgi::MaxX(), bgi::MaxY()), 15);
  EXPECT_EQ(bgi::LisPixel(bgi::MaxX(), 100), 15);
}

TEST_F(Repere, WindowFarFromZero) {
  trace(3.7L, 9.2L, 100, 200, {true, false, true, false});
  EXPECT_NEAR(static_cast<double>(ox), 6, 1e-15);
  EXPECT_NEAR(static_cast<double>(oy), 150, 1e-13);
  EXPECT_NEAR(static_cast<double>(gx), 0.5, 1e-15);
  EXPECT_NEAR(static_cast<double>(gy), 10, 1e-13);
  // x = 6 is pixel column 267.2; y = 150 the middle row.
  EXPECT_EQ(bgi::LisPixel(267, 50), 14);
  const auto axe_x = rangees_jaunes(20);
  ASSERT_EQ(axe_x.size(), 1u);
  EXPECT_TRUE(axe_x[0] == 174 || axe_x[0] == 175);
  EXPECT_FALSE(libelles("  6.0").empty());
}

TEST_F(Repere, LabelsAboveAnAxisAtTheBottom) {
  trace(-10, 10, 0, 10, {true, false, true, false});
  EXPECT_EQ(oy, 0);
  const auto t = libelles(" -0.4");  // an X label only (the Y labels are 0.0 .. 0.9)
  ASSERT_EQ(t.size(), 1u);
  EXPECT_LT(t[0].y, bgi::MaxY() - 8);
}

TEST_F(Repere, LabelsLeftOfAnAxisNearTheRightEdge) {
  trace(-100, 5, -10, 10, {true, false, true, false});
  const int c0 = colonne(0);
  for (const char* l : {" -0.8", "  0.8"}) {
    const auto t = libelles(l);
    ASSERT_FALSE(t.empty()) << l;
    EXPECT_LT(t.back().x, c0) << l;
  }
}

TEST_F(Repere, WithoutTheSwitchNothingIsDrawn) {
  const auto avant = ecran();
  trace(3.7L, 9.2L, 100, 200, {false, false, false, false});
  EXPECT_EQ(ecran(), avant);
  EXPECT_TRUE(textes.empty());
  EXPECT_NEAR(static_cast<double>(ox), 6, 1e-15);
  EXPECT_NEAR(static_cast<double>(oy), 150, 1e-13);
  EXPECT_NEAR(static_cast<double>(gx), 0.5, 1e-15);
  EXPECT_NEAR(static_cast<double>(gy), 10, 1e-13);
}

}  // namespace
}  // namespace vorn
