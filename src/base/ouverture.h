// Opening files without ever blocking. Every file the programs read or write
// goes through here: a named pipe given where a file is expected would hang
// the open (no writer or no reader at the other end), a directory or a device
// would give nonsense. Each open is made non-blocking, the kind of what was
// opened is checked, and only then is the descriptor put back in blocking mode
// and handed over; anything of another kind is closed at once and reported as
// a file that cannot be opened.
//
// The temporary files of the outputs are in temporaire.h.
//
// A small leaf: the standard library and POSIX only, used by the platform, the
// core, the graphics library and prepshow alike.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

namespace vorn {

// What an open accepts.
enum class SorteFichier {
  Ordinaire,     // a regular file (through symbolic links)
  Peripherique,  // a regular file or a character device (printer, serial line, /dev/null)
  Tube,          // a regular file or a pipe (process substitution, a reader waiting)
  PeripheriqueOuTube,  // any of the three
};

// open(2) of `chemin` with `drapeaux` (O_CLOEXEC and O_NOCTTY added), never
// blocking: the descriptor, in blocking mode, when what was opened is of the
// kind `sorte`; else -1 (nothing left open). With O_CREAT, `mode` as for
// open(2). A pipe opened for writing without a reader is refused (-1), for
// reading without a writer it reads as empty.
int OuvreDescripteur(const std::string& chemin, int drapeaux, SorteFichier sorte = SorteFichier::Ordinaire,
                     mode_t mode = 0666);

// The same as a stdio stream; `mode` as for fopen: "r", "rb", "w", "wb", "a",
// "ab" (a "+" is accepted). Null when the file cannot be opened or is not of
// the kind `sorte`.
std::FILE* OuvreFlux(const std::string& chemin, const char* mode, SorteFichier sorte = SorteFichier::Ordinaire);

struct FermeFlux {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using Flux = std::unique_ptr<std::FILE, FermeFlux>;

// True when `chemin` names a regular file (through symbolic links). Opens
// nothing.
bool EstFichierOrdinaire(const std::string& chemin);

// True when a file renamed to `chemin` would replace nothing but a regular
// file: nothing of that name exists, or a regular file (or a symbolic link)
// does. A save written beside a device or a named pipe and renamed over it
// would put a plain file in its place (as root, even over /dev/null).
bool PeutRemplacer(const std::string& chemin);

// An input stream over a file opened by OuvreFlux (binary, no translation).
// Test `ouvert()` (or the stream) before reading.
class LectureFichier : public std::istream {
 public:
  explicit LectureFichier(const std::string& chemin, SorteFichier sorte = SorteFichier::Ordinaire);
  ~LectureFichier() override;
  LectureFichier(const LectureFichier&) = delete;
  LectureFichier& operator=(const LectureFichier&) = delete;
  bool ouvert() const { return tampon_.fichier() != nullptr; }

 private:
  class Tampon : public std::streambuf {
   public:
    explicit Tampon(std::FILE* f) : fichier_(f) {}
    std::FILE* fichier() const { return fichier_.get(); }

   protected:
    int_type underflow() override;

   private:
    Flux fichier_;
    std::array<char, 4096> octets_{};
  };
  Tampon tampon_;
};

}  // namespace vorn
