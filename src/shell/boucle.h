// The main loop: the body of a solver between the title screens and the
// farewell screen.
#pragma once

namespace vorn {

// Recording error regime, the two welcome windows, the initial problem
// (InitProbleme), then the main menu and runs (LanceCalcul) in turn until the
// user confirms leaving. Returns with FinProgramme true.
void BouclePrincipale();

}  // namespace vorn
