// Pop-up geometry: box, faces, item strips and the mouse test.
#include <gtest/gtest.h>

#include "ui/geometrie.h"

namespace vorn {
namespace {

// Width is 8 * 15 + 19 and height 8 * 5 + 16. The faces come from shifting the box 10 right and 6
// up, so the top face spans x 25..164 and the right face ends at y 66 - 6 = 60.
TEST(Geometrie, BoxAndFaces) {
  // The main menu: at (15, 10), five items, "Lancer trace..." (15) the widest.
  const Geometrie g = CalculeGeometrie(15, 10, 15, 5);
  EXPECT_EQ(g.Boite.x1, 15);
  EXPECT_EQ(g.Boite.y1, 10);
  EXPECT_EQ(g.Boite.x2, 15 + 120 + 19);
  EXPECT_EQ(g.Boite.y2, 10 + 40 + 16);
  EXPECT_EQ(g.FaceHaut.x1, 25);
  EXPECT_EQ(g.FaceHaut.y1, 4);
  EXPECT_EQ(g.FaceHaut.x2, 164);
  EXPECT_EQ(g.FaceHaut.y2, 10);
  EXPECT_EQ(g.FaceDroite.x1, 154);
  EXPECT_EQ(g.FaceDroite.y1, 10);
  EXPECT_EQ(g.FaceDroite.x2, 164);
  EXPECT_EQ(g.FaceDroite.y2, 60);
}

// The leading "!" is not counted, so a lone "!" measures 0 like an empty item.
TEST(Geometrie, DisabledItemsAreMeasuredWithoutTheirMark) {
  EXPECT_EQ(LargeurArticle("!Grise"), 5);
  EXPECT_EQ(LargeurArticle("Normal"), 6);
  EXPECT_EQ(LargeurArticle(""), 0);
  EXPECT_EQ(LargeurArticle("!"), 0);
}

// Item 2's strip starts at 10 + 8 * 2 + 7 = 33 and stays one pixel inside the frame on both sides.
TEST(Geometrie, ItemStripsAndBaselines) {
  const RectangleEcran boite{15, 10, 154, 66};
  const RectangleEcran b = BandeArticle(boite, 2);
  EXPECT_EQ(b.x1, 16);
  EXPECT_EQ(b.x2, 153);
  EXPECT_EQ(b.y1, 33);
  EXPECT_EQ(b.y2, 41);
  EXPECT_EQ(BaseArticle(boite, 2), 42);
  EXPECT_EQ(BaseTitre(boite), 20);
}

// Item i answers for the 8 rows from y1 + 8 * i + 6, so rows 24..31 are item 1 and row 32 is item
// 2. The frame columns 15 and 154 belong to no item.
TEST(Geometrie, ItemUnderTheMouse) {
  const RectangleEcran boite{15, 10, 154, 66};
  struct Cas {
    int x;
    int y;
    int article;  // 0: none
  };
  for (const Cas& c : {Cas{16, 24, 1}, Cas{100, 31, 1}, Cas{100, 32, 2}, Cas{100, 23, 0}, Cas{100, 63, 5},
                       Cas{100, 64, 0}, Cas{15, 35, 0}, Cas{154, 35, 0}, Cas{153, 35, 2}}) {
    const auto a = ArticleSousSouris(boite, 5, c.x, c.y);
    EXPECT_EQ(a.value_or(0), c.article) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace vorn
