/*
 * Hooks the error service's host calls to small routines that record into the one global Capture,
 * which InstalleCapture empties so nothing carries over between tests.
 */
#include "support/capture_erreurs.h"

#include "base/cp437.h"
#include "errors/erreurs.h"
#include "formula/formule.h"

namespace vorn::test {

CaptureErreurs Capture;

namespace {

void retour_texte() { ++Capture.RetoursTexte; }
void ligne(const Chaine& texte) { Capture.Lignes.push_back(VersUtf8(texte)); }
void fin(int code) {
  // Recorded before the throw, so the code stays in Fins after Sortie catches the exception.
  Capture.Fins.push_back(code);
  throw FinProgramme{code};
}
void avant_arret() { ++Capture.AvantArrets; }

}  // namespace

void InstalleCapture() {
  InitErreurs();
  Capture = CaptureErreurs{};
  HoteErreurs hote;
  hote.RetourModeTexte = retour_texte;
  hote.EcrisLigneConsole = ligne;
  hote.TermineProgramme = fin;
  hote.AvantArret = avant_arret;
  InstalleHoteErreurs(hote);
}

std::string DerniereLigne() {
  // Searched from the end: captured lines "a", "b", "" give "b".
  for (auto it = Capture.Lignes.rbegin(); it != Capture.Lignes.rend(); ++it) {
    if (!it->empty()) return *it;
  }
  return "";
}

void AvecErreursCapturees::SetUp() {
  InstalleCapture();
  InitFormules();
}

}  // namespace vorn::test
