// Newtonian fields of vorn2: the acceleration of up to 15 fixed point sources
// (masses or charges) of LeProbleme, added to the typed equations by
// SecondMembre. A source of value V at distance r attracts the point with an
// acceleration V / r^2 (repels it when V < 0); no constant multiplies V.
//
// ChampX computes the cube of the distance to every source once per point into
// DistanceCube; ChampY and ChampZ reuse it, so they must follow ChampX for the
// same point. In vorn1 there are no sources and every component is 0.
#pragma once

#include "problem/probleme.h"

namespace vorn {

// Cube of the distance from the last point given to ChampX to source i
// (1..NbMasses); a distance 0 counts as 1.
extern Reels<MaxMasses + 1> DistanceCube;

// Unit start-up: no source, every entry of the four source arrays 0.
void InitChamps();

Extended ChampX(Extended x, Extended y, Extended z);
Extended ChampY(Extended x, Extended y, Extended z);  // after ChampX at (x, y, z)
Extended ChampZ(Extended x, Extended y, Extended z);  // after ChampX at (x, y, z)

// The three components at once, in one pass over the sources: the same
// values, term for term, as ChampX, ChampY and ChampZ called in that order
// (DistanceCube filled likewise).
void ChampsXYZ(Extended x, Extended y, Extended z, Extended (&champ)[3]);

}  // namespace vorn
