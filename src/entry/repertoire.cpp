// Directory dialog. A directory search lists "." and ".." in every directory
// the system can open, so a directory passes exactly when it can be opened.
#include "entry/repertoire.h"

#include <dirent.h>

#include "base/cp437.h"
#include "platform/exemples.h"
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

Chaine RaccourciExemples(const Chaine& texte) {
  if (texte != Chaine(NomRepertoireExemples) + "/" || RepertoireTrouve(texte)) return texte;
  Chaine exemples;
  const std::string chemin = RepertoireExemples();
  if (chemin.empty() || !DepuisUtf8(chemin + "/", exemples) || exemples.size() > LongueurMaxChaine) return texte;
  return exemples;
}

void SaisieRepertoire(Chaine& repertoire, const Chaine& titre, const Chaine& ligne_milieu) {
  const Chaine depart = repertoire;
  for (;;) {
    Chaine texte = SaisieLigne(titre, "Repertoire actuel:", depart);
    if (!texte.empty() && texte.back() != '/') texte += '/';
    texte = RaccourciExemples(texte);
    if (RepertoireTrouve(texte)) {
      repertoire = texte;
      return;
    }
    AfficheMessage(30, 120, "Helas...", {"Repertoire inexistant", ligne_milieu, "Esc ou clic pour recommencer..."});
  }
}

void SaisieRepertoire(Chaine& repertoire) {
  // vorn1 leaves the middle line empty.
  SaisieRepertoire(repertoire, "Repertoire des problemes:", Ordre == 2 ? "ou vide ." : "");
}

}  // namespace vorn
