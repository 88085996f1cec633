// The printer and plotter interpreters on any bytes: a stream is read or
// refused with a message, never beyond its end; the check of a printer
// stream agrees with its reading (the same answer, the same page count, at
// most the bound of pages); a plotter stream read gives our SVG writer's
// bytes equal to cairo's (its surface number put back to 1).
// Input: one byte choosing the device (even: printer, odd: plotter), then
// the stream.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hote.h"
#include "render/dessin.h"
#include "render/flux_imprimante.h"
#include "render/flux_traceur.h"
#include "render/svg_traceur.h"

namespace {

using namespace vorn;

void imprimante(std::string_view flux) {
  std::size_t pages = 0;
  std::string erreur_verifiee;
  const bool verifie = VerifieFluxImprimante(flux, pages, erreur_verifiee);
  std::vector<PageImprimee> lues;
  std::string erreur;
  const bool lu = LisFluxImprimante(flux, lues, erreur);
  fuzz::Verifie(verifie == lu, "check and reading disagree");
  fuzz::Verifie(lu || !erreur.empty(), "a refused stream without a message");
  fuzz::Verifie(erreur == erreur_verifiee, "check and reading give different messages");
  if (!lu) return;
  fuzz::Verifie(pages == lues.size() && pages >= 1 && pages <= PagesMaxImprimante, "page count");
  for (const PageImprimee& p : lues) {
    for (const EncreImprimee& e : p.encre) {
      fuzz::Verifie(e.largeur > 0 && e.x + e.largeur <= MargeGaucheImprimante + LargeurLigneImprimante + 1e-9,
                    "ink beyond the line");
    }
  }
}

void traceur(std::string_view flux) {
  std::vector<TraitTraceur> traits;
  std::string erreur;
  if (!LisFluxTraceur(flux, traits, erreur)) {
    fuzz::Verifie(!erreur.empty(), "a refused stream without a message");
    return;
  }
  std::string cairo;
  fuzz::Verifie(DessineTraits(traits, cairo, erreur), "cairo failed: " + erreur);
  const std::string debut = "<g id=\"surface";
  const std::size_t i = cairo.find(debut);
  fuzz::Verifie(i != std::string::npos, "no surface group in cairo's SVG");
  const std::size_t fin = cairo.find('"', i + debut.size());
  cairo.replace(i + debut.size(), fin - i - debut.size(), "1");
  fuzz::Verifie(SvgTraits(traits) == cairo, "our SVG differs from cairo's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const std::string_view flux(reinterpret_cast<const char*>(donnees + 1), taille - 1);
  if ((donnees[0] & 1) == 0) {
    imprimante(flux);
  } else {
    traceur(flux);
  }
  return 0;
}
