// The plane frame as a sequence of world-coordinate pen orders, without a
// screen: PlanRepere computes where the axes cross and how far apart the
// graduations are, and hands the axes, arrow heads, ticks, labels and grid dots
// to a pen (CrayonRepere) in the order they are drawn. TraceRepere (repere.h)
// gives it a pen that draws through the graphics layer; tests give it one that
// records.
//
// Units: px = (xmax - xmin) / maxx and py = (ymax - ymin) / maxy are one pixel
// of the screen in world units; every offset of the frame (arrow heads of 3
// pixels, labels 13 pixels left of their tick...) is a multiple of them.
#pragma once

#include "base/types.h"

namespace vorn {

// What the frame is drawn for: the world window, the largest pixel column and
// row of the screen, and the four switches of the problem.
struct DemandeRepere {
  Extended xmin = -10, xmax = 10, ymin = -10, ymax = 10;
  int maxx = 639, maxy = 349;
  bool axes = true, grille = true, graduations = true, cadre = false;
};

// What the frame hands back to the problem, whatever the switches.
struct ResultatRepere {
  Extended OrigineX = 0, OrigineY = 0;
  Extended GraduationX = 0, GraduationY = 0;
};

// The pen the plan draws with, in world coordinates (the operations of the
// graphics layer of the same names).
class CrayonRepere {
 public:
  virtual ~CrayonRepere() = default;
  virtual void Deplace(Extended x, Extended y) = 0;
  virtual void Trace(Extended x, Extended y) = 0;
  virtual void Point(Extended x, Extended y) = 0;
  virtual void Ecris(const Chaine& texte) = 0;
};

// Beyond this many graduation steps on either side of the origin (or with a
// step that is not positive and finite) neither graduations nor grid are
// drawn.
constexpr long MaxGraduations = 1000;

// Contract: returns the axis crossing and graduation steps; draws with `crayon`
// the axes (d.axes), graduations and labels (d.graduations) and grid (d.grille)
// in that order. The screen rectangle (d.cadre) is pixel work left to the
// caller. A window that is not finite or has no width or height draws nothing.
ResultatRepere PlanRepere(const DemandeRepere& d, CrayonRepere& crayon);

}  // namespace vorn
