// The perspective view: the trajectory (x, y, z) turned by three Euler angles
// and drawn in a cavalier projection inside a box given by a lower and an
// upper bound on each axis.
//
// How it works. TraceRepere3D computes the projection state from the box of
// LeProbleme (receding scale k, y scale s, the world window of the view and
// the sines and cosines of the angles), sets the world window to it, and draws
// the frame: three axes from the corner (BorneInfX, BorneInfY, BorneInfZ) at
// the centre of the screen, y to the right, z upwards, x receding to the lower
// left at 30 degrees from the downward vertical; arrow heads, graduations with
// their labels and power-of-ten factors, and dotted grids in the three
// coordinate planes. Projette then maps any point for the run loop.
//
// The frame is planned without a screen (PlanRepere3D hands its pen orders to
// a CrayonRepere, as the plane frame does), so that tests can read it.
//
// Counts of graduations come from reals: a step that is not positive, or a
// count that is not finite or beyond MaxGraduations, leaves the graduations
// and grid lines of that axis out.
#pragma once

#include "base/types.h"
#include "graphics/decoupe.h"
#include "plot/plan_repere.h"

namespace vorn {

// What the frame is drawn for: the box, the angles (degrees), the switches,
// and the largest pixel column and row of the screen.
struct DemandeRepere3D {
  Extended BorneInfX = 0, BorneSupX = 10, BorneInfY = 0, BorneSupY = 10, BorneInfZ = 0, BorneSupZ = 10;
  Extended Precession = 0, Nutation = 0, RotationPropre = 0;
  bool GrilleXoy = true, GrilleXoz = true, GrilleYoz = true, Graduation3D = true;
  int maxx = 639, maxy = 349;
};

// The projection state, set by TraceRepere3D and read by Projette.
struct EtatProjection {
  Extended AngleFuite = 30;  // alpha, degrees
  Extended Hauteur = 10;     // H = BorneSupZ - BorneInfZ
  Extended EchelleFuite = 0; // k = H / ((BorneSupX - BorneInfX) cos alpha)
  Extended EchelleY3D = 0;   // s = H tan alpha / (BorneSupY - BorneInfY)
  BoiteMonde FenetrePerspective{-1, 1, -1, 1};  // Umin, Umax, Vmin, Vmax
  Extended BorneInfX = 0, BorneInfY = 0, BorneInfZ = 0;
  Extended SinPsi = 0, CosPsi = 1, SinTheta = 0, CosTheta = 1, SinPhi = 0, CosPhi = 1;
  Extended SinAlpha = 0.5L, CosAlpha = 0;
};
extern EtatProjection Projection;

// The graduation steps of the box: z a fifth of its height, y a fifth of its
// width, x a tenth of its depth, each cut to one digit.
struct Graduations3D {
  Extended GX = 0, GY = 0, GZ = 0;
  long nX = 0, nY = 0, nZ = 0;  // graduations of each axis; -1: too many or undefined
};

// Contract: the projection state of d (alpha 30 degrees). A box of zero
// depth, width or height gives scales that are not finite; the window
// operation then refuses the view's window.
EtatProjection CalculeProjection(const DemandeRepere3D& d);

// Contract: the steps and counts of d with the scales of e.
Graduations3D CalculeGraduations3D(const DemandeRepere3D& d, const EtatProjection& e);

// Contract: draws with `crayon` the axes and arrow heads, then (d.Graduation3D)
// the ticks and labels, then the grids of the switches on, in world units of
// the view's window e.FenetrePerspective. Nothing when that window is not
// finite and of positive size.
void PlanRepere3D(const DemandeRepere3D& d, const EtatProjection& e, CrayonRepere& crayon);

// The world point of (x, y, z) in the view's window of e: the point turned by
// the angles of e (the transpose of Rz(psi) Rx(theta) Rz(phi) applied to it),
// then projected.
void ProjetteAvec(const EtatProjection& e, Extended x, Extended y, Extended z, Extended& u, Extended& v);

// The view's settings of LeProbleme.
DemandeRepere3D DemandeDuProbleme();

// Contract: sets Projection from LeProbleme, the world window to the view's
// window, and draws the frame in Graphique.TableCouleurs[14] (BGI small font, size 4,
// then the default font back).
void TraceRepere3D();

// ProjetteAvec(Projection, ...): valid after TraceRepere3D.
void Projette(Extended x, Extended y, Extended z, Extended& u, Extended& v);

}  // namespace vorn
