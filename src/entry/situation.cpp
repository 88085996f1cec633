// The "Situation actuelle" window: one line per value, then the closing line.
#include "entry/situation.h"

#include <vector>

#include "problem/ecriture.h"
#include "ui/fenetres.h"

namespace vorn {

// Formats the chosen components of the vector through TexteReel, at the width ChiffresAffichage
// holds at the time of the call, and hands all the lines to a single AfficheMessage. Ordre settles
// at compile time which components appear and where the box stands.
void SituationActuelle(const Reels<NbComposantes>& etat) {
  const int largeur = LeProbleme.ChiffresAffichage;
  const auto valeur = [&](const char* prefixe, int k) { return Chaine(prefixe) + TexteReel(etat[k], largeur); };
  std::vector<Chaine> lignes;
  int x = 150;
  if constexpr (Ordre == 2) {
    // Positions come before velocities here although etat stores them after: x is read at index 4,
    // dx/dt at index 1.
    lignes = {valeur("Date: ", 0),           valeur("Valeur de x: ", 4),     valeur("Valeur de y: ", 5),
              valeur("Valeur de z: ", 6),    valeur("Valeur de dx/dt: ", 1), valeur("Valeur de dy/dt: ", 2),
              valeur("Valeur de dz/dt: ", 3)};
  } else {
    x = 100;
    lignes = {valeur("Date: ", 0), valeur("Valeur de x: ", 1), valeur("Valeur de y: ", 2),
              valeur("Valeur de z: ", 3)};
  }
  lignes.push_back("");
  lignes.push_back("Appuyer sur Esc ou clic pour continuer...");
  AfficheMessage(x, 50, "Situation actuelle", lignes);
}

}  // namespace vorn
