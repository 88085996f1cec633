// The "Situation actuelle" read-out of a state vector, shown from the
// analysis menu.
#pragma once

#include "problem/probleme.h"

namespace vorn {

// Shows t and the state (vorn2: x, y, z, then dx/dt, dy/dt, dz/dt; vorn1: x,
// y, z) of `etat`, laid out t, u, v, w, x, y, z (vorn2) or t, x, y, z (vorn1),
// each value at a width of ChiffresAffichage, and waits for Esc or a click.
void SituationActuelle(const Reels<NbComposantes>& etat);

}  // namespace vorn
