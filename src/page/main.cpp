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
// one page, or more than 10^6 strokes and dots of the plotter's pens (no page
// is written then), or a page that cannot be written; 2 for a bad command
// line.
//
// The stream is read by chunks, never whole: a printer stream twice (checked,
// then drawn), its pages written as they are drawn; a plotter stream once,
// into the strokes its sheet needs, then written out. Memory stays what one
// page needs whatever the stream's length.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/ouverture.h"
#include "base/temporaire.h"
#include "render/dessin.h"
#include "render/fichier_page.h"
#include "render/format_fichier.h"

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

constexpr std::size_t taille_morceau = 1 << 16;

// The stream's file, read from its beginning as often as the drawing asks. A
// named pipe, which reads only once, is first copied into a temporary file
// beside the page (removed with the program, by a signal too).
class Entree {
 public:
  // False with a message when the file cannot be read.
  bool Ouvre(const std::string& flux, const std::string& page, std::string& erreur) {
    fichier_.reset(vorn::OuvreFlux(flux, "rb", vorn::SorteFichier::Tube));
    if (!fichier_) {
      erreur = "impossible de lire le fichier";
      return false;
    }
    struct stat etat {};
    if (::fstat(::fileno(fichier_.get()), &etat) == 0 && S_ISREG(etat.st_mode)) return true;
    return copie(page, erreur);
  }
  bool Vide() {
    const bool vide = std::fgetc(fichier_.get()) == EOF;
    std::rewind(fichier_.get());
    return vide;
  }
  // Every chunk of the stream, in order, to `morceau`. Each reading after
  // the first reads what the first read, no more (a file that grows
  // meanwhile, a capture going on, is read as it was); a file that shrank
  // is refused.
  bool Lis(const vorn::SortieOctets& morceau, std::string& erreur) {
    std::FILE* f = fichier_.get();
    std::rewind(f);
    std::uintmax_t lus = 0;
    while (lus < longueur_) {
      const std::size_t voulus =
          static_cast<std::size_t>(std::min<std::uintmax_t>(tampon_.size(), longueur_ - lus));
      const std::size_t n = std::fread(tampon_.data(), 1, voulus, f);
      lus += n;
      if (n > 0 && !morceau(std::string_view(tampon_.data(), n))) return false;
      if (n < voulus) break;
    }
    if (std::ferror(f)) {
      erreur = "erreur de lecture";
      return false;
    }
    if (longueur_ == std::numeric_limits<std::uintmax_t>::max()) {
      longueur_ = lus;
    } else if (lus < longueur_) {
      erreur = "le fichier a raccourci pendant sa lecture";
      return false;
    }
    return true;
  }

 private:
  bool copie(const std::string& page, std::string& erreur) {
    copie_ = std::make_unique<vorn::FichierTemporaire>(page);
    bool ecrite = copie_->descripteur() >= 0;
    for (std::size_t n = 0; ecrite && (n = std::fread(tampon_.data(), 1, tampon_.size(), fichier_.get())) > 0;) {
      ecrite = copie_->Ecris(std::string_view(tampon_.data(), n));
    }
    if (std::ferror(fichier_.get())) {
      erreur = "erreur de lecture";
      return false;
    }
    if (!ecrite) {
      erreur = std::string("copie du flux impossible: ") + std::strerror(copie_->erreur());
      return false;
    }
    // Read through a descriptor of its own: the copy's stays open, and
    // with it the lock that tells it is no stale temporary.
    fichier_.reset(vorn::OuvreFlux(copie_->chemin(), "rb"));
    if (fichier_) return true;
    erreur = "impossible de relire la copie du flux";
    return false;
  }

  vorn::Flux fichier_;
  std::uintmax_t longueur_ = std::numeric_limits<std::uintmax_t>::max();  // read by the first reading
  std::unique_ptr<vorn::FichierTemporaire> copie_;
  std::vector<char> tampon_ = std::vector<char>(taille_morceau);
};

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

  std::string erreur;
  Entree entree;
  if (!entree.Ouvre(flux, page, erreur)) return echec(flux + ": " + erreur, 1);
  if (entree.Vide()) return echec(flux + ": flux vide", 1);
  const vorn::LectureFlux lecture = [&entree](const vorn::SortieOctets& morceau, std::string& e) {
    return entree.Lis(morceau, e);
  };

  vorn::PageProvisoire provisoire;
  const vorn::SortieOctets sortie = [&provisoire](std::string_view morceau) { return provisoire.Ecris(morceau); };
  if (!imprimante) {
    // The strokes first: a stream that cannot be drawn writes nothing.
    vorn::FeuilleSvg feuille;
    if (!vorn::LisFluxTraceur(lecture, feuille, erreur)) return echec(flux + ": " + erreur, 1);
    if (!provisoire.Cree(page, erreur)) return echec(erreur, 1);
    feuille.Ecris(sortie);  // a failed write is told by Publie
  } else {
    // Printer pages go to the file as they are drawn; a stream that cannot
    // be drawn is refused before anything is written.
    if (!provisoire.Cree(page, erreur)) return echec(erreur, 1);
    if (!vorn::RendFluxImprimante(lecture, format == vorn::FormatFichier::Png ? vorn::FormatPage::Png : vorn::FormatPage::Pdf,
                                  sortie, erreur)) {
      return echec(flux + ": " + erreur, 1);
    }
  }
  if (provisoire.Publie(page, true, erreur) != vorn::EcriturePage::Faite) return echec(erreur, 1);
  return 0;
}
