// Problem file services. Paths are built as RepertoireProblemes + name +
// extension, the Chaine parts converted to UTF-8 at this edge. Saving first
// makes sure the file can be created (opening it for writing, without
// truncating an existing one) before the comment is asked, then writes the
// whole record through a temporary file renamed over the target.
#include "entry/services_fichiers.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "entry/panneaux.h"
#include "entry/repertoire.h"
#include "base/cp437.h"
#include "base/ouverture.h"
#include "problem/fichier_probleme.h"
#include "problem/probleme.h"
#include "ui/choix_fichier.h"
#include "ui/fenetres.h"
#include "ui/saisie.h"

namespace vorn {

namespace {

constexpr std::size_t LongueurLigneMessage = 50;

std::string chemin_fichier(const std::string& fichier) {
  return VersUtf8(LeProbleme.RepertoireProblemes) + fichier;
}

// A message of any length in lines of at most 50 characters, cut at spaces.
std::vector<Chaine> coupe_message(const Chaine& texte) {
  std::vector<Chaine> lignes;
  Chaine reste = texte;
  while (reste.size() > LongueurLigneMessage) {
    std::size_t coupure = reste.rfind(' ', LongueurLigneMessage);
    if (coupure == Chaine::npos || coupure == 0) coupure = LongueurLigneMessage;
    lignes.push_back(reste.substr(0, coupure));
    reste = reste.substr(coupure + (reste[coupure] == ' ' ? 1 : 0));
  }
  lignes.push_back(reste);
  return lignes;
}

void helas(int x, int y, const Chaine& message) {
  std::vector<Chaine> lignes = coupe_message(message);
  lignes.push_back("Esc ou clic pour revenir au menu precedent");
  AfficheMessage(x, y, "Helas...", lignes);
}

void catastrophe(const Chaine& message) {
  std::vector<Chaine> lignes = coupe_message(message);
  lignes.push_back("Esc ou clic pour revenir au menu precedent");
  AfficheMessage(20, 100, "Catastrophe", lignes);
}

// Opens the target for writing as the old create did, without truncating
// it. Tells whether it could, and whether the file is new. Only a regular
// file (or none yet) can be a target: never blocks on a named pipe.
bool peut_creer(const std::string& chemin, bool& nouveau) {
  std::error_code ec;
  nouveau = !std::filesystem::exists(std::filesystem::symlink_status(chemin, ec));
  const int fd = OuvreDescripteur(chemin, O_WRONLY | O_CREAT, SorteFichier::Ordinaire, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

std::vector<std::string> FichiersProbleme(const std::string& repertoire) {
  return FichiersExtension(repertoire, ExtensionProbleme);
}

std::optional<std::string> ChoixFichierProbleme(bool pour_charger) {
  const std::vector<std::string> fichiers = FichiersProbleme(CheminRepertoire(LeProbleme.RepertoireProblemes));
  if (fichiers.empty()) {
    // vorn2's loading box names the menu only.
    const bool menu_seul = pour_charger && Ordre == 2;
    AfficheMessage(pour_charger ? 40 : 20, pour_charger ? 120 : 100, "Helas...",
                   {"Pas de fichier de probleme", "sur le repertoire specifie.",
                    menu_seul ? "Esc ou clic pour revenir au menu..." : "Esc ou clic pour revenir au menu principal..."});
    return std::nullopt;
  }
  return ChoixFichier(fichiers, pour_charger ? 180 : 30, 11, "Fichier de probleme");
}

bool ChargeProbleme() {
  const std::optional<std::string> fichier = ChoixFichierProbleme(true);
  if (!fichier) return false;
  const StatutProbleme statut = LitFichierProbleme(chemin_fichier(*fichier));
  if (statut == StatutProbleme::Correct) return true;
  helas(30, 100, MessageProbleme(statut));
  return false;
}

void SauveProbleme() {
  Probleme& p = LeProbleme;
  const Chaine nom = SaisieLigne("Nom du fichier de sauvegarde:", "", "");
  const std::string chemin = VersUtf8(p.RepertoireProblemes + nom) + ExtensionProbleme;
  bool nouveau = false;
  if (nom.empty() || !peut_creer(chemin, nouveau)) {
    catastrophe("Nom de fichier illegal.");
    return;
  }
  p.Commentaire = SaisieLigne(Ordre == 2 ? "Commentaire a sauver avec le probleme ?"
                                         : "Commentaire a sauver avec fichier ?",
                              "", p.Commentaire);
  // vorn2 redraws the comment panel before writing, vorn1 after.
  if constexpr (Ordre == 2) RafraichitCommentaire();
  const StatutProbleme statut = EcritFichierProbleme(chemin, p);
  if constexpr (Ordre == 1) RafraichitCommentaire();
  if (statut != StatutProbleme::Correct) {
    if (nouveau) {
      std::error_code ec;
      std::filesystem::remove(chemin, ec);
    }
    catastrophe(MessageProbleme(statut));
  }
}

void DetruitProbleme() {
  const std::optional<std::string> fichier = ChoixFichierProbleme(false);
  if (!fichier) return;
  const Destruction d = DetruitFichier(chemin_fichier(*fichier));
  if (d == Destruction::Absent) helas(Ordre == 2 ? 30 : 20, 100, "Fichier non trouve.");
  if (d == Destruction::Refusee) catastrophe("Destruction du fichier impossible.");
}

}  // namespace vorn
