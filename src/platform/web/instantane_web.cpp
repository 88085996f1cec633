// Screen snapshots in the browser build, which has no PNG library: a `snap`
// line is refused with a message, nothing is written.
#include "platform/instantane.h"

namespace vorn {

bool EcritInstantane(const VueEcran&, const std::string& chemin, std::string& erreur) {
  erreur = "pas d'instantané PNG dans le navigateur: " + chemin + " non écrit";
  return false;
}

bool LisInstantane(const std::string& chemin, ImageLue&, std::string& erreur) {
  erreur = "pas de lecture PNG dans le navigateur: " + chemin;
  return false;
}

std::uint32_t CouleurEga(int couleur) { return VueEcran{}.palette[static_cast<std::size_t>(couleur & 0x0F)]; }

}  // namespace vorn
