// The temporary file of every output that must appear whole or not at all
// (a problem, an image, a snapshot, the CSV export, a virtual device's page):
// written beside its target as `cible` + ".XXXXXX" (mkstemp), then renamed
// over it, or given a name that replaces nothing.
//
// Signals. While temporaries exist, SIGINT, SIGTERM and SIGHUP remove them
// all, then end the program as the signal would have. The handler is
// installed at the first temporary over the disposition found (a signal the
// program ignores stays ignored) and chains to it: when that disposition is a
// handler of the program's own, it is called instead of the default end, and
// the temporaries stay (the program goes on, or ends through that handler,
// which may call RetireTemporairesEnCours first). When the last temporary is
// gone the disposition found is put back, unless another handler was
// installed over ours meanwhile (ours then stays, chaining, and does nothing
// more). A handler installed over ours should chain to it likewise.
//
// Stale temporaries. A temporary holds an exclusive lock (flock) on itself
// while it lives; one left by a program that was killed (SIGKILL, a power
// cut) is unlocked, and the next temporary of the same target removes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace vorn {

class FichierTemporaire {
 public:
  // Removes the stale temporaries of `cible` (RetireTemporairesAbandonnes,
  // those of at most `taille_max` bytes), then creates `cible` + ".XXXXXX"
  // beside it, opened for writing.
  explicit FichierTemporaire(const std::string& cible,
                             std::uintmax_t taille_max = std::numeric_limits<std::uintmax_t>::max());
  // Removes the file unless it got its name.
  ~FichierTemporaire();
  FichierTemporaire(const FichierTemporaire&) = delete;
  FichierTemporaire& operator=(const FichierTemporaire&) = delete;

  // The descriptor, -1 when the file could not be created or is closed.
  int descripteur() const { return descripteur_; }
  const std::string& chemin() const { return chemin_; }
  // errno of the last failure (0: none).
  int erreur() const { return erreur_; }

  // Writes all of the bytes (again after a signal); false on any failure.
  bool Ecris(const std::uint8_t* octets, std::size_t taille);
  bool Ecris(std::string_view octets);

  // Gives the file the permissions of a newly created one (0666 less the
  // umask), syncs it and closes it; once. False on any failure (the file
  // then stays until the object goes).
  bool Termine();

  // Termine, then renames the file over the target (or over `chemin`, in the
  // target's directory). False (and the file removed) on any failure, and
  // when the target is neither absent nor a regular file (PeutRemplacer).
  bool Remplace();
  bool Remplace(const std::string& chemin);

  enum class Nommage { Fait, Existe, Echec };
  // Termine, then gives the file the name `chemin` (in the target's
  // directory) without replacing anything: Existe when a file of that name
  // exists (the temporary then kept for another name), Echec on a failure.
  Nommage NommeSansRemplacer(const std::string& chemin);

  // Removes the file now.
  void Abandonne();

 private:
  void libere();

  std::string cible_;
  std::string chemin_;
  int descripteur_ = -1;
  int place_ = -1;  // its entry of the signal handler's table
  bool termine_ = false;
  int erreur_ = 0;
};

// Removes the temporaries that outputs to `cible` left when their program was
// killed: the regular files beside it named `cible` + "." + six letters or
// digits, of at most `taille_max` bytes, that no living temporary holds
// locked. Returns how many were removed.
int RetireTemporairesAbandonnes(const std::string& cible,
                                std::uintmax_t taille_max = std::numeric_limits<std::uintmax_t>::max());

// Removes every temporary that exists now; async-signal-safe, for a signal
// handler of the program's own that ends the program.
void RetireTemporairesEnCours();

}  // namespace vorn
