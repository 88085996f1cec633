// Non-blocking opens checked for their kind, and the guarded temporary file of
// a save.
#include "base/ouverture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vorn {

namespace {

bool de_la_sorte(mode_t type, SorteFichier sorte) {
  if (S_ISREG(type)) return true;
  switch (sorte) {
    case SorteFichier::Ordinaire:
      return false;
    case SorteFichier::Peripherique:
      return S_ISCHR(type);
    case SorteFichier::Tube:
      return S_ISFIFO(type);
    case SorteFichier::PeripheriqueOuTube:
      return S_ISCHR(type) || S_ISFIFO(type);
  }
  return false;
}

// open(2) flags of an fopen mode.
bool drapeaux_de(const char* mode, int& drapeaux) {
  if (mode == nullptr) return false;
  const bool plus = std::strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'r':
      drapeaux = plus ? O_RDWR : O_RDONLY;
      return true;
    case 'w':
      drapeaux = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
      return true;
    case 'a':
      drapeaux = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
      return true;
    default:
      return false;
  }
}

// The one temporary file that SIGINT and SIGTERM remove. The path is copied
// into a fixed buffer so that the handler needs nothing but unlink.
constexpr std::size_t taille_chemin_signal = 4096;
char chemin_signal[taille_chemin_signal];
volatile sig_atomic_t temporaire_arme = 0;
constexpr std::array<int, 2> signaux_gardes = {SIGINT, SIGTERM};
std::array<struct sigaction, 2> dispositions_avant{};
std::array<bool, 2> signal_garde{};

extern "C" void retire_et_termine(int numero) {
  if (temporaire_arme != 0) ::unlink(chemin_signal);
  temporaire_arme = 0;
  struct sigaction defaut {};
  defaut.sa_handler = SIG_DFL;
  sigemptyset(&defaut.sa_mask);
  ::sigaction(numero, &defaut, nullptr);
  ::raise(numero);
}

sigset_t signaux_bloques() {
  sigset_t ensemble;
  sigemptyset(&ensemble);
  for (const int s : signaux_gardes) sigaddset(&ensemble, s);
  return ensemble;
}

// Installs the handler on the signals the program does not ignore.
void arme_signaux() {
  for (std::size_t i = 0; i < signaux_gardes.size(); ++i) {
    signal_garde[i] = false;
    if (::sigaction(signaux_gardes[i], nullptr, &dispositions_avant[i]) != 0) continue;
    if (dispositions_avant[i].sa_handler == SIG_IGN) continue;
    struct sigaction garde {};
    garde.sa_handler = &retire_et_termine;
    sigemptyset(&garde.sa_mask);
    for (const int s : signaux_gardes) sigaddset(&garde.sa_mask, s);
    signal_garde[i] = ::sigaction(signaux_gardes[i], &garde, nullptr) == 0;
  }
}

void desarme_signaux() {
  const sigset_t bloques = signaux_bloques();
  sigset_t avant;
  ::sigprocmask(SIG_BLOCK, &bloques, &avant);
  temporaire_arme = 0;
  for (std::size_t i = 0; i < signaux_gardes.size(); ++i) {
    if (signal_garde[i]) ::sigaction(signaux_gardes[i], &dispositions_avant[i], nullptr);
    signal_garde[i] = false;
  }
  ::sigprocmask(SIG_SETMASK, &avant, nullptr);
}

