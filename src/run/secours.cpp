// Recovery save. The error service calls AvantArret after leaving graphics mode
// and before its last line, then its end routine: the save is made in the
// first, and the line naming the file is written by the second, just before
// the program ends. The file goes through the problem writer, which writes a
// temporary file and renames it, so an old "secours" file is never left half
// overwritten.
#include "run/secours.h"

#include "base/cp437.h"
#include "platform/plateforme.h"
#include "problem/fichier_probleme.h"

namespace vorn {

namespace {

HoteErreurs hote_precedent{};
Chaine ligne_a_ecrire;       // the line naming the file, until it is written

void ecris_ligne(const Chaine& ligne) {
  if (hote_precedent.EcrisLigneConsole != nullptr) {
    hote_precedent.EcrisLigneConsole(ligne);
  } else {
    EcritConsoleErreur(ligne);
  }
}

// Saves the problem in the recovery file; the line that says so.
Chaine sauve_secours() {
  const Chaine chemin = CheminSecours();
  const StatutProbleme statut = EcritFichierProbleme(VersUtf8(chemin), LeProbleme);
  return statut == StatutProbleme::Correct ? "Le probleme en cours est sauve dans " + chemin
                                           : "Echec de la sauvegarde du probleme dans " + chemin;
}

void avant_arret() {
  if (hote_precedent.AvantArret != nullptr) hote_precedent.AvantArret();
  ligne_a_ecrire = sauve_secours();
}

void termine(int code_sortie) {
  if (!ligne_a_ecrire.empty()) {
    ecris_ligne(ligne_a_ecrire);
    ligne_a_ecrire.clear();
  }
  if (hote_precedent.TermineProgramme != nullptr) {
    hote_precedent.TermineProgramme(code_sortie);
  } else {
    TermineProgramme(code_sortie);
  }
}

}  // namespace

void SauveSecoursSiModifie() {
  if (ProblemeModifie()) EcritConsoleErreur(sauve_secours());
}

Chaine CheminSecours() { return LeProbleme.RepertoireProblemes + "secours" + ExtensionProbleme; }

GardeSecours::GardeSecours() : precedent_(HoteErreursInstalle()) {
  hote_precedent = precedent_;
  ligne_a_ecrire.clear();
  HoteErreurs hote = precedent_;
  hote.AvantArret = &avant_arret;
  hote.TermineProgramme = &termine;
  InstalleHoteErreurs(hote);
}

GardeSecours::~GardeSecours() {
  InstalleHoteErreurs(precedent_);
  ligne_a_ecrire.clear();
}

}  // namespace vorn
