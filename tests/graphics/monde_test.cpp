// World drawing at pixel level on the 640 x 350 EGA screen: the window map,
// refused windows, clipping, markers, exclusive-or, and coordinates too large
// or not finite.
#include "graphics/monde.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "graphics/banc_graphique.h"
#include "graphics/graphique.h"

namespace vorn {
namespace {

constexpr Extended infini = std::numeric_limits<Extended>::infinity();
const Extended pas_un_nombre = std::numeric_limits<Extended>::quiet_NaN();

class Monde640x350 : public test::BancGraphique {
 protected:
  void SetUp() override {
    BancGraphique::SetUp();
    demarre(bgi::PiloteEGA, 1);
  }
  static int pixel(int x, int y) { return bgi::LisPixel(x, y); }
};

TEST_F(Monde640x350, WindowCornersFallOnTheScreenCorners) {
  Fenetre(0, 10, 0, 5);
  ASSERT_EQ(LisErreur(), 0);
  const PixelEcran bas_droite = VersPixel(10, 0);
  EXPECT_EQ(bas_droite.x, 639);
  EXPECT_EQ(bas_droite.y, 349);
  const PixelEcran haut_gauche = VersPixel(0, 5);
  EXPECT_EQ(haut_gauche.x, 0);
  EXPECT_EQ(haut_gauche.y, 0);
  Point(10, 0);
  Point(0, 5);
  EXPECT_EQ(pixel(639, 349), 15);
  EXPECT_EQ(pixel(0, 0), 15);
  EXPECT_EQ(pixels_allumes(), 2);
}

TEST_F(Monde640x350, RefusedWindowsChangeNothing) {
  Fenetre(0, 10, 0, 5);
  const Extended inf = infini;
  const Extended bornes[][4] = {
      {1, 1, 0, 1}, {0, 1E100L, 0, 1}, {0, 1, 1, 1}, {0, 1, 2, 1}, {-1E100L, 0, 0, 1},
      {0, 1E-101L, 0, 1}, {0, inf, 0, 1}, {pas_un_nombre, 1, 0, 1}, {0, 1, 0, pas_un_nombre},
  };
  for (const auto& b : bornes) {
    Fenetre(b[0], b[1], b[2], b[3]);
    EXPECT_EQ(LisErreur(), 25) << static_cast<double>(b[0]) << " " << static_cast<double>(b[1]) << " "
                               << static_cast<double>(b[2]) << " " << static_cast<double>(b[3]);
    EXPECT_EQ(Monde.Fenetre.xmax, 10);
    EXPECT_EQ(Monde.Fenetre.ymax, 5);
  }
  EXPECT_EQ(VersPixel(10, 0).x, 639);
}

TEST_F(Monde640x350, AdmittedWindowsAreTheOnesMappedWithoutAnErrorCode) {
  struct Cas {
    Extended xmin, xmax, ymin, ymax;
    bool admise;
  };
  const Cas cas[] = {
      {0, 10, 0, 5, true},
      {-4.9E99L, 4.9E99L, -4.9E99L, 4.9E99L, true},
      {0, 1E-97L, 0, 1E-97L, true},
      {1, 1, 0, 1, false},
      {pas_un_nombre, 1, 0, 1, false},
      {-9E99L, 9E99L, 0, 1, false},  // the width overflows
      {0, 1, -6E99L, 6E99L, false},  // the height
      {0, 1E-99L, 0, 1, false},      // the horizontal scale
      {0, 1, 0, 2E-98L, false},      // the vertical scale
  };
  for (const Cas& c : cas) {
    LisErreur();
    EXPECT_EQ(FenetreAdmise(c.xmin, c.xmax, c.ymin, c.ymax), c.admise) << static_cast<double>(c.xmax);
    Fenetre(c.xmin, c.xmax, c.ymin, c.ymax);
    EXPECT_EQ(LisErreur() == 0, c.admise) << static_cast<double>(c.xmax) << " " << static_cast<double>(c.ymax);
  }
}

TEST_F(Monde640x350, ARefusedWindowIsAFatalReportNamingFenetre) {
  PoseArretSurErreur(true);
  EXPECT_EQ(test::Sortie([] { Fenetre(1, 1, 0, 1); }), CodeSortieErreur);
  EXPECT_EQ(test::DerniereLigne(), "Erreur fatale 25: 'Taille fenêtre incorrecte' détectée dans Fenetre.");
}

// (0, 0) to (1E6, 1E6) in the unit window: the line leaves the screen at its
// top-right corner and is clipped near the box corner (6, 6); the pen's world
// position is the far point, the origin of the next segment.
TEST_F(Monde640x350, ALongSegmentIsClippedTowardsTheBoxCorner) {
  Fenetre(0, 1, 0, 1);
  Deplace(0, 0);
  Trace(1E6L, 1E6L);
  EXPECT_EQ(LisErreur(), 0);
  EXPECT_EQ(pixel(0, 349), 15);
  EXPECT_EQ(pixel(639, 0), 15);
  EXPECT_EQ(Monde.PointCourant.x, 1E6L);
  EXPECT_EQ(Monde.PointCourant.y, 1E6L);
  // The library's pen stopped at the clipped end, about six window sizes out.
  EXPECT_NEAR(bgi::PositionX(), 6 * 639, 639 / 128 + 1);
  EXPECT_NEAR(bgi::PositionY(), 349 - 6 * 349, 349 / 128 + 1);

  // From (1E6, 1E6) to (0.5, 0), nearly the line y = x - 0.5: enters the
  // screen at the middle of its right edge.
  const int avant = pixels_allumes();
  Trace(0.5L, 0);
  EXPECT_EQ(pixel(320, 349), 15);
  EXPECT_EQ(pixel(100, 349), 0);  // not a segment from (0, 0)
  int au_bord = 0;
  for (int y = 172; y <= 177; ++y) au_bord += pixel(639, y) == 15;
  EXPECT_GE(au_bord, 1);
  EXPECT_GT(pixels_allumes(), avant);
}

TEST_F(Monde640x350, SegmentsBeyondOneSideDrawNothing) {
  Fenetre(0, 1, 0, 1);
  Deplace(-20, 0.5L);
  Trace(-30, 0.7L);
  Deplace(0.5L, 20);
  Trace(0.2L, 30);
  Deplace(5, 12);  // passes outside the box's top-right corner
  Trace(12, 5);
  EXPECT_EQ(LisErreur(), 0);
  EXPECT_EQ(pixels_allumes(), 0);
  EXPECT_EQ(Monde.PointCourant.x, 12);
}

TEST_F(Monde640x350, PointsOutsideTheScreenDrawNothing) {
  Fenetre(0, 1, 0, 1);
  Point(7, 0.5L);     // beyond the box
  Point(2, 0.5L);     // in the box, off the screen
  Point(-0.01L, 0.5L);
  EXPECT_EQ(pixels_allumes(), 0);
  Point(0.5L, 0.5L);
  EXPECT_EQ(pixel(320, 175), 15);
  EXPECT_EQ(pixels_allumes(), 1);
}

// With the window (0, 639, 0, 349) world units are pixels (y upwards).
TEST_F(Monde640x350, CroixIsAFiveByFivePlus) {
  Fenetre(0, 639, 0, 349);
  Croix(100, 100);  // pixel (100, 249)
  for (int d = -2; d <= 2; ++d) {
    EXPECT_EQ(pixel(100 + d, 249), 15) << d;
    EXPECT_EQ(pixel(100, 249 + d), 15) << d;
  }
  EXPECT_EQ(pixels_allumes(), 9);
  EXPECT_EQ(bgi::PositionX(), 100);
  EXPECT_EQ(bgi::PositionY(), 249);
  Croix(5000, 100);  // outside the box: nothing, the pen's world position moves
  EXPECT_EQ(pixels_allumes(), 9);
  EXPECT_EQ(Monde.PointCourant.x, 5000);
}

TEST_F(Monde640x350, RondIsADiamondEightBySixAndIsClipped) {
  Fenetre(0, 639, 0, 349);
  Rond(100, 100);  // pixel (100, 249): vertices 4 left and right, 3 up and down
  EXPECT_EQ(pixel(96, 249), 15);
  EXPECT_EQ(pixel(104, 249), 15);
  EXPECT_EQ(pixel(100, 246), 15);
  EXPECT_EQ(pixel(100, 252), 15);
  EXPECT_EQ(pixel(100, 249), 0);
  EXPECT_EQ(pixel(95, 249), 0);
  EXPECT_EQ(pixel(100, 245), 0);
  EXPECT_EQ(Monde.PointCourant.x, 100);
  EXPECT_EQ(Monde.PointCourant.y, 100);

  Efface();
  Rond(0, 100);  // half off the left edge: only the right half shows
  EXPECT_EQ(LisErreur(), 0);
  EXPECT_EQ(pixel(4, 249), 15);
  EXPECT_EQ(pixel(0, 246), 15);
  EXPECT_EQ(pixel(0, 252), 15);
  EXPECT_LE(pixels_allumes(), 9);
}

TEST_F(Monde640x350, ExclusiveOrTwiceRestoresTheScreen) {
  Fenetre(0, 10, 0, 5);
  bgi::PoseStyleRemplissage(bgi::RemplissagePlein, 3);
  bgi::Barre(100, 100, 400, 250);
  Couleur(15);
  Point(1, 1);
  const std::vector<std::uint8_t> avant = ecran();
  Couleur(-14);
  const auto polyligne = [] {
    Deplace(-20, 2.5L);
    Trace(5, 2.5L);
    Trace(5, 4);
    Trace(8, 1);
    Trace(40, 30);
    Point(1, 1);
    Croix(2, 2);
    Rond(7, 3);
  };
  polyligne();
  EXPECT_EQ(pixel(20, 175), 14);          // yellow over black
  EXPECT_EQ(pixel(200, 175), 3 ^ 14);     // inverted over the cyan bar
  EXPECT_EQ(pixel(64, 279), 15 ^ 14);     // the point drawn before
  EXPECT_NE(ecran(), avant);
  polyligne();
  EXPECT_EQ(ecran(), avant);
  EXPECT_EQ(LisErreur(), 0);
}

TEST_F(Monde640x350, EcrisWritesAtThePenAndMovesItPastTheText) {
  Fenetre(0, 639, 0, 349);
  Couleur(14);
  Deplace(100, 149);  // pixel (100, 200)
  Ecris("MM");
  EXPECT_EQ(Monde.PointCourant.x, 116);
  EXPECT_EQ(bgi::PositionX(), 116);
  int dessus = 0;
  for (int x = 100; x < 116; ++x) {
    for (int y = 192; y <= 200; ++y) dessus += pixel(x, y) == 14;
  }
  EXPECT_GT(dessus, 10);
  int dessous = 0;
  for (int x = 100; x < 116; ++x) dessous += pixel(x, 202) != 0;
  EXPECT_EQ(dessous, 0);
}

TEST_F(Monde640x350, TooLargeOrNotFiniteEndsAreRefusedAndThePenStays) {
  Fenetre(0, 1, 0, 1);
  const Extended refuses[][2] = {{1E100L, 0}, {0, -1E100L}, {infini, 0.5L}, {pas_un_nombre, 0.5L}, {0.5L, pas_un_nombre}};
  for (const auto& r : refuses) {
    Deplace(0.25L, 0.25L);
    Trace(r[0], r[1]);
    EXPECT_EQ(LisErreur(), 32) << static_cast<double>(r[0]) << " " << static_cast<double>(r[1]);
    EXPECT_EQ(Monde.PointCourant.x, 0.25L);
  }
  EXPECT_EQ(pixels_allumes(), 0);
}

TEST_F(Monde640x350, MarkersAtPointsThatAreNotNumbersDrawNothing) {
  Fenetre(0, 1, 0, 1);
  Point(pas_un_nombre, 0.5L);
  Point(0.5L, infini);
  Croix(pas_un_nombre, pas_un_nombre);
  EXPECT_EQ(LisErreur(), 0);
  Rond(pas_un_nombre, 0.5L);
  EXPECT_EQ(LisErreur(), 109);  // reported inside Rond, under its code
  Deplace(infini, 0.5L);
  Trace(0.5L, 0.5L);  // nothing to draw from an infinite pen
  EXPECT_EQ(LisErreur(), 0);
  EXPECT_EQ(pixels_allumes(), 0);
}

// A window much narrower than the spacing of its coordinates' values (a deep
// zoom far from the origin): the clipping must still end.
TEST_F(Monde640x350, ClippingEndsInAWindowBelowThePrecisionOfItsBounds) {
  Fenetre(1E6L, 1E6L + 1E-12L, 0, 1);
  ASSERT_EQ(LisErreur(), 0);
  Deplace(1E6L, 0.5L);
  Trace(2E6L, 0.5L);
  Trace(0, 0);
  EXPECT_EQ(Monde.PointCourant.x, 0);
}


// Pixels are rounded as lround would: halves away from zero, the values next
// to them the nearest way, beyond the bound clamped.
TEST_F(Monde640x350, PixelsRoundAsLround) {
  Fenetre(0, 639, 0, 349);  // one unit a pixel across
  ASSERT_EQ(Monde.EchelleX, 1);
  std::vector<Extended> valeurs;
  for (int k = -40; k <= 40; ++k) {
    const Extended v = k / 4.0L;
    valeurs.insert(valeurs.end(), {v, std::nextafter(v, -infini), std::nextafter(v, infini)});
  }
  valeurs.insert(valeurs.end(), {1E6L, -1E6L, 2E6L, -3E7L, 999999.5L, -999999.5L, 0.49999999999999999997L});
  for (const Extended v : valeurs) {
    const long attendu = std::lround(std::clamp(v, -1E6L, 1E6L));
    EXPECT_EQ(VersPixel(v, 0).x, attendu) << static_cast<double>(v);
  }
}

// ---- A curve's segment from the end of the previous one ----

// What a drawing leaves: the screen, the pen, the world pen and its code.
struct Plume {
  std::uint64_t ecran = 0;  // a hash of every pixel, or 0
  int x = 0, y = 0;
  PointMonde courant;
  std::uint8_t code = 0;

