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

EcriturePage EcritPage(const std::string& chemin, std::string_view octets, bool remplace, std::string& erreur) {
  const std::size_t barre = chemin.find_last_of('/');
  const std::string repertoire = barre == std::string::npos ? "" : chemin.substr(0, barre + 1);
  const std::string nom = barre == std::string::npos ? chemin : chemin.substr(barre + 1);
  std::string modele = repertoire + "." + nom + ".XXXXXX";
  std::vector<char> tampon(modele.begin(), modele.end());
  tampon.push_back('\0');
  const int fd = ::mkstemp(tampon.data());
  if (fd < 0) {
    erreur = "impossible de créer un fichier dans " + (repertoire.empty() ? std::string(".") : repertoire) + ": " +
             raison();
    return EcriturePage::Echec;
  }
  const std::string temporaire(tampon.data());
  const bool ecrit = EcritTout(fd, octets);
  const std::string raison_ecriture = ecrit ? "" : raison();
  ::fchmod(fd, droits_ordinaires());
  if (::close(fd) != 0 || !ecrit) {
    erreur = "écriture de " + chemin + " impossible: " + (ecrit ? raison() : raison_ecriture);
    ::unlink(temporaire.c_str());
    return EcriturePage::Echec;
  }
  EcriturePage resultat = EcriturePage::Faite;
  if (remplace) {
    // Never over a device, a named pipe or a directory: the rename would put
    // the page in its place.
    if (!PeutRemplacer(chemin)) {
      erreur = chemin + " n'est pas un fichier ordinaire";
      resultat = EcriturePage::Echec;
    } else if (::rename(temporaire.c_str(), chemin.c_str()) == 0) {
      return resultat;
    } else {
      erreur = "impossible de nommer " + chemin + ": " + raison();
      resultat = EcriturePage::Echec;
    }
  } else if (::link(temporaire.c_str(), chemin.c_str()) != 0) {
    if (errno == EEXIST) {
      resultat = EcriturePage::Existe;
    } else {
      struct stat info {};
      if (::lstat(chemin.c_str(), &info) == 0) {
        resultat = EcriturePage::Existe;
      } else if (::rename(temporaire.c_str(), chemin.c_str()) == 0) {
        return resultat;
      } else {
        erreur = "impossible de nommer " + chemin + ": " + raison();
        resultat = EcriturePage::Echec;
      }
    }
  }
  ::unlink(temporaire.c_str());
  return resultat;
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
