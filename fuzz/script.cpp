// The script reader of test runs: any text is read into events or refused
// with the number of its line, never beyond the bounds, never a crash.
// Input: the script.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "hote.h"
#include "platform/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  using namespace vorn;
  std::istringstream entree(std::string(reinterpret_cast<const char*>(donnees), taille));
  std::vector<EvenementScript> evenements;
  std::string erreur;
  if (!AnalyseScript(entree, evenements, erreur)) {
    fuzz::Verifie(erreur.rfind("ligne ", 0) == 0, "a refusal without its line: " + erreur);
    return 0;
  }
  long total = 0;
  int ligne = 0;
  for (const EvenementScript& e : evenements) {
    fuzz::Verifie(PoidsEvenement(e) >= 1, "an entry standing for no event");
    fuzz::Verifie(e.ligne >= 1 && e.ligne >= ligne, "events out of line order");
    ligne = e.ligne;
    total += PoidsEvenement(e);
    if (e.sorte == EvenementScript::Sorte::Touche) fuzz::Verifie(e.code > 0 && e.code < 256, "a key code out of range");
    if (e.sorte == EvenementScript::Sorte::Texte) {
      for (const char c : e.texte) fuzz::Verifie(c != 0, "a typed character 0");
    }
  }
  fuzz::Verifie(total <= EvenementsMaxScript, "more events than the bound");
  fuzz::Verifie(static_cast<long>(evenements.size()) <= EntreesMaxScript, "more entries than the bound");
  return 0;
}
