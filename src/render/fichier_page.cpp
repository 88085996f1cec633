// The temporary file is the outputs' own (base/temporaire.h), beside the
// target; it takes the page's name by a rename, or without replacing
// anything.
#include "render/fichier_page.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/ouverture.h"

namespace vorn {

namespace {

std::string raison(int numero) { return std::strerror(numero); }

}  // namespace

PageProvisoire::~PageProvisoire() = default;

// On failure fichier_ is reset once its error number has been read, so later Ecris and Publie
// calls stop at their null test.
bool PageProvisoire::Cree(const std::string& cible, std::string& erreur) {
  fichier_ = std::make_unique<FichierTemporaire>(cible);
  if (fichier_->descripteur() < 0) {
    // The slash is kept in the message: "/tmp/a.pdf" gives "/tmp/", "/a.pdf" gives "/", and a bare
    // "a.pdf" gives ".".
    const std::size_t barre = cible.find_last_of('/');
    const std::string repertoire = barre == std::string::npos ? "." : cible.substr(0, barre + 1);
    erreur = "impossible de créer un fichier dans " + repertoire + ": " + raison(fichier_->erreur());
    fichier_.reset();
    return false;
  }
  cible_ = cible;
  return true;
}

bool PageProvisoire::Ecris(std::string_view octets) {
  if (!fichier_ || !ecrit_) return false;
  ecrit_ = fichier_->Ecris(octets);
  // Kept here because Publie, not this call, puts the reason into words.
  if (!ecrit_) erreur_ecriture_ = fichier_->erreur();
  return ecrit_;
}

EcriturePage PageProvisoire::Publie(const std::string& chemin, bool remplace, std::string& erreur) {
  if (!fichier_ || fichier_->chemin().empty()) {
    erreur = "écriture de " + chemin + " impossible";
    return EcriturePage::Echec;
  }
  // A failed write short-circuits Termine, so ecrit_ still true in the message below means that
  // closing failed, and its value picks the matching error number.
  if (!ecrit_ || !fichier_->Termine()) {
    erreur = "écriture de " + cible_ + " impossible: " + raison(ecrit_ ? fichier_->erreur() : erreur_ecriture_);
    ecrit_ = false;
    return EcriturePage::Echec;
  }
  if (remplace) {
    // Never over a device, a named pipe or a directory: the rename would put
    // the page in its place.
    if (!PeutRemplacer(chemin)) {
      erreur = chemin + " n'est pas un fichier ordinaire";
      return EcriturePage::Echec;
    }
    if (fichier_->Remplace(chemin)) return EcriturePage::Faite;
    erreur = "impossible de nommer " + chemin + ": " + raison(fichier_->erreur());
    return EcriturePage::Echec;
  }
  // Existe leaves `erreur` untouched and fichier_ in place, so the caller can call Publie again
  // with another name.
  switch (fichier_->NommeSansRemplacer(chemin)) {
    case FichierTemporaire::Nommage::Fait:
      return EcriturePage::Faite;
    case FichierTemporaire::Nommage::Existe:
      return EcriturePage::Existe;
    case FichierTemporaire::Nommage::Echec:
      break;
  }
  erreur = "impossible de nommer " + chemin + ": " + raison(fichier_->erreur());
  return EcriturePage::Echec;
}

EcriturePage EcritPage(const std::string& chemin, std::string_view octets, bool remplace, std::string& erreur) {
  PageProvisoire page;
  if (!page.Cree(chemin, erreur)) return EcriturePage::Echec;
  // The result can be ignored: a failed write clears ecrit_, and Publie then answers Echec with
  // the message.
  page.Ecris(octets);
  return page.Publie(chemin, remplace, erreur);
}

bool EcritTout(int fd, std::string_view octets) {
  std::size_t fait = 0;
  while (fait < octets.size()) {
    // write may take fewer bytes than asked: if 4 of 10 are taken, the next turn asks for 6 from
    // offset 4.
    const ssize_t n = ::write(fd, octets.data() + fait, octets.size() - fait);
    if (n < 0) {
      // Interrupted before anything was written, so `fait` stands and the same range is tried
      // again.
      if (errno == EINTR) continue;
      return false;
    }
    fait += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace vorn
