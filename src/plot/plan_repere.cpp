// The plane frame, order by order. Axes cross at 0 when the window holds it,
// else at a round value inside (ValeurRonde); graduations are a tenth of the
// window cut to one digit (UnChiffre). Ticks run from the first multiple of the
// step at or right of the left edge to the last one strictly before the arrow
// end; labels are the tick values divided by the power of ten of the larger
// bound, one decimal in five characters, and go below (left of) the axis unless
// the axis runs within the lowest twentieth (rightmost fifteenth) of the window.
// The grid dots every graduation line ten times per step of the other axis.
#include "plot/plan_repere.h"

#include <algorithm>
#include <cmath>

#include "plot/graduations.h"

namespace vorn {

namespace {

// trunc toward zero of a count of graduation steps. For a valid window the
// quotients stay below a few hundred; one that is not finite or beyond
// MaxGraduations gives 0.
long compte(Extended q) {
  if (!reels::isfinite(q) || reels::fabs(q) > MaxGraduations) return 0;
  return static_cast<long>(reels::trunc(q));
}

// The graduations of an axis can be drawn: a positive finite step, and
// counts of steps on either side of the origin that are finite and bounded.
bool axe_gradue(Extended pas, Extended avant, Extended apres) {
  if (!(pas > 0) || !reels::isfinite(pas)) return false;
  const Extended n1 = avant / pas, n2 = apres / pas;
  return reels::isfinite(n1) && reels::isfinite(n2) && reels::fabs(n1) <= MaxGraduations &&
         reels::fabs(n2) <= MaxGraduations;
}

bool fenetre_dessinable(const DemandeRepere& d) {
  return reels::isfinite(d.xmin) && reels::isfinite(d.xmax) && reels::isfinite(d.ymin) &&
         reels::isfinite(d.ymax) && d.xmax > d.xmin && d.ymax > d.ymin && d.maxx > 0 &&
         d.maxy > 0;
}

Extended origine(Extended bas, Extended haut) {
  return (bas <= 0 && 0 <= haut) ? 0 : ValeurRonde(bas, haut);
}

Extended plus_grand_module(Extended a, Extended b) { return std::max(reels::fabs(a), reels::fabs(b)); }

}  // namespace

ResultatRepere PlanRepere(const DemandeRepere& d, CrayonRepere& crayon) {
  const Extended w = d.xmax - d.xmin;
  const Extended h = d.ymax - d.ymin;
  ResultatRepere r;
  r.OrigineX = origine(d.xmin, d.xmax);
  r.OrigineY = origine(d.ymin, d.ymax);
  r.GraduationX = UnChiffre(w / 10);
  r.GraduationY = UnChiffre(h / 10);
  if (!fenetre_dessinable(d)) return r;

  const Extended a = r.OrigineX, b = r.OrigineY;
  const Extended gx = r.GraduationX, gy = r.GraduationY;
  const Extended px = w / d.maxx, py = h / d.maxy;

  if (d.axes) {
    crayon.Deplace(d.xmin, b);
    crayon.Trace(d.xmax, b);
    crayon.Deplace(a, d.ymin);
    crayon.Trace(a, d.ymax);
    crayon.Deplace(d.xmax, b);
    crayon.Trace(d.xmax - 3 * px, b + 3 * py);
    crayon.Deplace(d.xmax, b);
    crayon.Trace(d.xmax - 3 * px, b - 3 * py);
    crayon.Deplace(a, d.ymax);
    crayon.Trace(a - 3 * px, d.ymax - 3 * py);
    crayon.Deplace(a, d.ymax);
    crayon.Trace(a + 3 * px, d.ymax - 3 * py);
  }

  const bool gradue_x = axe_gradue(gx, a - d.xmin, d.xmax - a);
  const bool gradue_y = axe_gradue(gy, b - d.ymin, d.ymax - b);
  if (d.graduations && gradue_x && gradue_y) {
    const long i1 = -compte((a - d.xmin) / gx), i2 = compte((d.xmax - a) / gx) - 1;
    const long j1 = -compte((b - d.ymin) / gy), j2 = compte((d.ymax - b) / gy) - 1;
    for (long i = i1; i <= i2; ++i) {
      const Extended x = a + i * gx;
      crayon.Deplace(x, b - 3 * py);
      if (x < d.xmax) crayon.Trace(x, b + 3 * py);
    }
    for (long j = j1; j <= j2; ++j) {
      const Extended y = b + j * gy;
      crayon.Deplace(a - 3 * px, y);
      if (y < d.ymax) crayon.Trace(a + 3 * px, y);
    }

    // X labels: below the axis, or above it when it runs along the bottom.
    const int ex = ExposantDecimal(plus_grand_module(d.xmin, d.xmax));
    const Extended diviseur_x = PuissanceDix(ex);
    const bool dessous = b - d.ymin > h / 20;
    const Extended dy_texte = dessous ? -8 * py : 8 * py;
    for (long i = i1; i <= i2; ++i) {
      const Extended x = a + i * gx;
      if (!(x - 13 * px >= d.xmin && x < d.xmax)) continue;
      if (i == 0) {
        crayon.Deplace(a - 6 * px, b + dy_texte);
      } else {
        crayon.Deplace(x - 13 * px, b + dy_texte);
      }
      crayon.Ecris(TexteFixe(x / diviseur_x, 5, 1));
    }
    crayon.Deplace(d.xmax - 32 * px, dessous ? b - 12 * py : b + 6 * py);
    crayon.Ecris("x10");
    crayon.Deplace(d.xmax - 27 * px, dessous ? b - 6 * py : b + 12 * py);
    crayon.Ecris(TexteFixe(ex, 4, 0));

    // Y labels: right of the axis, or left of it when it runs near the right edge.
    const int ey = ExposantDecimal(plus_grand_module(d.ymin, d.ymax));
    const Extended diviseur_y = PuissanceDix(ey);
    const bool a_droite = d.xmax - a > w / 15;
    for (long j = j1; j <= j2; ++j) {
      const Extended y = b + j * gy;
      if (!(y - 8 * py >= d.ymin && y < d.ymax)) continue;
      if (j == 0) {
        crayon.Deplace(a_droite ? a + 4 * px : a - 30 * px, b + 4 * py);
      } else {
        crayon.Deplace(a_droite ? a + 2 * px : a - 32 * px, y);
      }
      crayon.Ecris(TexteFixe(y / diviseur_y, 5, 1));
    }
    crayon.Deplace(a_droite ? a + 4 * px : a - 32 * px, d.ymax - 13 * py);
    crayon.Ecris("x10");
    crayon.Deplace(a_droite ? a + 9 * px : a - 25 * px, d.ymax - 8 * py);
    crayon.Ecris(TexteFixe(ey, 4, 0));
  }

  if (d.grille && gradue_x && gradue_y) {
    const long nx1 = compte((a - d.xmin) / gx), nx2 = compte((d.xmax - a) / gx);
    const long ny1 = compte((b - d.ymin) / gy), ny2 = compte((d.ymax - b) / gy);
    for (long i = -nx1; i <= nx2; ++i) {
      for (long k = -10 * ny1; k <= 10 * ny2; ++k) crayon.Point(a + i * gx, b + k * gy / 10);
    }
    for (long j = -ny1; j <= ny2; ++j) {
      for (long k = -10 * nx1; k <= 10 * nx2; ++k) crayon.Point(a + k * gx / 10, b + j * gy);
    }
  }
  return r;
}

}  // namespace vorn
