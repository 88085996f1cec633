// Writing a page file whole or not at all: the bytes go to a temporary file
// beside it, as they are drawn, which then takes the file's name. A reader
// never sees half a page, and a failed write leaves nothing behind.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/temporaire.h"

namespace vorn {

enum class EcriturePage { Faite, Existe, Echec };

// A temporary file being written beside its target, removed unless it got a
// name. Publie may be tried under several names (the first free one wins).
class PageProvisoire {
 public:
  PageProvisoire() = default;
  ~PageProvisoire();
  PageProvisoire(const PageProvisoire&) = delete;
  PageProvisoire& operator=(const PageProvisoire&) = delete;

  // Creates the temporary file in the directory of `cible`.
  bool Cree(const std::string& cible, std::string& erreur);
  // Appends bytes; false (and every later call false) when a write failed.
  bool Ecris(std::string_view octets);
  // Closes the file (once) and gives it the name `chemin`, in the same
  // directory as the target given to Cree; with `remplace` false an existing
  // file is never replaced (Existe, the temporary file kept for another
  // name).
  EcriturePage Publie(const std::string& chemin, bool remplace, std::string& erreur);

 private:
  std::unique_ptr<FichierTemporaire> fichier_;  // removed by signals too (base/temporaire.h)
  std::string cible_;
  bool ecrit_ = true;
  int erreur_ecriture_ = 0;
};

// Writes `octets` to `chemin` (UTF-8 path). With `remplace` false an existing
// file is never replaced: the result is then Existe and nothing changed.
// Echec comes with a French message in `erreur`.
EcriturePage EcritPage(const std::string& chemin, std::string_view octets, bool remplace, std::string& erreur);

// Writes all of `octets` to the descriptor `fd` (again after a signal);
// false, with errno set, when a write fails.
bool EcritTout(int fd, std::string_view octets);

}  // namespace vorn
