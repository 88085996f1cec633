// Screen image files. The file is handled whole: reading takes its size from
// the open descriptor, refuses any size but 4 S, reads the 4 S bytes and checks
// the four headers before a pixel changes; writing builds the 4 S bytes from
// the screen, writes them to a fresh temporary file next to the target
// (base/temporaire.h: removed on SIGINT, SIGTERM and SIGHUP, and by the next
// save when a killed one left it), flushes it to the disk and renames it over
// the target.
#include "graphics/fichier_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "bgi/bgi.h"
#include "base/ouverture.h"
#include "base/temporaire.h"
#include "platform/plateforme.h"

namespace vorn {

namespace {

constexpr std::size_t taille_entete = 4;

// Closes a descriptor on every way out.
class Descripteur {
 public:
  explicit Descripteur(int fd) : fd_(fd) {}
  Descripteur(const Descripteur&) = delete;
  Descripteur& operator=(const Descripteur&) = delete;
  ~Descripteur() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

bool lis_tout(int fd, std::span<std::uint8_t> tampon) {
  std::size_t lus = 0;
  while (lus < tampon.size()) {
    const ssize_t n = ::read(fd, tampon.data() + lus, tampon.size() - lus);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    lus += static_cast<std::size_t>(n);
  }
  return true;
}

int mot(std::span<const std::uint8_t> octets, std::size_t position) {
  return octets[position] | octets[position + 1] << 8;
}

}  // namespace

std::array<BandeImage, 4> BandesImage() {
  const int w = bgi::MaxX();
  return {{{0, w / 4}, {w / 4 + 1, w / 2}, {w / 2 + 1, 3 * w / 4}, {3 * w / 4 + 1, w}}};
}

std::uint32_t TailleEnregistrementImage() {
  if (!bgi::GraphiqueActif()) return 0;
  return bgi::TailleImage(0, 0, bgi::MaxX() / 4, bgi::MaxY());
}

std::uint64_t TailleFichierImage() { return 4 * static_cast<std::uint64_t>(TailleEnregistrementImage()); }

bool ImageCompatible(std::span<const std::uint8_t> contenu) {
  const std::size_t s = TailleEnregistrementImage();
  if (s < taille_entete || contenu.size() != 4 * s) return false;
  const std::array<BandeImage, 4> bandes = BandesImage();
  for (std::size_t i = 0; i < bandes.size(); ++i) {
    const std::size_t debut = i * s;
    if (mot(contenu, debut) != bandes[i].droite - bandes[i].gauche || mot(contenu, debut + 2) != bgi::MaxY()) {
      return false;
    }
  }
  return true;
}

StatutImage LitFichierImage(const std::string& chemin, std::vector<std::uint8_t>& contenu) {
  contenu.clear();
  // Never blocks: a named pipe, a device or a directory is no image file.
  Descripteur fd(OuvreDescripteur(chemin, O_RDONLY));
  if (fd.get() < 0) return StatutImage::Absent;
  struct stat etat {};
  if (::fstat(fd.get(), &etat) != 0) return StatutImage::ErreurLecture;
  if (!S_ISREG(etat.st_mode)) return StatutImage::Absent;
  const std::uint64_t attendu = TailleFichierImage();
  if (attendu == 0 || static_cast<std::uint64_t>(etat.st_size) != attendu) return StatutImage::Incompatible;
  std::vector<std::uint8_t> lu(attendu);
  if (!lis_tout(fd.get(), lu)) return StatutImage::ErreurLecture;
  if (!ImageCompatible(lu)) return StatutImage::Incompatible;
  contenu = std::move(lu);
  return StatutImage::Correct;
}

void PoseImageEcran(std::span<const std::uint8_t> contenu, int mode) {
  const std::size_t s = TailleEnregistrementImage();
  if (!ImageCompatible(contenu)) return;
  const std::array<BandeImage, 4> bandes = BandesImage();
  for (std::size_t i = 0; i < bandes.size(); ++i) {
    bgi::PoseImage(bandes[i].gauche, 0, contenu.subspan(i * s, s), mode);
  }
}

StatutImage ChargeFichierImage(const std::string& chemin, int mode) {
  std::vector<std::uint8_t> contenu;
  const StatutImage statut = LitFichierImage(chemin, contenu);
  if (statut == StatutImage::Correct) PoseImageEcran(contenu, mode);
  return statut;
}

std::vector<std::uint8_t> ImageEcran() {
  const std::size_t s = TailleEnregistrementImage();
  std::vector<std::uint8_t> contenu(4 * s, 0);
  const std::array<BandeImage, 4> bandes = BandesImage();
  for (std::size_t i = 0; i < bandes.size() && s > 0; ++i) {
    bgi::LisImage(bandes[i].gauche, 0, bandes[i].droite, bgi::MaxY(), std::span(contenu).subspan(i * s, s));
  }
  return contenu;
}

StatutImage EcritFichierImage(const std::string& chemin) {
  if (TailleEnregistrementImage() == 0 || chemin.empty()) return StatutImage::CreationImpossible;
  // Renamed over the target at the end: never over a directory, a device or a named pipe.
  if (!PeutRemplacer(chemin)) return StatutImage::CreationImpossible;
  const std::vector<std::uint8_t> contenu = ImageEcran();
  FichierTemporaire temporaire(chemin, contenu.size());
  if (temporaire.descripteur() < 0) return StatutImage::CreationImpossible;
  if (!temporaire.Ecris(contenu.data(), contenu.size()) || !temporaire.Remplace()) return StatutImage::ErreurEcriture;
  return StatutImage::Correct;
}

bool PlacePourImage(const std::string& repertoire) {
  const std::int64_t libre = EspaceDisqueLibre(repertoire);
  if (libre < 0) return true;
  return static_cast<std::uint64_t>(libre) >= TailleFichierImage();
}

}  // namespace vorn
