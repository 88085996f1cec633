// Pages of the virtual printer and plotter in the browser build, which has no
// cairo: the plotter's sheet comes from our own SVG writer (svg_traceur.h),
// as on the desktop; printer pages are drawn by the page itself
// (platform/web), so a printer file is refused here with a message.
#include "render/dessin.h"

namespace vorn {

bool RendFluxImprimante(const LectureFlux& flux, FormatPage, const SortieOctets&, std::string& erreur) {
  std::size_t pages = 0;
  if (!VerifieFluxImprimante(flux, pages, erreur)) return false;
  erreur = "pas de pages PDF ou PNG dans le navigateur";
  return false;
}

bool RendFluxImprimante(std::string_view flux, FormatPage format, const SortieOctets& sortie, std::string& erreur) {
  return RendFluxImprimante(LectureMemoire(flux), format, sortie, erreur);
}

bool RendFluxImprimante(std::string_view flux, FormatPage format, std::string& octets, std::string& erreur) {
  octets.clear();
  return RendFluxImprimante(flux, format, SortieOctets{}, erreur);
}

bool DessineTraits(const std::vector<TraitTraceur>& traits, std::string& octets, std::string&) {
  octets = SvgTraits(traits);
  return true;
}

}  // namespace vorn
