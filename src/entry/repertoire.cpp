// Directory dialog. A directory search lists "." and ".." in every directory
// the system can open, so a directory passes exactly when it can be opened.
#include "entry/repertoire.h"

#include <dirent.h>

#include "errors/cp437.h"
#include "problem/probleme.h"
#include "ui/fenetres.h"
#include "ui/saisie.h"

namespace vorn {

std::string CheminRepertoire(const Chaine& repertoire) {
  return repertoire.empty() ? std::string(".") : VersUtf8(repertoire);
}

bool RepertoireTrouve(const Chaine& repertoire) {
  DIR* d = opendir(CheminRepertoire(repertoire).c_str());
  if (d == nullptr) return false;
  const bool trouve = readdir(d) != nullptr;
  closedir(d);
  return trouve;
}

void SaisieRepertoire(Chaine& repertoire) {
  const Chaine depart = repertoire;
  for (;;) {
    Chaine texte = SaisieLigne("Repertoire des problemes:", "Repertoire actuel:", depart);
    if (!texte.empty() && texte.back() != '/') texte += '/';
    if (RepertoireTrouve(texte)) {
      repertoire = texte;
      return;
    }
    // vorn1 leaves the middle line empty.
    AfficheMessage(30, 120, "Helas...",
                   {"Repertoire inexistant", Ordre == 2 ? "ou vide ." : "", "Esc ou clic pour recommencer..."});
  }
}

}  // namespace vorn
