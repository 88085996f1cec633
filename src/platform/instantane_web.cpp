// Screen snapshots in the browser build, which has no PNG library: writing
// one is refused with a message, nothing is written.
#include "platform/instantane.h"

namespace vorn {

bool EcritInstantane(const VueEcran&, const std::string& chemin, std::string& erreur, AspectPixels) {
  erreur = "pas d'instantané PNG dans le navigateur: " + chemin + " non écrit";
  return false;
}

bool EcritInstantane43(const VueEcran&, const std::string& chemin, std::string& erreur, Format43&) {
  erreur = "pas d'instantané PNG dans le navigateur: " + chemin + " non écrit";
  return false;
}

bool LisInstantane(const std::string& chemin, ImageLue&, std::string& erreur) {
  erreur = "pas de lecture PNG dans le navigateur: " + chemin;
  return false;
}

}  // namespace vorn
