// The frame of the plane view: axes with arrow heads, graduation ticks with
// their labels and the power-of-ten factor of each axis, a dotted grid and a
// rectangle around the screen, each switched by the problem's settings.
#pragma once

#include "base/types.h"
#include "plot/plan_repere.h"

namespace vorn {

// Contract: the world window must already be set to (xmin, xmax, ymin, ymax)
// with Fenetre. Returns where the axes cross (origine_x, origine_y: 0 when the
// window holds 0, else a round value inside) and the graduation steps (a tenth
// of the window cut to one digit), whatever the switches; draws the axes,
// graduations and labels (BGI small font, size 4) and grid in Graphique.TableCouleurs[14],
// and the screen rectangle in BGI colour 15. Leaves the default font, the
// colour of the last element drawn, solid lines.
void TraceRepere(Extended xmin, Extended xmax, Extended ymin, Extended ymax, Extended& origine_x,
                 Extended& origine_y, Extended& graduation_x, Extended& graduation_y, bool axes,
                 bool grille, bool graduations, bool cadre);

// The pen of the frames on the screen: Deplace, Trace, Point and Ecris of the
// graphics layer.
class CrayonGraphique : public CrayonRepere {
 public:
  void Deplace(Extended x, Extended y) override;
  void Trace(Extended x, Extended y) override;
  void Point(Extended x, Extended y) override;
  void Ecris(const Chaine& texte) override;
};

// The device colour the plot is drawn in around the frame: logical colour 14;
// in vorn1 only in the colour modes 1 and 2, logical colour 7 in the others.
int CouleurDessin();

}  // namespace vorn
