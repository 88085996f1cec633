// Data directory and overlay. The chosen file is read whole, then parsed; the
// crosses go through the graphics layer (Croix), which draws nothing for a
// point outside its clipping box.
#include "analysis/confrontation.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "problem/donnees_experience.h"
#include "entry/repertoire.h"
#include "base/cp437.h"
#include "base/ouverture.h"
#include "graphics/graphique.h"
#include "graphics/monde.h"
#include "problem/probleme.h"
#include "ui/choix_fichier.h"
#include "ui/fenetres.h"

namespace vorn {

namespace {

// The whole file; false when it cannot be opened or a read fails.
bool lis_fichier(const std::string& chemin, std::string& texte) {
  const int fd = OuvreDescripteur(chemin, O_RDONLY);  // never blocks on a named pipe
  if (fd < 0) return false;
  texte.clear();
  char tampon[65536];
  bool correct = true;
  for (;;) {
    const ssize_t n = ::read(fd, tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) correct = false;
    if (n <= 0) break;
    texte.append(tampon, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return correct;
}

}  // namespace

void RepertoireDonnees() { SaisieRepertoire(LeProbleme.RepertoireAscii, "Repertoire des fichiers ascii:", ""); }

void ConfronteExperience() {
  const Chaine& repertoire = LeProbleme.RepertoireAscii;
  const std::vector<std::string> fichiers = FichiersExtension(CheminRepertoire(repertoire), ".asc");
  if (fichiers.empty()) {
    AfficheMessage(40, 120, "Helas...",
                   {"Pas de fichier ASCII", "sur le repertoire specifie.", "Esc ou clic pour revenir au menu..."});
    return;
  }
  const std::optional<std::string> fichier = ChoixFichier(fichiers, 180, 11, "Fichier ASCII");
  if (!fichier) return;
  std::string texte;
  if (!lis_fichier(VersUtf8(repertoire) + *fichier, texte)) {
    AfficheMessage(30, 100, "Helas...", {"Fichier non trouve.", "Esc ou clic pour revenir au menu precedent"});
    return;
  }
  const PointsExperience points = LisPointsExperience(texte);
  Couleur(Graphique.TableCouleurs[7]);
  if (points.NbPointsExperience >= 2) {
    for (std::size_t i = 0; i < points.NbPointsExperience; ++i) {
      if (reels::isnan(points.Abscisses[i]) || reels::isnan(points.Ordonnees[i])) continue;
      Croix(points.Abscisses[i], points.Ordonnees[i]);
    }
  }
  Couleur(Graphique.TableCouleurs[14]);
}

}  // namespace vorn
