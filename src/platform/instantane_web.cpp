// Snapshots read back in the browser build, which has no PNG reader: refused
// with a message (only the tests read snapshots).
#include "platform/instantane.h"

namespace vorn {

bool LisInstantane(const std::string& chemin, ImageLue&, std::string& erreur) {
  erreur = "pas de lecture PNG dans le navigateur: " + chemin;
  return false;
}

}  // namespace vorn
