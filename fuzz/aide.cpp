// The help file reader: any text, any key, gives an entry within the box's
// bounds (at most 18 lines of at most 50 characters) or none.
// Input: two bytes of the key (0..999), then the file's text.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "hote.h"
#include "ui/aide.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  using namespace vorn;
  fuzz::Lecteur lecteur(donnees, taille);
  const int cle = (lecteur.octet() | (lecteur.octet() << 8)) % 1000;
  std::istringstream fichier(lecteur.reste());
  std::vector<Chaine> lignes;
  const bool trouvee = LisEntreeAide(fichier, cle, lignes);
  if (!trouvee) {
    fuzz::Verifie(lignes.empty(), "lines without an entry");
    return 0;
  }
  fuzz::Verifie(!lignes.empty() && lignes.size() <= LignesMaxAide, "an entry of " + std::to_string(lignes.size()) + " lines");
  for (const Chaine& l : lignes) fuzz::Verifie(l.size() <= LargeurMaxLigneAide, "a line wider than the box");
  return 0;
}
