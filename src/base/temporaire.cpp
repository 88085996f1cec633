// The temporary files of the outputs: the table the signal handler reads, the
// handler chained to the dispositions it found, and the removal of stale
// temporaries by their lock.
#include "base/temporaire.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/ouverture.h"

namespace vorn {

namespace {

// The temporaries that exist, as the handler sees them: fixed buffers, so
// that it needs nothing but unlink. A path too long for its buffer, or a
// temporary beyond the table, is still removed by its object, not by a signal.
constexpr std::size_t NbPlaces = 16;
constexpr std::size_t TailleChemin = 4096;
char chemins[NbPlaces][TailleChemin];
volatile sig_atomic_t occupees[NbPlaces];

constexpr std::array<int, 3> signaux_gardes = {SIGINT, SIGTERM, SIGHUP};
std::array<struct sigaction, 3> dispositions_avant{};
std::array<bool, 3> installe{};  // our handler is somewhere in the signal's chain
int vivants = 0;                 // places taken

sigset_t signaux_bloques() {
  sigset_t ensemble;
  sigemptyset(&ensemble);
  for (const int s : signaux_gardes) sigaddset(&ensemble, s);
  return ensemble;
}

// Blocks the guarded signals for its lifetime: the table and the
// dispositions change while no handler can run.
class SignauxBloques {
 public:
  SignauxBloques() {
    const sigset_t bloques = signaux_bloques();
    ::sigprocmask(SIG_BLOCK, &bloques, &avant_);
  }
  ~SignauxBloques() { ::sigprocmask(SIG_SETMASK, &avant_, nullptr); }
  SignauxBloques(const SignauxBloques&) = delete;
  SignauxBloques& operator=(const SignauxBloques&) = delete;

 private:
  sigset_t avant_{};
};

extern "C" void garde_signal(int numero, siginfo_t* info, void* contexte) {
  std::size_t i = 0;
  while (i < signaux_gardes.size() && signaux_gardes[i] != numero) ++i;
  if (i == signaux_gardes.size()) return;
  struct sigaction& avant = dispositions_avant[i];
  // A handler installed to run once (SA_RESETHAND) is the default after
  // its call, as it would have been without ours.
  const struct sigaction appelee = avant;
  if ((appelee.sa_flags & SA_RESETHAND) != 0) {
    avant.sa_flags = 0;
    avant.sa_handler = SIG_DFL;
  }
  if ((appelee.sa_flags & SA_SIGINFO) != 0 && appelee.sa_sigaction != nullptr) {
    appelee.sa_sigaction(numero, info, contexte);
    return;
  }
  if ((appelee.sa_flags & SA_SIGINFO) == 0 && appelee.sa_handler != SIG_DFL && appelee.sa_handler != SIG_IGN) {
    appelee.sa_handler(numero);
    return;
  }
  // The default: the temporaries go, then the signal ends the program (it is
  // delivered again once this handler returns).
  RetireTemporairesEnCours();
  struct sigaction defaut {};
  defaut.sa_handler = SIG_DFL;
  sigemptyset(&defaut.sa_mask);
  ::sigaction(numero, &defaut, nullptr);
  ::raise(numero);
}

// Installs the handler on the guarded signals the program does not ignore
// and where it is not already in the chain. Signals blocked.
void installe_gardes() {
  for (std::size_t i = 0; i < signaux_gardes.size(); ++i) {
    if (installe[i]) continue;
    struct sigaction trouvee {};
    if (::sigaction(signaux_gardes[i], nullptr, &trouvee) != 0) continue;
    if ((trouvee.sa_flags & SA_SIGINFO) == 0 && trouvee.sa_handler == SIG_IGN) continue;
    struct sigaction garde {};
    garde.sa_sigaction = &garde_signal;
    garde.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&garde.sa_mask);
    for (const int s : signaux_gardes) sigaddset(&garde.sa_mask, s);
    dispositions_avant[i] = trouvee;
    installe[i] = ::sigaction(signaux_gardes[i], &garde, nullptr) == 0;
  }
}

// Puts back the dispositions found, where ours is still the one in place.
// Signals blocked.
void retire_gardes() {
  for (std::size_t i = 0; i < signaux_gardes.size(); ++i) {
    if (!installe[i]) continue;
    struct sigaction actuelle {};
    if (::sigaction(signaux_gardes[i], nullptr, &actuelle) != 0) continue;
    const bool la_notre = (actuelle.sa_flags & SA_SIGINFO) != 0 && actuelle.sa_sigaction == &garde_signal;
    if (la_notre && ::sigaction(signaux_gardes[i], &dispositions_avant[i], nullptr) == 0) installe[i] = false;
  }
}

// Takes a place of the table for `chemin`; -1 when there is none.
int prends_place(const std::string& chemin) {
  if (chemin.size() >= TailleChemin) return -1;
  for (std::size_t i = 0; i < NbPlaces; ++i) {
    if (occupees[i] != 0) continue;
    std::memcpy(chemins[i], chemin.c_str(), chemin.size() + 1);
    occupees[i] = 1;
    ++vivants;
    installe_gardes();
    return static_cast<int>(i);
  }
  return -1;
}

void rends_place(int place) {
  if (place < 0) return;
  occupees[place] = 0;
  if (--vivants == 0) retire_gardes();
}

bool lettre_ou_chiffre(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

mode_t droits_ordinaires() {
  const mode_t masque = ::umask(0);
  ::umask(masque);
  return 0666 & ~masque;
}

}  // namespace

void RetireTemporairesEnCours() {
  for (std::size_t i = 0; i < NbPlaces; ++i) {
    if (occupees[i] != 0) ::unlink(chemins[i]);
    occupees[i] = 0;
  }
}

FichierTemporaire::FichierTemporaire(const std::string& cible, std::uintmax_t taille_max) : cible_(cible) {
  RetireTemporairesAbandonnes(cible, taille_max);
  // A few tries: another program's removal of stale temporaries may take the
  // file between its creation and its lock.
  for (int essai = 0; essai < 3; ++essai) {
    chemin_ = cible + ".XXXXXX";
    // The signals wait while the file is created and its path handed to the
    // handler, so that the handler never removes a name mkstemp was only trying.
    SignauxBloques bloques;
    descripteur_ = ::mkstemp(chemin_.data());
    if (descripteur_ < 0) {
      erreur_ = errno;
      chemin_.clear();
      return;
    }
    struct stat info {};
    if (::flock(descripteur_, LOCK_EX | LOCK_NB) == 0 && ::fstat(descripteur_, &info) == 0 && info.st_nlink > 0) {
      ::fcntl(descripteur_, F_SETFD, FD_CLOEXEC);
      place_ = prends_place(chemin_);
      return;
    }
    ::close(descripteur_);
    descripteur_ = -1;
  }
  chemin_.clear();
  erreur_ = EAGAIN;
}

FichierTemporaire::~FichierTemporaire() { Abandonne(); }

void FichierTemporaire::libere() {
  SignauxBloques bloques;
  rends_place(place_);
  place_ = -1;
}

void FichierTemporaire::Abandonne() {
  if (chemin_.empty()) return;
  if (descripteur_ >= 0) ::close(descripteur_);
  descripteur_ = -1;
  ::unlink(chemin_.c_str());
  libere();
  chemin_.clear();
}

bool FichierTemporaire::Ecris(const std::uint8_t* octets, std::size_t taille) {
  if (descripteur_ < 0) return false;
  std::size_t ecrits = 0;
  while (ecrits < taille) {
    const ssize_t n = ::write(descripteur_, octets + ecrits, taille - ecrits);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      erreur_ = n < 0 ? errno : ENOSPC;
      return false;
    }
    ecrits += static_cast<std::size_t>(n);
  }
  return true;
}

