// The temporary file is made by mkstemp in the target's directory; a hard
// link gives it its name without replacing anything (rename when the file
// system has no hard links, after a check).
#include "render/fichier_page.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/ouverture.h"

namespace vorn {

namespace {

std::string raison() { return std::strerror(errno); }

// The permissions a newly created file gets (0666 less the umask; the page is
// not executable), where mkstemp gave 0600.
mode_t droits_ordinaires() {
  const mode_t masque = ::umask(0);
  ::umask(masque);
  return 0666 & ~masque;
}

}  // namespace

PageProvisoire::~PageProvisoire() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporaire_.empty() && !publiee_) ::unlink(temporaire_.c_str());
}

bool PageProvisoire::Cree(const std::string& cible, std::string& erreur) {
  const std::size_t barre = cible.find_last_of('/');
  const std::string repertoire = barre == std::string::npos ? "" : cible.substr(0, barre + 1);
  const std::string nom = barre == std::string::npos ? cible : cible.substr(barre + 1);
  std::string modele = repertoire + "." + nom + ".XXXXXX";
  std::vector<char> tampon(modele.begin(), modele.end());
  tampon.push_back('\0');
  fd_ = ::mkstemp(tampon.data());
  if (fd_ < 0) {
    erreur = "impossible de créer un fichier dans " + (repertoire.empty() ? std::string(".") : repertoire) + ": " +
             raison();
    return false;
  }
  temporaire_ = tampon.data();
  cible_ = cible;
  return true;
}

bool PageProvisoire::Ecris(std::string_view octets) {
  if (fd_ < 0 || !ecrit_) return false;
  ecrit_ = EcritTout(fd_, octets);
  if (!ecrit_) erreur_ecriture_ = errno;
  return ecrit_;
}

bool PageProvisoire::ferme(std::string& erreur) {
  if (fd_ < 0) return ecrit_ && !temporaire_.empty();
  ::fchmod(fd_, droits_ordinaires());
  const bool ferme = ::close(fd_) == 0;
  const int raison_fermeture = errno;
  fd_ = -1;
  if (ferme && ecrit_) return true;
  erreur = "écriture de " + cible_ + " impossible: " + std::strerror(ecrit_ ? raison_fermeture : erreur_ecriture_);
  ecrit_ = false;
  return false;
}

EcriturePage PageProvisoire::Publie(const std::string& chemin, bool remplace, std::string& erreur) {
  if (publiee_ || !ferme(erreur)) {
    if (erreur.empty()) erreur = "écriture de " + chemin + " impossible";
    return EcriturePage::Echec;
  }
  if (remplace) {
    // Never over a device, a named pipe or a directory: the rename would put
    // the page in its place.
    if (!PeutRemplacer(chemin)) {
      erreur = chemin + " n'est pas un fichier ordinaire";
      return EcriturePage::Echec;
    }
    if (::rename(temporaire_.c_str(), chemin.c_str()) == 0) {
      publiee_ = true;
      return EcriturePage::Faite;
    }
    erreur = "impossible de nommer " + chemin + ": " + raison();
    return EcriturePage::Echec;
  }
  if (::link(temporaire_.c_str(), chemin.c_str()) == 0) {
    ::unlink(temporaire_.c_str());
    publiee_ = true;
    return EcriturePage::Faite;
  }
  if (errno == EEXIST) return EcriturePage::Existe;
  struct stat info {};
  if (::lstat(chemin.c_str(), &info) == 0) return EcriturePage::Existe;
  if (::rename(temporaire_.c_str(), chemin.c_str()) == 0) {
    publiee_ = true;
    return EcriturePage::Faite;
  }
  erreur = "impossible de nommer " + chemin + ": " + raison();
  return EcriturePage::Echec;
}

EcriturePage EcritPage(const std::string& chemin, std::string_view octets, bool remplace, std::string& erreur) {
  PageProvisoire page;
  if (!page.Cree(chemin, erreur)) return EcriturePage::Echec;
  page.Ecris(octets);
  return page.Publie(chemin, remplace, erreur);
}

bool EcritTout(int fd, std::string_view octets) {
  std::size_t fait = 0;
  while (fait < octets.size()) {
    const ssize_t n = ::write(fd, octets.data() + fait, octets.size() - fait);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    fait += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace vorn
