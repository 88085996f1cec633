// The main loop of the solvers: runs from the welcome windows until the user
// confirms leaving, then returns to the start-up, which shows the farewell
// screen.
#pragma once

namespace vorn {

// Called in graphics mode, in the recording regime of the error service.
void BouclePrincipale();

}  // namespace vorn
