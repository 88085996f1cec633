// How long the trajectories of the problem's networks run.
#include "run/duree.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "problem/probleme.h"

namespace vorn {

namespace {

// A step shorter than this many units in the last place of t is lost when
// added to t (Gill's stages add as little as 0.29 of it): time stands still.
constexpr Extended PasMinEnUlp = 4;

}  // namespace

DureeCalcul MesureDuree() {
  const Probleme& p = LeProbleme;
  DureeCalcul d;
  for (int is = 1; is <= p.NbPas; ++is) {
    const Extended h = p.ReseauPas[is];
    for (int ic = 1; ic <= p.NbConditions; ++ic) {
      const Extended t0 = p.ReseauConditions[0][ic];
      if (p.TempsFinal < t0) {  // one step and the run is over
        d.pas += p.NbParametres;
        continue;
      }
      if (!(h > 0)) return {FinCalcul::TropLoin, d.pas};
      const Extended n = (p.TempsFinal - t0) / h;
      if (!reels::isfinite(n) || n > static_cast<Extended>(PasMaxTrajectoire)) return {FinCalcul::TropLoin, d.pas};
      // t goes from t0 to the end time: its last place is largest at the
      // larger of the two magnitudes.
      const Extended t = std::max(reels::fabs(t0), reels::fabs(p.TempsFinal));
      const Extended ulp = reels::nextafter(t, std::numeric_limits<Extended>::infinity()) - t;
      if (h < PasMinEnUlp * ulp) return {FinCalcul::TempsImmobile, d.pas};
      // The step that passes the end time, and the pre-pass's one more.
      d.pas += (reels::floor(n) + 2) * p.NbParametres;
    }
  }
  return d;
}

bool FinAtteignableSousScript() {
  const DureeCalcul d = MesureDuree();
  return d.fin == FinCalcul::Atteinte && d.pas <= static_cast<Extended>(PasMaxSousScript);
}

}  // namespace vorn
