// Field of the point sources: sum over the sources in use of
// -(q - q_i) V_i / r_i^3 for each coordinate q, the terms subtracted one by one
// in increasing order. r_i^3 is r2 * sqrt(r2), the value of exp(1.5 ln r2) for
// r2 > 0; on a source itself r2 = 0 is taken as 1, so the term is 0. These sums
// use plain Extended arithmetic: an overflow here is not reported.
#include "simulation/champs.h"

#include <cmath>

namespace vorn {

Reels<MaxMasses + 1> DistanceCube{};

namespace {

// The sources in use, never more than the arrays hold.
int nb_sources() { return LeProbleme.NbMasses < MaxMasses ? LeProbleme.NbMasses : MaxMasses; }

Extended somme_champ(const Reels<MaxMasses + 1>& positions, Extended q) {
  const Probleme& p = LeProbleme;
  const int n = nb_sources();
  Extended somme = 0;
  for (int i = 1; i <= n; ++i) somme = somme - (q - positions[i]) * p.ValeurMasse[i] / DistanceCube[i];
  return somme;
}

// Offsets of (x, y, z) from source i and DistanceCube[i], which it returns.
inline Extended distance_cube(int i, Extended x, Extended y, Extended z, Extended& dx, Extended& dy, Extended& dz) {
  const Probleme& p = LeProbleme;
  dx = x - p.AbscisseMasse[i];
  dy = y - p.OrdonneeMasse[i];
  dz = z - p.CoteMasse[i];
  Extended r2 = dx * dx + dy * dy + dz * dz;
  if (r2 == 0) r2 = 1;
  const Extended r3 = r2 * reels::sqrt(r2);
  DistanceCube[i] = r3;
  return r3;
}

}  // namespace

void InitChamps() {
  Probleme& p = LeProbleme;
  p.NbMasses = 0;
  p.ValeurMasse.fill(0);
  p.AbscisseMasse.fill(0);
  p.OrdonneeMasse.fill(0);
  p.CoteMasse.fill(0);
  DistanceCube.fill(0);
}

Extended ChampX(Extended x, Extended y, Extended z) {
  const Probleme& p = LeProbleme;
  const int n = nb_sources();
  if (n <= 0) return 0;
  for (int i = 1; i <= n; ++i) {
    Extended dx = 0, dy = 0, dz = 0;
    distance_cube(i, x, y, z, dx, dy, dz);
  }
  return somme_champ(p.AbscisseMasse, x);
}

Extended ChampY(Extended, Extended y, Extended) {
  if (nb_sources() <= 0) return 0;
  return somme_champ(LeProbleme.OrdonneeMasse, y);
}

Extended ChampZ(Extended, Extended, Extended z) {
  if (nb_sources() <= 0) return 0;
  return somme_champ(LeProbleme.CoteMasse, z);
}

void ChampsXYZ(Extended x, Extended y, Extended z, Extended (&champ)[3]) {
  const Probleme& p = LeProbleme;
  const int n = nb_sources();
  Extended sx = 0;
  Extended sy = 0;
  Extended sz = 0;
  for (int i = 1; i <= n; ++i) {
    Extended dx = 0, dy = 0, dz = 0;
    const Extended r3 = distance_cube(i, x, y, z, dx, dy, dz);
    const Extended v = p.ValeurMasse[i];
    sx = sx - dx * v / r3;
    sy = sy - dy * v / r3;
    sz = sz - dz * v / r3;
  }
  champ[0] = sx;
  champ[1] = sy;
  champ[2] = sz;
}

}  // namespace vorn
