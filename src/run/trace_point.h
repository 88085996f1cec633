// One plotted point of a run: the plotted coordinates at Etat, the off-screen
// and beyond-reason tests, and the new point of every curve in its style and
// colour. Called by the run loop after each step and, through the integrators'
// TracePointDemarrage hook, for the three start points of the
// predictor-corrector.
#pragma once

#include "simulation/integrateurs.h"

namespace vorn {

// Coordinates beyond this bound set TropHorsEcran ("ALERTE!!!").
constexpr Extended LimiteRaisonnable = 1e99L;

// Contract (plane view): evaluates X and Y1..YNbCourbes at Etat in the
// recording regime; an evaluation error ends the program (ArretProgramme).
// Sets LaCourse.HorsEcran for a point outside the window (the border is
// inside) and LaCourse.TropHorsEcran for a coordinate beyond +-1e99 or not a
// number; neither is ever cleared here. Draws curve i in CouleurCourbe[i] by
// StyleCourbe[i] (1 line from the previous point, 2 point, 3 cross, 4 diamond)
// and makes this point the previous one. The codes the drawing itself records
// ("Coordonnées trop grandes") are read and discarded, so they never pass for
// an evaluation error. A style outside 1..4 draws as 1, a colour as its
// remainder modulo 16.
// In the perspective view (Vue = 2) the point is the projection of (x, y, z)
// (AbscisseCourante, OrdonneeCourante[1]), tested against the view's window
// and drawn as curve 1 alone; no quantity is evaluated.
void TracePoint();

// The same, for the integrators' hook (etat is Etat).
void TracePointEtat(const Vecteur& etat);

// Draws the first point of a trajectory: every curve as a single point
// whatever its style, and makes it the previous point. Same error contract.
// In the perspective view: the projected point, in the colour in force.
void PremierPoint();

}  // namespace vorn
