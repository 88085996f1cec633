// "Plan de phase...", the last item of the analysis menu in extended mode
// (--etendu): the direction field, the nullclines, the equilibria, the
// trajectory through the cursor and a parameter changed step by step, on the
// plane of the two state letters plotted (simulation/plan_phase.h).
#pragma once

#include "simulation/plan_phase.h"
#include "ui/fenetres.h"

namespace vorn {

// Contract: runs the "Plan de phase" menu until Esc. The analysis menu
// `principal` is on the screen on entry and on return; it is taken off while
// something is drawn or the cursor runs. When the plane cannot be used, a
// "Helas..." box says why and nothing else happens. A failure (Newton, a
// formula) is a "Helas..." box; the screen and the problem stay as they were.
void MenuPlanDePhase(Menu& principal);

// The drawings, for the menu and the tests, on the window of the drawing
// (LeProbleme's Xmin..Ymax, LaCourse.DemiX, DemiY) with the other letters
// held at their initial values:
// arrows of the field on a grid of n x n cells, in device colour `couleur`,
// drawn only on pixels of the background colour (under the curves);
void TraceChampDirections(const PlanPhase& plan, int n, int couleur);
// the pixels where dX/dt (colour cx) or dY/dt (colour cy) changes sign
// between the corners of the pixel, where the right-hand side is finite at
// all four.
void TraceIsoclines(const PlanPhase& plan, int cx, int cy);

}  // namespace vorn
