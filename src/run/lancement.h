// The run loop: what happens after "Lancer trace..." in the main menu.
#pragma once

#include <cstdint>

namespace vorn {

// Contract: the whole run, on LeProbleme and the integrators' state. With
// automatic scales in the plane view, the limits pre-pass first; then the
// frame, and one trajectory for every parameter set (outermost), initial
// condition set and step value (innermost), each integrated until t passes
// TempsFinal, watching for a first point off the window ("POINT HORS
// ECRAN!"), coordinates beyond +-1e99 ("ALERTE!!!") and key presses (the
// analysis menu). Returns when the user goes back to the main menu: after the
// analysis menu that follows the last trajectory, or earlier by the menus. In
// the perspective view the frame is the box of that view and every point is
// projected. A window that cannot be drawn (equal bounds, bounds of 1E100 or
// more, in the perspective view a box so large its window is) gives a
// "Helas..." box and returns at once. An evaluation error ends the program (ArretProgramme), after saving
// the problem in "secours" + the program's extension in the problem directory.
void LanceCalcul();

// A run without hands (a batch run): the same trajectories as LanceCalcul,
// with no menu, alert, key test or analysis menu: every trajectory runs to
// its end (off-window points are clipped), or for pas_max steps at the
// latest when pas_max >= 1 (the predictor-corrector's starting steps count). fin(numero, ip, ic, is) is called at the end of
// each trajectory, with Etat its last state. With `dessine` the drawing is
// that of LanceCalcul, pre-pass and frame included; without it nothing is
// drawn and the integration runs alone (graphics need not be started).
// False, drawing nothing, when the window of a drawn run cannot be drawn.
// With `retenue`, only the trajectories whose number it accepts are computed
// (and drawn); the others are passed over as if they were not in the networks.
using FinTrajectoire = void (*)(int numero, int ip, int ic, int is);
using TrajectoireRetenue = bool (*)(int numero);
bool LanceCalculSansMain(std::int64_t pas_max, FinTrajectoire fin, bool dessine,
                         TrajectoireRetenue retenue = nullptr);

}  // namespace vorn
