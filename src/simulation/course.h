// The variables of a run: which set is being integrated, the extremes of the
// limits pre-pass, the plotted coordinates of the current and previous point,
// the off-screen flags, the half-widths of the window for the analysis cursor,
// and the two outcomes the analysis menu hands back to the run loop.
//
// One global record, LaCourse, read by the run loop (lancement.h), TracePoint
// (trace_point.h), the pre-pass (prepasse.h) and the analysis menu.
#pragma once

#include <array>

#include "problem/probleme.h"

namespace vorn {

struct VariablesCourse {
  // The set being run: parameters (outermost), initial conditions, step.
  Integer16 IndiceParametres = 1;
  Integer16 IndiceConditions = 1;
  Integer16 IndicePas = 1;

  // Extremes seen by the limits pre-pass.
  Extended MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;

  // Plotted coordinates: X common to every curve, Y of curves 1..5 (slot 0 unused).
  Extended AbscisseCourante = 0;
  std::array<Extended, MaxCourbes + 1> OrdonneeCourante{};
  Extended AbscissePrecedente = 0;
  std::array<Extended, MaxCourbes + 1> OrdonneePrecedente{};

  bool HorsEcran = false;         // a point of this pass fell outside the window
  bool HorsEcranSignale = false;  // the "POINT HORS ECRAN!" menu was shown in this pass
  bool TropHorsEcran = false;     // a plotted coordinate went beyond +-1e99

  // (Xmax - Xmin) / 2 and (Ymax - Ymin) / 2 of the drawing on the screen.
  Extended DemiX = 10, DemiY = 10;

  // Set by the analysis menu: "Retour menu principal" was chosen; the zoom
  // replaced the window and the drawing must start again.
  bool RetourMenuPrincipal = false;
  bool RelanceLoupe = false;
};

extern VariablesCourse LaCourse;

// Restores every run variable to its start value.
void InitCourse();

}  // namespace vorn
