// The analysis cursor: the inverted cross and its moves, and the cursor loop
// with the keyboard and with the mouse, read-out and strip put back.
#include "analysis/curseur.h"

#include <gtest/gtest.h>

#include "run/course_essai.h"

namespace vorn {
namespace {

class Curseur : public essais::AvecEcran {
 protected:
  void SetUp() override {
    essais::AvecEcran::SetUp();
    Probleme& p = LeProbleme;
    Fenetre(p.Xmin, p.Xmax, p.Ymin, p.Ymax);  // -10 .. 10 on both axes
    LaCourse.DemiX = LaCourse.DemiY = 10;
    // Something under the cursor: coloured bands and a bottom strip.
    for (int c = 0; c < 16; ++c) {
      bgi::PoseStyleRemplissage(bgi::RemplissagePlein, c);
      bgi::Barre(c * 40, 0, c * 40 + 39, bgi::MaxY());
    }
  }
  static int differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  }
};

TEST_F(Curseur, CrossInvertedTwiceRestores) {
  const auto avant = ecran();
  CroixInverse(1, 2);
  const auto croix = ecran();
  // 11 + 11 pixels, the centre inverted twice.
  EXPECT_EQ(differences(avant, croix), 20);
  // (1, 2) is pixel (351.45, 139.6) truncated: (351, 139).
  const int centre = 139 * (bgi::MaxX() + 1) + 351;
  EXPECT_EQ(croix[centre], avant[centre]);
  EXPECT_EQ(croix[centre - 5], 15 - avant[centre - 5]);
  EXPECT_EQ(croix[centre + 5 * (bgi::MaxX() + 1)], 15 - avant[centre + 5 * (bgi::MaxX() + 1)]);
  CroixInverse(1, 2);
  EXPECT_EQ(ecran(), avant);
  // At a corner, off the screen, far away: nothing outside is touched.
  CroixInverse(-10, 10);
  CroixInverse(-10, 10);
  CroixInverse(1e30L, -1e30L);
  EXPECT_EQ(ecran(), avant);
}

TEST_F(Curseur, FastAndSlowMoves) {
  struct Cas {
    bool etendue;
    int code;
    Extended dx, dy;
  };
  const Extended px = 10.0L / 639, py = 10.0L / 349;
  const Cas cas[] = {{true, 72, 0, 10 * py}, {true, 80, 0, -10 * py}, {true, 77, 10 * px, 0},
                     {true, 75, -10 * px, 0}, {true, 71, 0, 0},       {false, 'd', 2 * px, 0},
                     {false, 'g', -2 * px, 0}, {false, 'h', 0, 2 * py}, {false, 'b', 0, -2 * py},
                     {false, 'x', 0, 0}};
  for (const Cas& c : cas) {
    Extended x = 1, y = 2;
    if (c.etendue) {
      DeplacementRapide(c.code, x, y);
    } else {
      DeplacementLent(c.code, x, y);
    }
    EXPECT_EQ(x, 1 + c.dx) << c.code;
    EXPECT_EQ(y, 2 + c.dy) << c.code;
  }
}

TEST_F(Curseur, WithTheKeyboardReadOutAndRemoval) {
  const auto avant = ecran();
  // Start at 55 % of the width and height: (1, 1); right arrow, then d.
  script({"key Right", "type d", "key Esc", "type d"});
  AccesGraphique();
  EXPECT_TRUE(contient("Esc:sortir       Fleches:deplacer vite         d,g,h,b: lentement"));
  EXPECT_TRUE(contient("x=  1.156E+0000  y=  1.000E+0000"));
  EXPECT_TRUE(contient("x=  1.188E+0000  y=  1.000E+0000"));
  EXPECT_TRUE(contient("Le curseur doit:"));
  EXPECT_EQ(ecran(), avant);
}

TEST_F(Curseur, WithTheKeyboardTheMarkStays) {
  const auto avant = ecran();
  script({"key Esc", "type l"});
  AccesGraphique();
  EXPECT_EQ(differences(avant, ecran()), 20);
}

TEST_F(Curseur, WithTheMouseUntilTheRightButton) {
  AvecSouris = SourisPresente();
  ASSERT_TRUE(AvecSouris);
  const auto avant = ecran();
  // The left button does nothing; the right button alone ends.
  script({"mouse 160 87", "mouse 160 87 left", "mouse 160 87 right", "mouse 160 87", "type d"});
  AccesGraphique();
  EXPECT_TRUE(contient("x= -4.992E+0000  y=  5.014E+0000"));
  EXPECT_FALSE(contient("Esc:sortir       Fleches:deplacer vite         d,g,h,b: lentement"));
  EXPECT_EQ(ecran(), avant);
}

}  // namespace
}  // namespace vorn