bool FichierTemporaire::Ecris(std::string_view octets) {
  return Ecris(reinterpret_cast<const std::uint8_t*>(octets.data()), octets.size());
}

bool FichierTemporaire::Termine() {
  if (termine_) return erreur_ == 0;
  if (descripteur_ < 0) return false;
  termine_ = true;
  bool fait = ::fchmod(descripteur_, droits_ordinaires()) == 0 && ::fsync(descripteur_) == 0;
  if (!fait) erreur_ = errno;
  if (::close(descripteur_) != 0 && fait) {
    erreur_ = errno;
    fait = false;
  }
  descripteur_ = -1;
  return fait;
}

bool FichierTemporaire::Remplace() { return Remplace(cible_); }

bool FichierTemporaire::Remplace(const std::string& chemin) {
  if (chemin_.empty()) return false;
  bool fait = Termine();
  if (fait && !PeutRemplacer(chemin)) {
    erreur_ = EEXIST;
    fait = false;
  }
  if (fait && std::rename(chemin_.c_str(), chemin.c_str()) != 0) {
    erreur_ = errno;
    fait = false;
  }
  if (fait) {
    libere();
    chemin_.clear();
  } else {
    Abandonne();
  }
  return fait;
}

FichierTemporaire::Nommage FichierTemporaire::NommeSansRemplacer(const std::string& chemin) {
  if (chemin_.empty() || !Termine()) return Nommage::Echec;
  // A hard link gives the name without replacing anything; a rename after a
  // check where the file system has none.
  if (::link(chemin_.c_str(), chemin.c_str()) == 0) {
    Abandonne();
    return Nommage::Fait;
  }
  if (errno == EEXIST) return Nommage::Existe;
  struct stat info {};
  if (::lstat(chemin.c_str(), &info) == 0) return Nommage::Existe;
  if (::rename(chemin_.c_str(), chemin.c_str()) == 0) {
    libere();
    chemin_.clear();
    return Nommage::Fait;
  }
  erreur_ = errno;
  return Nommage::Echec;
}

int RetireTemporairesAbandonnes(const std::string& cible, std::uintmax_t taille_max) {
  namespace fs = std::filesystem;
  const fs::path chemin(cible);
  const std::string prefixe = chemin.filename().string() + ".";
  if (prefixe.size() < 2) return 0;
  const fs::path repertoire = chemin.has_parent_path() ? chemin.parent_path() : fs::path(".");
  std::error_code ec;
  fs::directory_iterator it(repertoire, ec);
  if (ec) return 0;
  int retires = 0;
  for (const fs::directory_entry& e : it) {
    const std::string nom = e.path().filename().string();
    if (nom.size() != prefixe.size() + 6 || nom.compare(0, prefixe.size(), prefixe) != 0) continue;
    bool forme = true;
    for (std::size_t i = prefixe.size(); i < nom.size(); ++i) forme = forme && lettre_ou_chiffre(nom[i]);
    if (!forme) continue;
    std::error_code ec_fichier;
    if (!e.is_regular_file(ec_fichier) || e.is_symlink(ec_fichier)) continue;
    const std::uintmax_t taille = e.file_size(ec_fichier);
    if (ec_fichier || taille > taille_max) continue;
    // A living temporary holds its lock: only an unlocked one is stale.
    const int fd = ::open(e.path().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    const bool abandonne = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (abandonne && ::unlink(e.path().c_str()) == 0) ++retires;
    ::close(fd);
  }
  return retires;
}

}  // namespace vorn
