// Encoding and writing the records of a slide-show list.
//
// The file is written with the system's own calls so that each record goes out in
// one piece and a failed write can be cut back to the last whole record.

#include "prepshow/fichier_show.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "base/ouverture.h"

namespace vorn {

namespace {

std::string raison_systeme(int numero) { return std::strerror(numero); }

}  // namespace

OctetsImageShow EncodeImageShow(const ImageShow& image) {
  OctetsImageShow octets{};
  const std::size_t longueur = image.NomImage.size() <= LongueurMaxNomImage
                                   ? image.NomImage.size()
                                   : LongueurMaxNomImage;
  octets[0] = static_cast<std::uint8_t>(longueur);
  for (std::size_t i = 0; i < longueur; ++i) {
    octets[1 + i] = static_cast<std::uint8_t>(image.NomImage[i]);
  }
  octets[256] = image.Superpose ? 1 : 0;
  octets[257] = image.SurTouche ? 1 : 0;
  const auto delai = static_cast<std::uint16_t>(image.DelaiMs);
  octets[258] = static_cast<std::uint8_t>(delai & 0xFF);
  octets[259] = static_cast<std::uint8_t>(delai >> 8);
  return octets;
}

FichierShow::~FichierShow() {
  if (descripteur_ < 0) return;
  ::close(descripteur_);
  // Stopped before the first record: a list we created goes away again.
  if (nombre_ecrits_ == 0 && cree_) ::unlink(chemin_.c_str());
}

bool FichierShow::Cree(const std::string& chemin, std::string& erreur) {
  if (descripteur_ >= 0) ::close(descripteur_);
  chemin_ = chemin;
  nombre_ecrits_ = 0;
  vide_ = false;
  cree_ = true;
  // Never blocks: a named pipe without a reader is refused at once.
  descripteur_ = OuvreDescripteur(chemin, O_WRONLY | O_CREAT | O_EXCL, SorteFichier::PeripheriqueOuTube, 0666);
  if (descripteur_ < 0 && errno == EEXIST) {
    cree_ = false;
    descripteur_ = OuvreDescripteur(chemin, O_WRONLY, SorteFichier::PeripheriqueOuTube);
  }
  if (descripteur_ < 0) {
    erreur = raison_systeme(errno);
    return false;
  }
  return true;
}

void FichierShow::vide_ancien() {
  if (vide_) return;
  vide_ = true;
  if (cree_) return;
  // A device or a pipe cannot be cut and has kept nothing to cut.
  [[maybe_unused]] const int ignore = ::ftruncate(descripteur_, 0);
}

bool FichierShow::Ecris(const ImageShow& image, std::string& erreur) {
  vide_ancien();
  const OctetsImageShow octets = EncodeImageShow(image);
  std::size_t envoyes = 0;
  while (envoyes < octets.size()) {
    const ssize_t n = ::write(descripteur_, octets.data() + envoyes, octets.size() - envoyes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      erreur = raison_systeme(n < 0 ? errno : EIO);
      if (envoyes > 0) {
        // Best effort: a device that cannot be cut has kept nothing worth cutting.
        [[maybe_unused]] const int ignore =
            ::ftruncate(descripteur_, static_cast<off_t>(nombre_ecrits_) *
                                          static_cast<off_t>(TailleImageShow));
      }
      return false;
    }
    envoyes += static_cast<std::size_t>(n);
  }
  ++nombre_ecrits_;
  return true;
}

bool FichierShow::Ferme(std::string& erreur) {
  if (descripteur_ < 0) return true;
  vide_ancien();
  const int descripteur = descripteur_;
  descripteur_ = -1;
  if (::close(descripteur) != 0) {
    erreur = raison_systeme(errno);
    return false;
  }
  return true;
}

}  // namespace vorn
