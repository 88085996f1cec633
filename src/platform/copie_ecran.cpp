// Ctrl+F5: the 4:3 picture and the raw framebuffer copy, vorn-NNN.png and
// vorn-NNN-raw.png, in the current directory.
#include "platform/etat_plateforme.h"

#include <array>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/instantane.h"
#include "render/format_fichier.h"

namespace vorn {

using namespace plateforme_interne;

namespace plateforme_interne {

// The first vorn-NNN.png whose two files are both free, NNN from 001 to 999;
// false when all are taken.
namespace {

bool noms_copie_ecran(std::string& image, std::string& brute) {
  std::error_code ec;
  for (int n = 1; n <= 999; ++n) {
    std::array<char, 16> numero{};
    std::snprintf(numero.data(), numero.size(), "%03d", n);
    const std::string png(ExtensionDuFormat(FormatFichier::Png));
    image = std::string("vorn-") + numero.data() + png;
    brute = std::string("vorn-") + numero.data() + "-raw" + png;
    if (!std::filesystem::exists(image, ec) && !std::filesystem::exists(brute, ec)) return true;
  }
  return false;
}

}  // namespace

// Ctrl+F5: the 4:3 picture and the raw framebuffer copy in the current
// directory, named in one line on standard output.
void prends_copie_ecran() {
  const VueEcran ecran = EcranCourant();
  if (!etat.graphique || ecran.pixels == nullptr) return;
  std::string image;
  std::string brute;
  if (!noms_copie_ecran(image, brute)) {
    message_erreur("copie d'écran impossible: vorn-001.png à vorn-999.png existent déjà");
    return;
  }
  std::string erreur;
  Format43 format;
  // Both or neither: the raw copy first, removed when the picture fails.
  if (!EcritInstantane(ecran, brute, erreur, AspectEcran43(ecran.largeur, ecran.hauteur)) ||
      !EcritInstantane43(ecran, image, erreur, format)) {
    std::error_code ec;
    std::filesystem::remove(brute, ec);
    message_erreur("copie d'écran impossible: " + erreur);
    return;
  }
  std::fprintf(stdout, "%s: copie d'écran %s (%d x %d) et %s (%d x %d)\n", etat.titre.c_str(), image.c_str(),
               format.largeur, format.hauteur, brute.c_str(), ecran.largeur, ecran.hauteur);
  std::fflush(stdout);
  plateforme().CopieEcranEcrite(image, brute);
}

}  // namespace plateforme_interne

}  // namespace vorn
