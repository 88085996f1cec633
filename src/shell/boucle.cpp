// The main loop, for now empty: it returns at once, so the program goes from
// the title screens straight to the farewell screen.
#include "shell/boucle.h"

namespace vorn {

void BouclePrincipale() {}

}  // namespace vorn
