// The sources' menu, rebuilt after every choice: its item count follows
// NbMasses (two fixed items, then one per source).
#include "entry/champs_menu.h"

#include <string>
#include <vector>

#include "problem/probleme.h"
#include "ui/fenetres.h"
#include "ui/saisie.h"

namespace vorn {

namespace {

// The four values of source i, asked with the titles of a new or an old source.
void saisis_source(int i, bool nouvelle) {
  Probleme& p = LeProbleme;
  if (nouvelle) {
    SaisieValeur("Valeur de la nouvelle masse/charge:", "", p.ValeurMasse[i]);
    SaisieValeur("Abscisse de cette nouvelle masse/charge:", "", p.AbscisseMasse[i]);
    SaisieValeur("Ordonn\x82" "e de cette nouvelle masse/charge:", "", p.OrdonneeMasse[i]);
    SaisieValeur("Cote de cette nouvelle masse/charge:", "", p.CoteMasse[i]);
  } else {
    SaisieValeur("Valeur de la  masse/charge:", "", p.ValeurMasse[i]);
    SaisieValeur("Abscisse de cette masse/charge:", "", p.AbscisseMasse[i]);
    SaisieValeur("Ordonn\x82" "e de cette masse/charge:", "", p.OrdonneeMasse[i]);
    SaisieValeur("Cote de cette masse/charge:", "", p.CoteMasse[i]);
  }
}

}  // namespace

void MenuChamps() {
  if constexpr (MaxMasses == 0) return;
  Probleme& p = LeProbleme;
  for (;;) {
    std::vector<Chaine> articles{"Rajouter masse/charge", "Enlever tout"};
    for (int k = 1; k <= p.NbMasses; ++k) articles.push_back("Masse n\xf8" + std::to_string(k));
    Menu menu;
    InitMenu(70, 10, "Champs newtoniens", articles, 1, "re" + Chaine(33, '.'), menu);
    AfficheMenu(menu);
    const int choix = ChoixMenu(menu);
    if (choix == 2) {
      p.NbMasses = 0;
    } else if (choix == 1) {
      if (p.NbMasses < MaxMasses) {
        ++p.NbMasses;
        saisis_source(p.NbMasses, true);
      }
    } else if (choix > 2) {
      saisis_source(choix - 2, false);
    }
    RetireMenu(menu);
    if (choix == 0) return;
  }
}

}  // namespace vorn
