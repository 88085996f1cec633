// The two dialogs of the main menu that belong to no data panel's dialog:
// the integration method and the end time.
#pragma once

namespace vorn {

// "Methode d"integr.": predictor-corrector (then its number of corrector
// iterations, 2 to 9) or Runge-Kutta. Esc is ignored in both menus. Sets
// Methode, NomMethode and NbIterations.
void DialogueMethode();

// Asks TempsFinal until it is not smaller than the t0 of any of the first
// NbConditions initial-condition sets (equality is accepted). No way to cancel.
void DialogueDuree();

}  // namespace vorn
