// Pages of the virtual printer and plotter in the browser build, which has no
// cairo: a job sent to a page file is refused with a message (the raw byte
// sinks still work).
#include "render/dessin.h"

namespace vorn {

namespace {

bool refuse(std::string& octets, std::string& erreur) {
  octets.clear();
  erreur = "pas de pages PDF, PNG ou SVG dans le navigateur";
  return false;
}

}  // namespace

bool RendFluxImprimante(std::string_view, FormatPage, std::string& octets, std::string& erreur) {
  return refuse(octets, erreur);
}

bool RendFluxTraceur(std::string_view, std::string& octets, std::string& erreur) { return refuse(octets, erreur); }

}  // namespace vorn
