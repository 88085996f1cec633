// Error service: the trail of active library routines, the two regimes and the
// report lines.
//
// The trail is a depth counter plus the name and code of the outermost routine:
// an inner routine's report names the routine the application called. In the
// recording regime a fault found two or more levels deep is recorded under the
// outermost routine's code, one found at depth 0 or 1 under its own code.
// Console output and the program end go through the host routines, so this
// file stays free of any screen.
#include "errors/erreurs.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "base/cp437.h"

namespace vorn {

EtatErreurs Erreurs;

namespace {

HoteErreurs hote_courant;

void ligne_console_defaut(const Chaine& ligne) {
  const std::string texte = VersUtf8(ligne) + '\n';
  std::fwrite(texte.data(), 1, texte.size(), stderr);
  std::fflush(stderr);
}

void ecris_ligne(const Chaine& ligne) {
  if (hote_courant.EcrisLigneConsole != nullptr) {
    hote_courant.EcrisLigneConsole(ligne);
  } else {
    ligne_console_defaut(ligne);
  }
}

void retour_mode_texte() {
  if (hote_courant.RetourModeTexte != nullptr) hote_courant.RetourModeTexte();
}

[[noreturn]] void termine(int code_sortie) {
  if (hote_courant.TermineProgramme != nullptr) {
    hote_courant.TermineProgramme(code_sortie);
    // A host's end that comes back breaks the service's promise to its
    // callers that nothing runs after an end.
    ligne_console_defaut("Erreur fatale : la fin du programme est revenue.");
    std::abort();
  }
  std::exit(code_sortie);
}

Chaine coupe(std::string_view texte) {
  return Chaine(texte.substr(0, LongueurMaxMessage));
}

}  // namespace

void InitErreurs() {
  Erreurs = EtatErreurs{};
  hote_courant = HoteErreurs{};
}

void InstalleHoteErreurs(const HoteErreurs& hote) { hote_courant = hote; }

const HoteErreurs& HoteErreursInstalle() { return hote_courant; }

void EntreRoutine(Integer16 code, std::string_view nom) {
  if (Erreurs.Profondeur >= ProfondeurMaxi) ErreurInterne("");
  if (Erreurs.Profondeur == 0) {
    Erreurs.RoutineCourante.assign(nom.substr(0, LongueurMaxMessage));
    Erreurs.CodeRoutine = code;
  }
  ++Erreurs.Profondeur;
}

void SortRoutine() {
  if (Erreurs.Profondeur == 0) ErreurInterne("");
  --Erreurs.Profondeur;
  if (Erreurs.Profondeur == 0) Erreurs.RoutineCourante.assign(NomProgrammePrincipal);
}

void SignaleErreur(Integer16 code, std::string_view message) {
  if (!Erreurs.ArretSurErreur) {
    NoteErreur(Erreurs.Profondeur <= 1 ? code : Erreurs.CodeRoutine);
    return;
  }
  retour_mode_texte();
  ecris_ligne("");
  int montre = code;
  if (Erreurs.Profondeur == 0) montre = montre < 0 ? montre : -montre;
  // "détectée" in code page 437
  Chaine ligne = "Erreur fatale " + std::to_string(montre) + ": '" + coupe(message) +
                 "' d\x82tect\x82" "e dans " + Erreurs.RoutineCourante;
  if (Erreurs.ErreurEnAttente != 0) {
    ligne += ", une erreur " + std::to_string(Erreurs.ErreurEnAttente) +
             " s'\x82tant produite auparavant.";
  } else {
    ligne += ".";
  }
  ecris_ligne(ligne);
  termine(CodeSortieErreur);
}

void NoteErreur(Integer16 code) {
  if (Erreurs.ErreurEnAttente == 0) Erreurs.ErreurEnAttente = code;
}

Integer16 LisErreur() {
  const Integer16 code = Erreurs.ErreurEnAttente;
  Erreurs.ErreurEnAttente = 0;
  return code;
}

void PoseArretSurErreur(bool arret) { Erreurs.ArretSurErreur = arret; }

bool LisArretSurErreur() { return Erreurs.ArretSurErreur; }

void ErreurInterne(std::string_view texte) {
  ecris_ligne("");
  ecris_ligne("Erreur fatale : " + Chaine(texte) + ".");
  termine(CodeSortieErreur);
}

void ErreurExceptionEnCours() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    ErreurInterne("m\x82moire insuffisante");
  } catch (const std::exception& e) {
    ErreurInterne(Chaine("exception non trait\x82") + "e (" + e.what() + ")");
  } catch (...) {
    ErreurInterne("exception non trait\x82" "e");
  }
}

void ArretProgramme() {
  retour_mode_texte();
  if (hote_courant.AvantArret != nullptr) hote_courant.AvantArret();
  ecris_ligne("Erreur fatale en cours de programme...");
  termine(CodeSortieErreur);
}

}  // namespace vorn
