// Lines, clipping, rectangles, bars, polygons and flood fill, pixel by pixel.
#include "outils.h"

#include <set>
#include <utility>

namespace vorn::bgi::essai {
namespace {

using Points = std::set<std::pair<int, int>>;

// Compares whole sets of pixels on a 640 x 350 screen of 16 colours, so a stray pixel fails a test
// just as a missing one does.
class Trace : public Ecran {
 protected:
  void SetUp() override {
    Ecran::SetUp();
    demarre(PiloteEGA, 1);
  }
  // Collects the pixels of exactly this colour, in screen coordinates whatever the viewport. The
  // set drops drawing order, so a line and its reverse compare equal.
  static Points lit(int couleur) {
    Points p;
    for (int y = 0; y <= MaxY(); ++y) {
      for (int x = 0; x <= MaxX(); ++x) {
        if (pixel(x, y) == couleur) p.insert({x, y});
      }
    }
    return p;
  }
};

TEST_F(Trace, LinesIncludeBothEndsAndFollowTheMidpointRule) {
  struct Cas {
    int x1, y1, x2, y2;
    Points attendu;
  };
  // From (0, 0) to (4, 2) the exact heights at x = 1 and x = 3 are 0.5 and 1.5, and both round up,
  // to 1 and 2. The reversed line must give the same pixels. In the last case y is the longer
  // side, so there is one pixel a row instead of one a column.
  const Cas cas[] = {
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {4, 2, 0, 0, {{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}},
      {5, 5, 5, 5, {{5, 5}}},
      {2, 7, 2, 4, {{2, 4}, {2, 5}, {2, 6}, {2, 7}}},
      {1, 1, 3, 3, {{1, 1}, {2, 2}, {3, 3}}},
      {10, 0, 9, 3, {{10, 0}, {10, 1}, {9, 2}, {9, 3}}},
  };
  for (const Cas& c : cas) {
    EffaceEcran();
    PoseCouleur(14);
    Ligne(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(lit(14), c.attendu) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  }
}

TEST_F(Trace, ExclusiveOrInvertsEachPixelOnceAndTwiceRestores) {
  bariole();
  const auto avant = copie();
  PoseModeEcriture(OuExclusif);
  PoseCouleur(14);
  // Includes both diagonals, a line clipped on two sides, a single point and a nearly flat line.
  // Each is drawn twice, and the screen must then match the saved copy exactly.
  const int lignes[][4] = {{0, 0, 639, 349}, {639, 0, 0, 349}, {-50, 10, 700, 300}, {100, 100, 100, 100}, {3, 200, 600, 201}};
  for (const auto& l : lignes) {
    Ligne(l[0], l[1], l[2], l[3]);
    Ligne(l[0], l[1], l[2], l[3]);
    EXPECT_EQ(copie(), avant) << l[0] << "," << l[1];
  }
  EffaceEcran();
  Ligne(0, 0, 30, 7);
  // Columns 0 to 30 make 31 pixels. One visited twice would be back at 0 and missing from the
  // count.
  EXPECT_EQ(lit(14).size(), 31u) << "one inversion a pixel, end points included";
}

// A clipped line draws exactly the pixels of the whole line that are inside.
TEST_F(Trace, ClippingKeepsExactlyTheVisiblePixels) {
  const int zone[4] = {100, 80, 300, 200};
  const int cas[][4] = {
      {150, 100, 250, 180},   // inside
      {20, 120, 200, 130},    // from the left
      {200, 90, 400, 170},    // to the right
      {120, 10, 260, 150},    // from above
      {180, 150, 240, 290},   // to below
      {0, 0, 639, 349},       // corner to corner
      {639, 349, 0, 0},       // and back
      {0, 349, 639, 0},
      {-1000, 140, 2000, 141},  // far beyond both sides
      {50, 50, 90, 60},       // wholly outside
      {100, 80, 100, 80},     // a point on the corner
      {301, 50, 301, 300},    // just right of the zone
      {-5000, -3000, 5000, 3000},
  };
  PoseCouleur(9);
  for (const auto& c : cas) {
    // Removes the viewport left by the previous case, so the reference line is drawn on the whole
    // screen. The colour is set again afterwards, as the defaults may replace it.
    ReglagesParDefaut();
    EffaceEcran();
    PoseCouleur(9);
    Ligne(c[0], c[1], c[2], c[3]);
    // The reference is the whole line cut down to the zone. A clipper that started afresh from the
    // cut end points could round differently and shift pixels, which this comparison would catch.
    Points entier = lit(9);
    Points attendu;
    for (auto p : entier) {
      if (p.first >= zone[0] && p.first <= zone[2] && p.second >= zone[1] && p.second <= zone[3]) attendu.insert(p);
    }
    EffaceEcran();
    PoseZoneAffichage(zone[0], zone[1], zone[2], zone[3], true);
    // Coordinates count from the viewport's corner, so it is subtracted to draw the same line:
    // (150, 100) becomes (50, 20).
    Ligne(c[0] - zone[0], c[1] - zone[1], c[2] - zone[0], c[3] - zone[1]);
    EXPECT_EQ(lit(9), attendu) << c[0] << "," << c[1] << " -> " << c[2] << "," << c[3];
  }
}

TEST_F(Trace, HugeCoordinatesNeverWriteOutside) {
  PoseCouleur(1);
  PoseStyleRemplissage(RemplissagePlein, 1);
  // The two ends are 4000000000 apart, beyond a 32-bit int, so the differences need a wider type
  // or clipping beforehand.
  Ligne(-2000000000, -2000000000, 2000000000, 2000000000);
  Ligne(2147483647, 0, -2147483647, 349);
  Rectangle(-2000000000, 10, 2000000000, 20);
  Barre(-2000000000, 30, 2000000000, 40);
  // The bar has to reach both screen edges: a width that wrapped round could leave it short or
  // empty.
  EXPECT_EQ(pixel(0, 30), 1);
  EXPECT_EQ(pixel(639, 40), 1);
}

TEST_F(Trace, StylesAndThickLines) {
  PoseCouleur(2);
  PoseStyleTrait(TraitPointille, 0, TraitNormal);
  Ligne(0, 0, 15, 0);
  // The dotted pattern is two pixels on, two off, starting at the line's first point.
  EXPECT_EQ(lit(2), (Points{{0, 0}, {1, 0}, {4, 0}, {5, 0}, {8, 0}, {9, 0}, {12, 0}, {13, 0}}));
  EffaceEcran();
  PoseStyleTrait(TraitPlein, 0, TraitEpais);
  Ligne(10, 10, 12, 10);
  // A thick line is three pixels across: three columns by rows 9 to 11 make nine.
  EXPECT_EQ(lit(2).size(), 9u);
  EXPECT_EQ(pixel(11, 9), 2);
  EXPECT_EQ(pixel(11, 11), 2);
}

TEST_F(Trace, RectangleAndBarEdges) {
  PoseCouleur(3);
  Rectangle(12, 8, 10, 5);  // corners in any order
  Points contour;
  // The corners belong to the horizontal sides, so the vertical ones cover rows 6 and 7 only.
  for (int x = 10; x <= 12; ++x) contour.insert({x, 5}), contour.insert({x, 8});
  for (int y = 6; y <= 7; ++y) contour.insert({10, y}), contour.insert({12, y});
  EXPECT_EQ(lit(3), contour);
  PoseModeEcriture(OuExclusif);
  Rectangle(10, 5, 12, 8);
  // A corner shared by two sides and inverted twice would keep colour 3 and show up here.
  EXPECT_TRUE(lit(3).empty()) << "each outline pixel inverted once";

  PoseStyleRemplissage(RemplissagePlein, 4);
  Barre(20, 30, 23, 31);
  Points barre;
  for (int x = 20; x <= 23; ++x) barre.insert({x, 30}), barre.insert({x, 31});
  EXPECT_EQ(lit(4), barre);

  PoseStyleRemplissage(RemplissageVide, 4);
  Barre(20, 30, 21, 31);
  // The exclusive-or mode is still on, yet the empty fill writes 0 over four of the bar's eight
  // pixels. Bars replace what is there; combining with 0 would have left all eight.
  EXPECT_EQ(lit(4).size(), 4u);
}

TEST_F(Trace, FillPatternsAreAnchoredToTheScreen) {
  PoseStyleRemplissage(RemplissagePointsSerres, 1);
  Barre(0, 0, 7, 7);
  // This pattern lights one pixel in four, so 16 of the 64.
  EXPECT_EQ(lit(1).size(), 16u);
  EXPECT_EQ(pixel(0, 0), 1);
  EXPECT_EQ(pixel(1, 0), 0);
  for (int motif = RemplissageVide; motif <= RemplissageUtilisateur; ++motif) {
    EffaceEcran();
    PoseStyleRemplissage(motif, 5);
    Barre(0, 0, 15, 15);
    long n = static_cast<long>(lit(5).size());
    // The bar covers 16 x 16 = 256 pixels. The solid fill must light them all, the empty one none,
    // and the others must leave some lit and some not.
    long attendu_min = motif == RemplissagePlein ? 256 : motif == RemplissageVide ? 0 : 1;
    long attendu_max = motif == RemplissagePlein ? 256 : motif == RemplissageVide ? 0 : 255;
    EXPECT_GE(n, attendu_min) << "pattern " << motif;
    EXPECT_LE(n, attendu_max) << "pattern " << motif;
  }
}

TEST_F(Trace, FilledPolygonFillsInsideAndOutlines) {
  PoseCouleur(14);
  PoseStyleRemplissage(RemplissagePlein, 1);
  const Sommet carre[] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
  PolygoneRempli(carre);
  // The square is 11 x 11 because both ends count: 40 pixels of outline in the drawing colour and
  // 9 x 9 = 81 inside in the fill colour.
  EXPECT_EQ(lit(14).size(), 40u);
  EXPECT_EQ(lit(1).size(), 81u);
  EXPECT_EQ(pixel(15, 15), 1);
  EXPECT_EQ(pixel(9, 15), 0);
  const Sommet triangle[] = {{100, 100}, {-100, 300}, {700, 300}};  // partly off screen
  PolygoneRempli(triangle);
  // Row 200 of the triangle runs from x = 0 to x = 400, so this point is well inside although two
  // corners are off the screen.
  EXPECT_EQ(pixel(100, 200), 1);
}

TEST_F(Trace, FloodFillClosedShapeAndWholeScreen) {
  PoseCouleur(15);
  Rectangle(120, 140, 140, 170);
  PoseStyleRemplissage(RemplissagePlein, 2);
  Remplissage(130, 160, 15);
  // The inside spans columns 121 to 139 and rows 141 to 169; the border itself keeps its colour.
  EXPECT_EQ(lit(2).size(), 19u * 29u);
  EXPECT_EQ(pixel(119, 150), 0);
  EXPECT_EQ(pixel(141, 150), 0);

  EffaceEcran();
  PoseStyleRemplissage(RemplissageEntrelace, 6);  // a pattern that leaves pixels at 0
  // Pixels the pattern leaves at 0 look unfilled, so the fill must remember where it has been, or
  // it could go round for ever.
  Remplissage(320, 175, 15);
  PoseStyleRemplissage(RemplissagePlein, 7);
  Remplissage(0, 0, 15);
  EXPECT_EQ(lit(7).size(), 640u * 350u) << "the whole screen, no recursion";

  Remplissage(10, 10, 7);  // seed on the border colour: nothing
  EXPECT_EQ(lit(7).size(), 640u * 350u);
  // A seed outside the screen has to return without reading or writing there.
  Remplissage(-1, 5, 15);
  Remplissage(640, 5, 15);
}

TEST_F(Trace, FloodFillStaysInTheViewport) {
  PoseZoneAffichage(100, 100, 199, 149, true);
  PoseStyleRemplissage(RemplissagePlein, 3);
  // The seed is relative to the viewport, at (105, 105) on the screen. No pixel has the border
  // colour, so the viewport's edges alone stop the fill.
  Remplissage(5, 5, 15);
  EXPECT_EQ(lit(3).size(), 100u * 50u);
  EXPECT_EQ(pixel(99, 100), 0);
  EXPECT_EQ(pixel(100, 100), 3);
}

TEST_F(Trace, PixelsOutsideAreIgnored) {
  PosePixel(-1, 0, 5);
  PosePixel(640, 0, 5);
  PosePixel(0, 350, 5);
  EXPECT_EQ(allumes(), 0);
  EXPECT_EQ(LisPixel(-1, -1), 0);
  EXPECT_EQ(LisPixel(1000, 1000), 0);
  PoseZoneAffichage(10, 10, 20, 20, true);
  // Relative to the corner this is (21, 10) on the screen, one column past the right edge.
  PosePixel(11, 0, 5);  // outside the viewport
  EXPECT_EQ(allumes(), 0);
  PosePixel(0, 0, 5);
  EXPECT_EQ(pixel(10, 10), 5);
  EXPECT_EQ(LisPixel(0, 0), 5);
  EffaceZone();
  EXPECT_EQ(allumes(), 0);
}

}  // namespace
}  // namespace vorn::bgi::essai