bool lettre_ou_chiffre(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

int OuvreDescripteur(const std::string& chemin, int drapeaux, SorteFichier sorte, mode_t mode) {
  if (chemin.empty()) {
    errno = ENOENT;
    return -1;
  }
  const int fd = ::open(chemin.c_str(), drapeaux | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
  if (fd < 0) return -1;
  struct stat etat {};
  if (::fstat(fd, &etat) != 0 || !de_la_sorte(etat.st_mode, sorte)) {
    ::close(fd);
    errno = S_ISDIR(etat.st_mode) ? EISDIR : ENXIO;
    return -1;
  }
  const int etat_descripteur = ::fcntl(fd, F_GETFL);
  if (etat_descripteur < 0 || ::fcntl(fd, F_SETFL, etat_descripteur & ~O_NONBLOCK) < 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::FILE* OuvreFlux(const std::string& chemin, const char* mode, SorteFichier sorte) {
  int drapeaux = 0;
  if (!drapeaux_de(mode, drapeaux)) {
    errno = EINVAL;
    return nullptr;
  }
  const int fd = OuvreDescripteur(chemin, drapeaux, sorte);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, mode);
  if (f == nullptr) ::close(fd);
  return f;
}

bool EstFichierOrdinaire(const std::string& chemin) {
  std::error_code ec;
  return !chemin.empty() && std::filesystem::is_regular_file(chemin, ec);
}

bool PeutRemplacer(const std::string& chemin) {
  struct stat etat {};
  if (::lstat(chemin.c_str(), &etat) != 0) return errno == ENOENT;
  return S_ISREG(etat.st_mode) || S_ISLNK(etat.st_mode);
}

LectureFichier::LectureFichier(const std::string& chemin, SorteFichier sorte)
    : std::istream(nullptr), tampon_(OuvreFlux(chemin, "rb", sorte)) {
  rdbuf(&tampon_);
  if (!ouvert()) setstate(std::ios::failbit);
}

LectureFichier::~LectureFichier() = default;

LectureFichier::Tampon::int_type LectureFichier::Tampon::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (!fichier_) return traits_type::eof();
  const std::size_t lus = std::fread(octets_.data(), 1, octets_.size(), fichier_.get());
  if (lus == 0) return traits_type::eof();
  setg(octets_.data(), octets_.data(), octets_.data() + lus);
  return traits_type::to_int_type(*gptr());
}

// ---------------------------------------------------------------------------
// Temporary file of a save

FichierTemporaire::FichierTemporaire(const std::string& cible) : cible_(cible), chemin_(cible + ".XXXXXX") {
  // The signals wait while the file is created and its path handed to the
  // handler, so that the handler never removes a name mkstemp was only trying.
  const sigset_t bloques = signaux_bloques();
  sigset_t avant;
  ::sigprocmask(SIG_BLOCK, &bloques, &avant);
  descripteur_ = ::mkstemp(chemin_.data());
  if (descripteur_ >= 0 && temporaire_arme == 0 && chemin_.size() < taille_chemin_signal) {
    std::memcpy(chemin_signal, chemin_.c_str(), chemin_.size() + 1);
    temporaire_arme = 1;
    arme_signaux();
  }
  ::sigprocmask(SIG_SETMASK, &avant, nullptr);
}

FichierTemporaire::~FichierTemporaire() { abandonne(); }

void FichierTemporaire::abandonne() {
  if (descripteur_ >= 0) {
    ::close(descripteur_);
    descripteur_ = -1;
    ::unlink(chemin_.c_str());
    if (temporaire_arme != 0 && chemin_ == chemin_signal) desarme_signaux();
  }
}

bool FichierTemporaire::Ecris(const std::uint8_t* octets, std::size_t taille) {
  if (descripteur_ < 0) return false;
  std::size_t ecrits = 0;
  while (ecrits < taille) {
    const ssize_t n = ::write(descripteur_, octets + ecrits, taille - ecrits);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    ecrits += static_cast<std::size_t>(n);
  }
  return true;
}

bool FichierTemporaire::Remplace() {
  if (descripteur_ < 0) return false;
  const mode_t masque = ::umask(0);
  ::umask(masque);
  bool ecrit = ::fchmod(descripteur_, 0666 & ~masque) == 0 && ::fsync(descripteur_) == 0;
  ecrit = ::close(descripteur_) == 0 && ecrit;
  descripteur_ = -1;
  const bool remplace = ecrit && PeutRemplacer(cible_) && std::rename(chemin_.c_str(), cible_.c_str()) == 0;
  if (!remplace) ::unlink(chemin_.c_str());
  if (temporaire_arme != 0 && chemin_ == chemin_signal) desarme_signaux();
  return remplace;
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
    if (fs::remove(e.path(), ec_fichier)) ++retires;
  }
  return retires;
}

}  // namespace vorn
