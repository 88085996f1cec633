// Dialogs of the initial conditions, parameters and step. The value menus are
// rebuilt after every value typed, since each item shows its value.
//
// Initial conditions are shown as t, x, y, z, then u, v, w (vorn2), while the
// state vector keeps t, u, v, w, x, y, z: ordre_conditions maps an item to its
// state index (keep in step with the item and prompt tables below).
#include "entry/saisie_donnees.h"

#include <string>
#include <vector>

#include "problem/ecriture.h"
#include "ui/fenetres.h"
#include "ui/saisie.h"

namespace vorn {

namespace {

// Lets the user type either one set of values or a network of several sets, for the conditions,
// the parameters and the step. Each dialog first asks which of the two, then edits the values in
// place through references, so what is typed takes effect at once. Networks are indexed by
// component, then by set number from 1; the step has only the set number. Each completed path
// leaves the single values equal to set 1 of the network, and the count tells how many sets are in
// use.
constexpr int NbValeursConditions = NbComposantes;
// In vorn2 item 4 (vx0) maps to state index 1 and item 1 (x0) to index 4. The last three zeros of
// the vorn1 table only fill the array.
constexpr std::array<int, 7> ordre_conditions = Ordre == 2 ? std::array<int, 7>{0, 4, 5, 6, 1, 2, 3}
                                                            : std::array<int, 7>{0, 1, 2, 3, 0, 0, 0};
constexpr const char* articles_conditions[] = {"T0= ", "X0= ", "Y0= ", "Z0= ", "vx0=U0= ", "vy0=V0= ", "vz0=W0= "};
constexpr const char* invites_conditions[] = {"Date de depart",         "Valeur initiale de x=",
                                              "Valeur initiale de y=",  "Valeur initiale de z=",
                                              "Valeur initiale de vx=", "Valeur initiale de vy=",
                                              "Valeur initiale de vz="};
constexpr const char* noms_parametres[] = {"m=", "n=", "p=", "q="};

constexpr const char* TitreSaisie = "Saisie donnees";

// One set against a network: 1, 2 or 0. The conditions write their second
// item "Reseau", the parameters and the step "R\x82seau".
int choix_un_ou_reseau(int x, int y, const Chaine& titre, const Chaine& article1, const Chaine& article2,
                       const Chaine& lettres, int aide) {
  Menu menu;
  InitMenu(x, y, titre, {article1, article2}, 1, lettres, menu);
  menu.NumeroAide = aide;
  AfficheMenu(menu);
  const int choix = ChoixMenu(menu);
  RetireMenu(menu);
  return choix;
}

// A menu of values at (x, y), run until Esc; `saisis` takes item `choix`.
template <typename Articles, typename Saisis>
void menu_valeurs(int x, int y, const Chaine& titre, const Chaine& lettres, Articles articles, Saisis saisis) {
  for (;;) {
    Menu menu;
    // articles() is called again on each round, so the value just typed shows in the new menu.
    InitMenu(x, y, titre, articles(), 1, lettres, menu);
    AfficheMenu(menu);
    const int choix = ChoixMenu(menu);
    // The entry runs while the menu is still on the screen; the menu is taken down afterwards,
    // also on Esc.
    if (choix != 0) saisis(choix);
    RetireMenu(menu);
    if (choix == 0) return;
  }
}

std::vector<Chaine> articles_jeu_conditions(const ReseauConditionsType& reseau, int j) {
  std::vector<Chaine> articles;
  for (int a = 0; a < NbValeursConditions; ++a) {
    // a counts the items in display order; ordre_conditions turns it into the row of the network,
    // and j is the set.
    articles.push_back(ArticleValeur(articles_conditions[a], reseau[ordre_conditions[a]][j]));
  }
  return articles;
}

}  // namespace

int MenuNombreJeux(int x, int y, const Chaine& titre, int points, int nombre) {
  std::vector<Chaine> articles;
  for (int n = 2; n <= MaxReseau; ++n) articles.push_back(std::to_string(n));
  // The menu starts at 2, so the current count n sits at item n - 1: 4 sets preselect item 3. A
  // count of 1 would give item 0 and is raised to the first item.
  const int courant = nombre - 1 < 1 ? 1 : (nombre - 1 > 9 ? 9 : nombre - 1);
  Menu menu;
  InitMenu(x, y, titre, articles, courant, Chaine(static_cast<std::size_t>(points), '.'), menu);
  AfficheMenu(menu);
  const int choix = ChoixMenu(menu);
  RetireMenu(menu);
  // Item 3 means 4 sets; 0 is kept apart for Esc, which the callers take as "change nothing".
  return choix == 0 ? 0 : choix + 1;
}

void SaisieConditions(Reels<NbComposantes>& conditions, ReseauConditionsType& reseau, Integer16& nombre,
                      const Reels<NbComposantes>& position_sauvee) {
  const int choix = choix_un_ou_reseau(40, 83, "Choisissez:", "Conditions initiales", "Reseau", "cr", 10);
  if (choix == 1) {
    // The count drops to 1 as soon as this item is chosen, even if no value is typed afterwards.
    nombre = 1;
    menu_valeurs(
        40, 83, "Conditions initiales", Ordre == 2 ? "txyzuvwp" : "txyzp",
        [&] {
          std::vector<Chaine> articles;
          for (int a = 0; a < NbValeursConditions; ++a) {
            articles.push_back(ArticleValeur(articles_conditions[a], conditions[ordre_conditions[a]]));
          }
          articles.push_back("Position sauvee");
          return articles;
        },
        [&](int c) {
          // The item after the values is "Position sauvee", item 8 in vorn2, with the letter p at
          // the end of the hot letters. It replaces the whole state, the date included.
          if (c > NbValeursConditions) {
            conditions = position_sauvee;
          } else {
            SaisieValeur(TitreSaisie, invites_conditions[c - 1], conditions[ordre_conditions[c - 1]]);
          }
        });
    // Set 1 follows the single values; the other sets keep their old contents and are offered
    // again if a network is chosen later.
    for (int k = 0; k < NbComposantes; ++k) reseau[k][1] = conditions[k];
  } else if (choix == 2) {
    const int n = MenuNombreJeux(40, 83,
                                 Ordre == 2 ? "Nombre de septuplets de conditions:"
                                            : "Nombre de sextuplets de conditions:",
                                 18, nombre);
    // Leaving before nombre is assigned keeps the old count and all the values.
    if (n == 0) return;
    nombre = static_cast<Integer16>(n);
    // Esc in a set's menu goes on to the next set, so the remaining sets cannot be skipped in one
    // go.
    for (int j = 1; j <= n; ++j) {
      menu_valeurs(
          40, 83, "Ensemble n\xf8" + std::to_string(j) + " de cond.", Ordre == 2 ? "txyzuvw" : "txyz",
          [&] { return articles_jeu_conditions(reseau, j); },
          [&](int c) { SaisieValeur(TitreSaisie, invites_conditions[c - 1], reseau[ordre_conditions[c - 1]][j]); });
    }
    // The single values take set 1, the reverse of the copy made for one set.
    for (int k = 0; k < NbComposantes; ++k) conditions[k] = reseau[k][1];
  }
}

void SaisieParametres(Reels<NbParametresProbleme + 1>& parametres, ReseauParametresType& reseau,
                      Integer16& nombre) {
  const Chaine lettres = Ordre == 2 ? "mnpq" : "mnp";
  const Chaine invite_titre = "Valeurs param\x82tres";
  const int choix = choix_un_ou_reseau(25, 95, "Choisissez:", "Param\x82tres", "R\x82seau", "pr", 12);
  if (choix == 1) {
    nombre = 1;
    menu_valeurs(
        25, 95, "Valeurs parametres", lettres,
        [&] {
          std::vector<Chaine> articles;
          for (int i = 1; i <= NbParametresProbleme; ++i) articles.push_back(ArticleValeur(noms_parametres[i - 1], parametres[i]));
          return articles;
        },
        [&](int c) { SaisieValeur(invite_titre, noms_parametres[c - 1], parametres[c]); });
    // Parameters are numbered from 1 in both arrays; element 0 is neither read nor written here.
    for (int i = 1; i <= NbParametresProbleme; ++i) reseau[i][1] = parametres[i];
  } else if (choix == 2) {
    const int n = MenuNombreJeux(25, 95, Ordre == 2 ? "Nombre de quadruplets:" : "Nombre de triplets:", 14, nombre);
    if (n == 0) return;
    nombre = static_cast<Integer16>(n);
    for (int s = 1; s <= n; ++s) {
      menu_valeurs(
          25, 95, "S\x82rie n\xf8" + std::to_string(s) + " de param\x82tres", lettres,
          [&] {
            std::vector<Chaine> articles;
            for (int i = 1; i <= NbParametresProbleme; ++i) articles.push_back(ArticleValeur(noms_parametres[i - 1], reseau[i][s]));
            return articles;
          },
          [&](int c) { SaisieValeur(invite_titre, noms_parametres[c - 1], reseau[c][s]); });
    }
    for (int i = 1; i <= NbParametresProbleme; ++i) parametres[i] = reseau[i][1];
  }
}

void SaisiePas(Extended& pas, ReseauValeurs& reseau, Integer16& nombre) {
  const int choix = choix_un_ou_reseau(25, 95, "Choisissez", "Pas", "R\x82seau", "pr", 11);
  if (choix == 1) {
    // A step is one number, so it is asked directly, without a menu of values.
    SaisieValeur("Saisie pas", "Pas d\"integration=", pas);
    nombre = 1;
    reseau[1] = pas;
  } else if (choix == 2) {
    const int n = MenuNombreJeux(25, 95, "Nombre de pas diff\x82rents:", 12, nombre);
    if (n == 0) return;
    nombre = static_cast<Integer16>(n);
    // Each step is asked once, in order; with n = 3 the prompts run from 1 to 3 and fill reseau[1]
    // to reseau[3].
    for (int q = 1; q <= n; ++q) {
      SaisieValeur("Saisie r\x82seau pas", "Pas d'int\x82gration n\xf8" + std::to_string(q) + "=", reseau[q]);
    }
    // The current step becomes the first of the network, as set 1 does for the conditions and
    // parameters.
    pas = reseau[1];
  }
}

}  // namespace vorn
