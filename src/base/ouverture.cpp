// Non-blocking opens checked for their kind.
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

}  // namespace vorn
