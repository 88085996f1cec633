// The "Perspective" menu: the box of the perspective view (a lower and an
// upper bound on each axis), its three Euler angles, the grids of the three
// coordinate planes and the graduations, and the way back to the plane view.
#pragma once

#include "base/types.h"

namespace vorn {

// Contract: runs the menu until Esc or "Basculer en plane" (which sets vue to
// 1); the two perspective panels are refreshed after every choice. On
// leaving, each axis's bounds are put in order and equal bounds widened (the
// upper one becomes the lower one + 10), so that the box always has a size;
// then the limits panel is refreshed.
void MenuPerspective(Integer16& vue);

// The ordering and widening above, on LeProbleme's box.
void OrdonneBoitePerspective();

}  // namespace vorn
