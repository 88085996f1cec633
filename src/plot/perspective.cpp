// The perspective frame and projection. Offsets of arrow heads, ticks and
// labels are multiples of one pixel in world units (du across, dv up), as in
// the plane frame.
#include "plot/perspective.h"

#include <cmath>
#include <numbers>

#include "bgi/bgi.h"
#include "graphics/graphique.h"
#include "graphics/monde.h"
#include "plot/graduations.h"
#include "plot/repere.h"
#include "problem/probleme.h"

namespace vorn {

// Draws a fixed three-axis frame for a box and maps space points into the same oblique view. The
// settings of LeProbleme are copied into a DemandeRepere3D, from which the scales, the window and
// the sines are computed; the frame plan and the point mapping both work from that state, so
// points and graduations share the same scales. The angles turn the points only, as the frame
// reads none of their sines. This global keeps the state between calls: TraceRepere3D must fill it
// before Projette is used, and again after a change of bounds or angles.
EtatProjection Projection;

namespace {

constexpr Extended degre = std::numbers::pi_v<Extended> / 180;

bool fini(Extended v) { return reels::isfinite(v); }

// trunc(longueur / pas) when it is a sensible count of graduations, else -1.
long compte(Extended longueur, Extended pas) {
  // Written as !(pas > 0) so that a NaN step is refused too.
  if (!(pas > 0) || !fini(pas) || !fini(longueur)) return -1;
  const Extended q = longueur / pas;
  // The bound comes before the cast, since converting a real too large for long is undefined; a
  // reversed interval gives a negative q.
  if (!fini(q) || q < 0 || q > MaxGraduations) return -1;
  return static_cast<long>(reels::trunc(q));
}

Extended plus_grand_module(Extended a, Extended b) { return reels::fmax(reels::fabs(a), reels::fabs(b)); }

void segment(CrayonRepere& c, Extended x1, Extended y1, Extended x2, Extended y2) {
  c.Deplace(x1, y1);
  c.Trace(x2, y2);
}

void texte(CrayonRepere& c, Extended u, Extended v, const Chaine& t) {
  c.Deplace(u, v);
  c.Ecris(t);
}

// The label of a graduation: the value over the power of ten of the axis.
Chaine etiquette(Extended valeur, Extended diviseur) { return TexteFixe(valeur / diviseur, 5, 1); }

}  // namespace

EtatProjection CalculeProjection(const DemandeRepere3D& d) {
  EtatProjection e;
  e.AngleFuite = 30;
  const Extended alpha = e.AngleFuite * degre;
  e.SinAlpha = reels::sin(alpha);
  e.CosAlpha = reels::cos(alpha);
  e.Hauteur = d.BorneSupZ - d.BorneInfZ;
  // With this k the whole depth drops by exactly Hauteur: a box of 0..10 on each axis gives k = 10
  // / (10 * 0.866) = 1.155, and the x axis ends at v = -10.
  e.EchelleFuite = e.Hauteur / ((d.BorneSupX - d.BorneInfX) * e.CosAlpha);
  // Makes the y width equal to the sideways run of the x axis: the same box gives 0.577 and a
  // window of -5.77..5.77 by -10..10. z needs no scale, one unit of it being one unit of v.
  e.EchelleY3D = e.EchelleFuite * e.SinAlpha * (d.BorneSupX - d.BorneInfX) / (d.BorneSupY - d.BorneInfY);
  const Extended umin = -(d.BorneSupY - d.BorneInfY) * e.EchelleY3D;
  e.FenetrePerspective = {umin, -umin, -e.Hauteur, e.Hauteur};
  e.BorneInfX = d.BorneInfX;
  e.BorneInfY = d.BorneInfY;
  e.BorneInfZ = d.BorneInfZ;
  e.SinPsi = reels::sin(d.Precession * degre);
  e.CosPsi = reels::cos(d.Precession * degre);
  e.SinTheta = reels::sin(d.Nutation * degre);
  e.CosTheta = reels::cos(d.Nutation * degre);
  e.SinPhi = reels::sin(d.RotationPropre * degre);
  e.CosPhi = reels::cos(d.RotationPropre * degre);
  return e;
}

Graduations3D CalculeGraduations3D(const DemandeRepere3D& d, const EtatProjection& e) {
  Graduations3D g;
  const BoiteMonde& f = e.FenetrePerspective;
  // The window is twice as high as the box, so a tenth of it is a fifth of the z range: 0..10
  // gives GZ = 2 and nZ = 5.
  g.GZ = UnChiffre((f.ymax - f.ymin) / 10);
  g.GY = UnChiffre((d.BorneSupY - d.BorneInfY) / 5);
  g.GX = UnChiffre((d.BorneSupX - d.BorneInfX) / 10);
  g.nZ = compte(d.BorneSupZ - d.BorneInfZ, g.GZ);
  g.nY = compte(d.BorneSupY - d.BorneInfY, g.GY);
  g.nX = compte(d.BorneSupX - d.BorneInfX, g.GX);
  return g;
}

void PlanRepere3D(const DemandeRepere3D& d, const EtatProjection& e, CrayonRepere& c) {
  const BoiteMonde& f = e.FenetrePerspective;
  // Tested before the divisions by maxx and maxy and before the first pen order, so a refused view
  // leaves no partial frame. A reversed z range stops here as well, because it turns the window
  // round.
  if (!fini(f.xmin) || !fini(f.xmax) || !fini(f.ymin) || !fini(f.ymax) || !(f.xmax > f.xmin) ||
      !(f.ymax > f.ymin) || d.maxx <= 0 || d.maxy <= 0 || !fini(e.EchelleFuite) || !fini(e.EchelleY3D))
    return;
  const Extended umin = f.xmin, umax = f.xmax, vmin = f.ymin, vmax = f.ymax;
  const Extended du = (umax - umin) / d.maxx;
  const Extended dv = (vmax - vmin) / d.maxy;
  const Extended k = e.EchelleFuite, s = e.EchelleY3D;
  const Extended sa = e.SinAlpha, ca = e.CosAlpha;
  const Extended profondeur = d.BorneSupX - d.BorneInfX;
  // By the choice of k this end is the window corner (umin, vmin), up to rounding, which is why
  // the arrow head of the x axis is drawn from there.
  const Extended fuite_u = -profondeur * k * sa;  // end of the x axis
  const Extended fuite_v = -profondeur * k * ca;

  // Axes and arrow heads.
  segment(c, 0, 0, fuite_u, fuite_v);
  segment(c, 0, 0, umax, 0);
  segment(c, 0, 0, 0, vmax);
  segment(c, umax, 0, umax - 3 * du, 3 * dv);
  segment(c, umax, 0, umax - 3 * du, -3 * dv);
  segment(c, 0, vmax, -3 * du, vmax - 3 * dv);
  segment(c, 0, vmax, 3 * du, vmax - 3 * dv);
  segment(c, umin, vmin, umin, vmin + 5 * dv);
  segment(c, umin, vmin, umin + 5 * du, vmin);

  const Graduations3D g = CalculeGraduations3D(d, e);
  const auto ux = [&](long j) { return -j * g.GX * k * sa; };
  const auto vx = [&](long j) { return -j * g.GX * k * ca; };

  if (d.Graduation3D) {
    // Ticks stop at n - 1 while the grids below run to n: for z in 0..10 the ticks stand at 2, 4,
    // 6 and 8, and a fifth would fall on the arrow tip.
    for (long j = 1; j <= g.nZ - 1; ++j) segment(c, -3 * du, j * g.GZ, 3 * du, j * g.GZ);
    for (long j = 1; j <= g.nY - 1; ++j) {
      // Both offsets use dv, which keeps the tick parallel to the x axis; du across and dv up
      // would change its slope when the two differ.
      const Extended u = j * g.GY * s;
      segment(c, u + 3 * dv * sa, 3 * dv * ca, u - 3 * dv * sa, -3 * dv * ca);
    }
    for (long j = 1; j <= g.nX - 1; ++j) segment(c, ux(j) - 3 * du, vx(j), ux(j) + 3 * du, vx(j));

    // A count of -1 drops the power-of-ten factor along with the labels; a count of 0 or 1 has no
    // label but still gets the factor.
    if (g.nY >= 0) {
      // The bound farther from zero sets one exponent for the whole axis: 0..10 gives 1, so the
      // graduation at 2 reads 0.2.
      const int ey = ExposantDecimal(plus_grand_module(d.BorneInfY, d.BorneSupY));
      const Extended diviseur = PuissanceDix(ey);
      for (long j = 1; j <= g.nY - 1; ++j) {
        // Graduations count from the lower bound, not from zero: bounds 3 and 13 give a step of 2
        // and the values 5, 7, 9 and 11.
        texte(c, j * g.GY * s + 9 * du * sa - 25 * du, 9 * du * ca, etiquette(d.BorneInfY + j * g.GY, diviseur));
      }
      texte(c, umax - 32 * du, 6 * dv, "x10");
      texte(c, umax - 27 * du, 12 * dv, TexteFixe(ey, 4, 0));
    }
    if (g.nZ >= 0) {
      const int ez = ExposantDecimal(plus_grand_module(d.BorneInfZ, d.BorneSupZ));
      const Extended diviseur = PuissanceDix(ez);
      for (long j = 1; j <= g.nZ - 1; ++j) texte(c, 2 * du, j * g.GZ, etiquette(d.BorneInfZ + j * g.GZ, diviseur));
      texte(c, 3 * du, vmax - 10 * dv, "x10");
      texte(c, 7 * du, vmax - 5 * dv, TexteFixe(ez, 4, 0));
    }
    if (g.nX >= 0) {
      const int ex = ExposantDecimal(plus_grand_module(d.BorneInfX, d.BorneSupX));
      const Extended diviseur = PuissanceDix(ex);
      for (long j = 1; j <= g.nX - 1; ++j) texte(c, ux(j) - 35 * du, vx(j), etiquette(d.BorneInfX + j * g.GX, diviseur));
      texte(c, umin + 15 * du, vmin + 6 * dv, "x10");
      texte(c, umin + 27 * du, vmin + 12 * dv, TexteFixe(ex, 4, 0));
    }
  }

  // Grids of single points, every graduation line of the plane.
  if (d.GrilleYoz) {
    // Starting m at 1 keeps the dots off the axis, and a count of -1 leaves the loop empty.
    for (long j = 1; j <= g.nZ; ++j) {
      for (int m = 1; m <= 100; ++m) c.Point(m * umax / 100, j * g.GZ);
    }
    for (long j = 1; j <= g.nY; ++j) {
      for (int m = 1; m <= 100; ++m) c.Point(j * g.GY * s, m * vmax / 100);
    }
  }
  if (d.GrilleXoy) {
    for (long j = 1; j <= g.nX; ++j) {
      for (int m = 1; m <= 100; ++m) c.Point(ux(j) + m * umax / 100, vx(j));
    }
    for (long j = 1; j <= g.nY; ++j) {
      // Each dot advances by a fraction of the x axis vector, so the line runs parallel to that
      // axis from its y graduation.
      for (int m = 1; m <= 200; ++m) c.Point(j * g.GY * s + fuite_u * m / 200, fuite_v * m / 200);
    }
  }
  if (d.GrilleXoz) {
    for (long j = 1; j <= g.nX; ++j) {
      for (int m = 1; m <= 100; ++m) c.Point(ux(j), vx(j) + m * vmax / 100);
    }
    for (long j = 1; j <= g.nZ; ++j) {
      for (int m = 1; m <= 200; ++m) c.Point(fuite_u * m / 200, j * g.GZ + fuite_v * m / 200);
    }
  }
}

void ProjetteAvec(const EtatProjection& e, Extended x, Extended y, Extended z, Extended& u, Extended& v) {
  const Extended cps = e.CosPsi, sps = e.SinPsi, ct = e.CosTheta, st = e.SinTheta, cph = e.CosPhi,
                 sph = e.SinPhi;
  // The turn is about the origin of the coordinates, not the corner of the box; with three zero
  // angles p1, p2 and p3 are x, y and z.
  const Extended p1 = x * (cps * cph - sps * ct * sph) + y * (sps * cph + cps * ct * sph) + z * st * sph;
  const Extended p2 = x * (-cps * sph - sps * ct * cph) + y * (-sps * sph + cps * ct * cph) + z * st * cph;
  const Extended p3 = x * sps * st - y * cps * st + z * ct;
  // The lower bounds are subtracted after the turn, so the box applies to the turned coordinates.
  // With the 0..10 box and zero angles, (10, 0, 0) gives 11.55 here, then u = -5.77 and v = -10,
  // the tip of the x axis.
  const Extended fuite = (p1 - e.BorneInfX) * e.EchelleFuite;
  u = (p2 - e.BorneInfY) * e.EchelleY3D - fuite * e.SinAlpha;
  v = (p3 - e.BorneInfZ) - fuite * e.CosAlpha;
}

DemandeRepere3D DemandeDuProbleme() {
  const Probleme& p = LeProbleme;
  DemandeRepere3D d;
  d.BorneInfX = p.BorneInfX;
  d.BorneSupX = p.BorneSupX;
  d.BorneInfY = p.BorneInfY;
  d.BorneSupY = p.BorneSupY;
  d.BorneInfZ = p.BorneInfZ;
  d.BorneSupZ = p.BorneSupZ;
  d.Precession = p.Precession;
  d.Nutation = p.Nutation;
  d.RotationPropre = p.RotationPropre;
  d.GrilleXoy = p.GrilleXoy;
  d.GrilleXoz = p.GrilleXoz;
  d.GrilleYoz = p.GrilleYoz;
  d.Graduation3D = p.Graduation3D;
  d.maxx = bgi::MaxX();
  d.maxy = bgi::MaxY();
  return d;
}

void TraceRepere3D() {
  bgi::PoseStyleTexte(bgi::FontePetite, bgi::TexteHorizontal, 4);
  const DemandeRepere3D d = DemandeDuProbleme();
  Projection = CalculeProjection(d);
  const BoiteMonde& f = Projection.FenetrePerspective;
  // Must come before PlanRepere3D, whose pen orders are in the units of this window.
  Fenetre(f.xmin, f.xmax, f.ymin, f.ymax);
  Couleur(Graphique.TableCouleurs[14]);
  CrayonGraphique crayon;
  PlanRepere3D(d, Projection, crayon);
  bgi::PoseStyleTexte(bgi::FonteDefaut, bgi::TexteHorizontal, 1);
}

void Projette(Extended x, Extended y, Extended z, Extended& u, Extended& v) { ProjetteAvec(Projection, x, y, z, u, v); }

}  // namespace vorn
