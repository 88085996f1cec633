// vorn-page: turns a printer or plotter byte stream captured in a file into a
// page that can be opened, as the program's virtual devices draw them.
//
//   vorn-page FLUX [PAGE]
//   vorn-page --help | -h | --version
//
// FLUX ending in ".prn" is a printer stream, drawn as PDF (PAGE ending in
// ".pdf", the default) or PNG (".png"); ".hpgl" or ".plt" is an HP-GL plotter
// stream, drawn as SVG (".svg"). Without PAGE the page is FLUX with its
// extension replaced. Exit status 0 when the page was written; 1 with a
// message for a stream that cannot be read, is empty, malformed or truncated,
// would make more than 1,000 pages or more than 10^7 bit-image columns on
// one page (no page is written then), or a page that cannot be written; 2
// for a bad command line. Printer pages are written as they are drawn.
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "render/dessin.h"
#include "render/fichier_page.h"
#include "render/format_fichier.h"
#include "base/ouverture.h"

namespace {

constexpr const char* usage =
    "Usage: vorn-page FLUX [PAGE]  (ou --help, -h, --version)\n"
    "  FLUX en .prn: flux d'imprimante, dessiné en PDF (PAGE en .pdf, par défaut) ou PNG (.png)\n"
    "  FLUX en .hpgl ou .plt: flux de traceur HP-GL, dessiné en SVG (PAGE en .svg)\n"
    "  Sans PAGE, la page prend le nom du flux avec l'extension de la page.\n";

int echec(const std::string& message, int statut) {
  std::fprintf(stderr, "vorn-page: %s\n", message.c_str());
  return statut;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::fputs("vorn-page " VORN_VERSION "\n", stdout);
    return 0;
  }
  if (arguments.empty() || arguments.size() > 2) {
    std::fputs(usage, stderr);
    return 2;
  }
  const std::string& flux = arguments[0];
  const vorn::FormatFichier sorte = vorn::FormatDuNom(flux);
  const bool imprimante = sorte == vorn::FormatFichier::FluxImprimante;
  if (!imprimante && sorte != vorn::FormatFichier::FluxTraceur) {
    return echec(flux + ": extension inconnue (.prn, .hpgl ou .plt attendue)", 2);
  }
  const std::string page =
      arguments.size() == 2
          ? arguments[1]
          : vorn::SansExtension(flux) +
                std::string(vorn::ExtensionDuFormat(imprimante ? vorn::FormatFichier::Pdf : vorn::FormatFichier::Svg));
  const vorn::FormatFichier format = vorn::FormatDuNom(page);
  if (imprimante ? format != vorn::FormatFichier::Pdf && format != vorn::FormatFichier::Png
                 : format != vorn::FormatFichier::Svg) {
    return echec(page + (imprimante ? ": une page d'imprimante est en .pdf ou .png" : ": un tracé est en .svg"), 2);
  }

  vorn::LectureFichier entree(flux, vorn::SorteFichier::Tube);
  if (!entree.ouvert()) return echec(flux + ": impossible de lire le fichier", 1);
  const std::string octets{std::istreambuf_iterator<char>(entree), std::istreambuf_iterator<char>()};
  if (entree.bad()) return echec(flux + ": erreur de lecture", 1);
  if (octets.empty()) return echec(flux + ": flux vide", 1);

  std::string erreur;
  if (!imprimante) {
    std::string dessin;
    if (!vorn::RendFluxTraceur(octets, dessin, erreur)) return echec(flux + ": " + erreur, 1);
    if (vorn::EcritPage(page, dessin, true, erreur) != vorn::EcriturePage::Faite) return echec(erreur, 1);
    return 0;
  }
  // Printer pages go to the file as they are drawn; a stream that cannot be
  // drawn is refused before anything is written.
  vorn::PageProvisoire provisoire;
  if (!provisoire.Cree(page, erreur)) return echec(erreur, 1);
  const vorn::SortieOctets sortie = [&provisoire](std::string_view morceau) { return provisoire.Ecris(morceau); };
  if (!vorn::RendFluxImprimante(octets, format == vorn::FormatFichier::Png ? vorn::FormatPage::Png : vorn::FormatPage::Pdf, sortie,
                                erreur)) {
    return echec(flux + ": " + erreur, 1);
  }
  if (provisoire.Publie(page, true, erreur) != vorn::EcriturePage::Faite) return echec(erreur, 1);
  return 0;
}
