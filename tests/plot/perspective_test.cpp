// The perspective view without a screen: the projection state of the default
// box, points turned by each Euler angle, the graduations and grids of the
// default box, and boxes whose counts cannot be trusted; then on the screen
// (EGA 640 x 350): the window of the view and its axes.
#include "plot/perspective.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "plot/enregistreur.h"
#include "run/course_essai.h"

namespace vorn {
namespace {

using essais::Enregistreur;
using essais::Ordre;

constexpr double tolerance = 1e-9;

double d(Extended v) { return static_cast<double>(v); }

void projette(const DemandeRepere3D& demande, Extended x, Extended y, Extended z, double& u, double& v) {
  Extended uu = 0, vv = 0;
  ProjetteAvec(CalculeProjection(demande), x, y, z, uu, vv);
  u = d(uu);
  v = d(vv);
}

TEST(Perspective, DefaultBoxScalesWindowAndUnitPoints) {
  const DemandeRepere3D boite;
  const EtatProjection e = CalculeProjection(boite);
  EXPECT_NEAR(d(e.Hauteur), 10, tolerance);
  EXPECT_NEAR(d(e.EchelleFuite), 1.1547005383792515, tolerance);
  EXPECT_NEAR(d(e.EchelleY3D), 0.5773502691896258, tolerance);
  EXPECT_NEAR(d(e.FenetrePerspective.xmin), -5.773502691896258, tolerance);
  EXPECT_NEAR(d(e.FenetrePerspective.xmax), 5.773502691896258, tolerance);
  EXPECT_NEAR(d(e.FenetrePerspective.ymin), -10, tolerance);
  EXPECT_NEAR(d(e.FenetrePerspective.ymax), 10, tolerance);

  struct Cas {
    Extended x, y, z;
    double u, v;
  };
  const Cas cas[] = {{0, 0, 0, 0, 0}, {10, 0, 0, -5.773502691896258, -10}, {0, 10, 0, 5.773502691896258, 0},
                     {0, 0, 10, 0, 10}};
  for (const Cas& c : cas) {
    double u = 0, v = 0;
    projette(boite, c.x, c.y, c.z, u, v);
    EXPECT_NEAR(u, c.u, tolerance) << d(c.x) << " " << d(c.y) << " " << d(c.z);
    EXPECT_NEAR(v, c.v, tolerance) << d(c.x) << " " << d(c.y) << " " << d(c.z);
  }
}

TEST(Perspective, EachAngleTurnsAPointOntoAnotherAxis) {
  // Each angle of 90 degrees alone: the point lands where the other point
  // lands with no angle at all.
  struct Cas {
    Extended psi, theta, phi;
    Extended x, y, z;     // turned point
    Extended x0, y0, z0;  // where it lands, unturned
  };
  const Cas cas[] = {
      {90, 0, 0, 1, 0, 0, 0, -1, 0},  // precession: x goes to -y
      {0, 90, 0, 0, 0, 1, 0, 1, 0},   // nutation: z goes to y
      {0, 0, 90, 1, 0, 0, 0, -1, 0},  // own rotation: x goes to -y
      {90, 0, 0, 0, 1, 0, 1, 0, 0},   // precession: y goes to x
  };
  const DemandeRepere3D droit;
  for (const Cas& c : cas) {
    DemandeRepere3D tourne;
    tourne.Precession = c.psi;
    tourne.Nutation = c.theta;
    tourne.RotationPropre = c.phi;
    double u = 0, v = 0, u0 = 0, v0 = 0;
    projette(tourne, c.x, c.y, c.z, u, v);
    projette(droit, c.x0, c.y0, c.z0, u0, v0);
    EXPECT_NEAR(u, u0, tolerance) << d(c.psi) << " " << d(c.theta) << " " << d(c.phi);
    EXPECT_NEAR(v, v0, tolerance) << d(c.psi) << " " << d(c.theta) << " " << d(c.phi);
  }
}

TEST(Perspective, DefaultBoxGraduationsLabelsAndGrids) {
  const DemandeRepere3D boite;
  const EtatProjection e = CalculeProjection(boite);
  const Graduations3D g = CalculeGraduations3D(boite, e);
  EXPECT_NEAR(d(g.GZ), 2, tolerance);
  EXPECT_NEAR(d(g.GY), 2, tolerance);
  EXPECT_NEAR(d(g.GX), 1, tolerance);
  EXPECT_EQ(g.nZ, 5);
  EXPECT_EQ(g.nY, 5);
  EXPECT_EQ(g.nX, 10);

  Enregistreur r;
  PlanRepere3D(boite, e, r);
  // Nine segments of axes and arrow heads, then 4 z, 4 y and 9 x ticks.
  EXPECT_EQ(r.compte('T'), 9u + 4 + 4 + 9);
  const Extended du = 2 * 5.773502691896258L / 639;
  std::vector<double> z;
  for (std::size_t k = 1; k < r.ordres.size(); ++k) {
    const Ordre& o = r.ordres[k];
    const Ordre& avant = r.ordres[k - 1];
    if (o.nature == 'T' && avant.nature == 'D' && std::fabs(d(avant.x + 3 * du)) < tolerance &&
        std::fabs(d(o.x - 3 * du)) < tolerance)
      z.push_back(d(o.y));
  }
  ASSERT_EQ(z.size(), 4u);
  for (int j = 0; j < 4; ++j) EXPECT_NEAR(z[j], 2 * (j + 1), tolerance);

  const std::vector<Chaine> attendus = {"  0.2", "  0.4", "  0.6", "  0.8", "x10", "   1",  // y
                                        "  0.2", "  0.4", "  0.6", "  0.8", "x10", "   1",  // z
                                        "  0.1", "  0.2", "  0.3", "  0.4", "  0.5", "  0.6",
                                        "  0.7", "  0.8", "  0.9", "x10",   "   1"};  // x
  EXPECT_EQ(r.chaines(), attendus);
  // Grid dots: yoz 5 x 100 + 5 x 100, xoy 10 x 100 + 5 x 200, xoz 10 x 100 + 5 x 200.
  EXPECT_EQ(r.compte('P'), 1000u + 2000 + 2000);

  DemandeRepere3D sans;
  sans.GrilleXoy = sans.GrilleXoz = sans.GrilleYoz = sans.Graduation3D = false;
  Enregistreur nu;
  PlanRepere3D(sans, CalculeProjection(sans), nu);
  EXPECT_EQ(nu.compte('T'), 9u);
  EXPECT_EQ(nu.compte('P') + nu.compte('E'), 0u);
}

TEST(Perspective, UntrustworthyCountsDrawNoGraduations) {
  const Extended inf = std::numeric_limits<Extended>::infinity();
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  struct Cas {
    const char* nom;
    Extended xi, xs, yi, ys, zi, zs;
  };
  const Cas cas[] = {
      {"flat z", 0, 10, 0, 10, 3, 3},
      {"flat x", 4, 4, 0, 10, 0, 10},
      {"range overflows", -1e4000L, 1e4000L, 0, 10, 0, 10},
      {"not a number", 0, nan, 0, 10, 0, 10},
      {"infinite", 0, 10, -inf, 10, 0, 10},
      {"tiny", 0, 1e-4940L, 0, 1e-4940L, 0, 1e-4940L},
  };
  for (const Cas& c : cas) {
    DemandeRepere3D boite;
    boite.BorneInfX = c.xi;
    boite.BorneSupX = c.xs;
    boite.BorneInfY = c.yi;
    boite.BorneSupY = c.ys;
    boite.BorneInfZ = c.zi;
    boite.BorneSupZ = c.zs;
    const EtatProjection e = CalculeProjection(boite);
    const Graduations3D g = CalculeGraduations3D(boite, e);
    for (const long n : {g.nX, g.nY, g.nZ}) {
      EXPECT_GE(n, -1) << c.nom;
      EXPECT_LE(n, MaxGraduations) << c.nom;
    }
    Enregistreur r;
    PlanRepere3D(boite, e, r);
    // At most the axes, and the ticks, labels and grids of sensible axes.
    EXPECT_LE(r.ordres.size(), 20000u) << c.nom;
  }
}

class PerspectiveEcran : public essais::AvecEcran {};

TEST_F(PerspectiveEcran, FrameSetsTheWindowAndDrawsTheAxesFromTheCentre) {
  TraceRepere3D();
  EXPECT_NEAR(d(Monde.Fenetre.xmin), -5.773502691896258, tolerance);
  EXPECT_NEAR(d(Monde.Fenetre.ymax), 10, tolerance);
  const int cx = (bgi::MaxX() + 1) / 2, cy = (bgi::MaxY() + 1) / 2;
  // z runs up the middle column, y along the middle row to the right edge.
  for (int y = 5; y < cy - 2; y += 7) EXPECT_EQ(bgi::LisPixel(cx, y), 14) << y;
  for (int x = cx + 2; x < bgi::MaxX() - 5; x += 9) EXPECT_EQ(bgi::LisPixel(x, cy), 14) << x;
  // The x axis recedes to the lower left corner.
  EXPECT_EQ(bgi::LisPixel(0, bgi::MaxY()), 14);
  Extended u = 0, v = 0;
  Projette(0, 10, 0, u, v);
  EXPECT_NEAR(d(u), 5.773502691896258, tolerance);
  EXPECT_NEAR(d(v), 0, tolerance);
}

}  // namespace
}  // namespace vorn