  bool operator==(const Plume& b) const {
    return ecran == b.ecran && x == b.x && y == b.y && code == b.code &&
           std::memcmp(&courant.x, &b.courant.x, 10) == 0 && std::memcmp(&courant.y, &b.courant.y, 10) == 0;
  }
};

// Random walks of two curves of their own colours, with steps that stay on one
// pixel, leave the clipping box or go beyond any window, in copy and
// exclusive-or modes, solid, dotted and thick lines, two curves of one colour,
// and a window changed on the way: the same screen, pen and state after every
// segment as Deplace then Trace.
TEST_F(Monde640x350, TraceSuiteDrawsAsDeplaceThenTrace) {
  for (int reglage = 0; reglage < 6; ++reglage) {
    const int couleurs[2] = {reglage == 1 ? -3 : 4, reglage == 5 ? 4 : 9};
    std::vector<Plume> reference;
    for (const bool suite : {false, true}) {
      bgi::EffaceEcran();
      Fenetre(-10, 10, -10, 10);
      std::array<PointMonde, 2> precedent{PointMonde{0, 0}, PointMonde{1, 1}};
      std::array<FinSegment, 2> fins{};
      std::mt19937_64 h(static_cast<unsigned>(reglage));
      std::uniform_int_distribution<int> genre(0, 19);
      std::uniform_real_distribution<double> unite(-1, 1);
      std::vector<Plume> plumes;
      for (int n = 0; n < 800; ++n) {
        if (n == 400) Fenetre(-20, 5, -3, 30);
        for (std::size_t courbe = 0; courbe < 2; ++courbe) {
          const PointMonde q = precedent[courbe];
          PointMonde p = q;
          const int k = genre(h);
          const Extended e = k < 8 ? 1E-4L : k < 16 ? 0.3L : k < 19 ? 30 : 1E120L;
          p.x += e * unite(h);
          p.y += e * unite(h);
          if (std::fabs(p.x) > 1E99L || std::fabs(p.y) > 1E99L) p = {0.5L, -0.5L};
          Couleur(couleurs[courbe]);
          bgi::PoseStyleTrait(reglage == 2 ? bgi::TraitPointille : bgi::TraitPlein, 0xFFFF,
                              reglage == 3 ? bgi::TraitEpais : bgi::TraitNormal);
          if (suite) {
            TraceSuite(fins[courbe], q.x, q.y, p.x, p.y);
          } else {
            Deplace(q.x, q.y);
            Trace(p.x, p.y);
          }
          LisErreur();
          precedent[courbe] = p;
          std::uint64_t empreinte = 0;  // the screen, every 16th step (the pen at every one)
          if (n % 16 == 15) {
            empreinte = 1469598103934665603ULL;
            for (const std::uint8_t o : ecran()) empreinte = (empreinte ^ o) * 1099511628211ULL;
          }
          plumes.push_back({empreinte, bgi::PositionX(), bgi::PositionY(), Monde.PointCourant, Monde.CodeCourant});
        }
      }
      if (!suite) {
        reference = std::move(plumes);
        continue;
      }
      ASSERT_EQ(plumes.size(), reference.size());
      for (std::size_t i = 0; i < plumes.size(); ++i) {
        ASSERT_TRUE(plumes[i] == reference[i]) << "reglage " << reglage << " segment " << i;
      }
    }
  }
}

// Ends whose map lands within a few extended steps of a half pixel, in
// windows whose scales are not exact: the pixel of a continued segment is the
// one of the map computed in extended precision and rounded as lround, in
// both directions from each half.
TEST_F(Monde640x350, TraceSuiteRoundsEndsNearHalfPixels) {
  struct Cas {
    Extended xmin, xmax, ymin, ymax;
  };
  const Cas fenetres[] = {{0, 7, 0, 3}, {-1.3L, 2.9L, -0.7L, 0.1L}, {1E10L, 1E10L + 1, -1E-5L, 3E-5L}, {-50, 51, 0, 37}};
  for (const Cas& f : fenetres) {
    Fenetre(f.xmin, f.xmax, f.ymin, f.ymax);
    ASSERT_EQ(LisErreur(), 0);
    FinSegment fin;
    PointMonde precedent{f.xmin, f.ymin};
    for (int k = 3; k < 630; k += 37) {
      for (const int pas : {-3, -1, 0, 1, 2}) {
        const Extended demi = k + 0.5L;
        Extended x = (demi - Monde.DecalageX) / Monde.EchelleX;
        Extended y = (demi / 2 - Monde.DecalageY) / Monde.EchelleY;
        for (int n = 0; n < std::abs(pas); ++n) {
          x = std::nextafter(x, pas > 0 ? infini : -infini);
          y = std::nextafter(y, pas > 0 ? infini : -infini);
        }
        TraceSuite(fin, precedent.x, precedent.y, x, y);
        ASSERT_EQ(LisErreur(), 0);
        const long px = std::lround(x * Monde.EchelleX + Monde.DecalageX);
        const long py = std::lround(y * Monde.EchelleY + Monde.DecalageY);
        EXPECT_EQ(bgi::PositionX(), px) << k << " " << pas;
        EXPECT_EQ(bgi::PositionY(), py) << k << " " << pas;
        EXPECT_EQ(fin.pixel.x, px);
        EXPECT_EQ(fin.pixel.y, py);
        EXPECT_EQ(VersPixel(x, y).x, px);
        precedent = {x, y};
      }
    }
  }
}

}  // namespace
}  // namespace vorn
