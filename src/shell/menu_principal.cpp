// Main menu and its two sub-menus. The menus stay on the screen while their
// actions run; each action refreshes the panels showing what it changed.
#include "shell/menu_principal.h"

#include "entry/panneaux.h"
#include "entry/repertoire.h"
#include "entry/saisie_donnees.h"
#include "entry/services_fichiers.h"
#include "entry/systeme.h"
#include "plotmenus/menu_perspective.h"
#include "plotmenus/menu_representation.h"
#include "problem/probleme.h"
#include "shell/dialogues.h"
#include "simulation/integrateurs.h"
#include "ui/choix_impose.h"
#include "ui/fenetres.h"
#include "ui/saisie.h"

namespace vorn {

bool FinProgramme = false;

namespace {

// "Représentation": the menu of the view in force. Going back to the plane
// view from the perspective menu brings the plane panels back.
void representation() {
  Probleme& p = LeProbleme;
  if (p.Vue != VuePerspective) {
    MenuRepresentation();
    return;
  }
  const int avant = p.Vue;
  MenuPerspective(p.Vue);
  p.NomVue = NomDeVue(p.Vue);
  if (p.Vue != avant) RafraichitPanneauxVue(avant);
}

// Current values := set 1 of each network.
void valeurs_du_premier_jeu() {
  Probleme& p = LeProbleme;
  for (int k = 0; k < NbComposantes; ++k) p.ConditionsInitiales[k] = p.ReseauConditions[k][1];
  for (int i = 1; i <= NbParametresProbleme; ++i) p.Parametres[i] = p.ReseauParametres[i][1];
  p.Pas = p.ReseauPas[1];
}

// Panels after a problem was loaded, in the order of the main menu.
void rafraichit_apres_chargement(int vue_avant) {
  RafraichitPosition();
  RafraichitVitesse();
  RafraichitParametres();
  RafraichitMethode();
  RafraichitSysteme();
  RafraichitCommentaire();
  RafraichitPanneauxVue(vue_avant);
}

void quitte_menu(Menu& menu) {
  RetireMenu(menu);
  RetirePanneaux();
}

}  // namespace

bool DialogueAbandon() {
  for (;;) {
    const Chaine reponse = SaisieLigne("Abandon du programme demand\x82", "Confirmez vous ? (O/N)", "");
    if (reponse.empty()) continue;
    if (reponse[0] == 'O' || reponse[0] == 'o') return true;
    if (reponse[0] == 'N' || reponse[0] == 'n') return false;
  }
}

void MenuFichiers() {
  Menu menu;
  InitMenu(25, 60, "Services fichiers", {"Charge fichier", "Sauve fichier", "Detruit fichier", "Autre chemin"}, 1,
           "csda", menu);
  menu.NumeroAide = 2;
  AfficheMenu(menu);
  for (;;) {
    const int choix = ChoixMenu(menu);
    if (choix == 1) {
      const int vue_avant = LeProbleme.Vue;
      if (ChargeProbleme()) rafraichit_apres_chargement(vue_avant);
    } else if (choix == 2) {
      SauveProbleme();
    } else if (choix == 3) {
      DetruitProbleme();
    } else if (choix == 4) {
      SaisieRepertoire(LeProbleme.RepertoireProblemes);
      continue;
    }
    break;
  }
  RetireMenu(menu);
}

void MenuSimulation() {
  Probleme& p = LeProbleme;
  Menu menu;
  InitMenu(25, 60, "Simulation",
           {"Mod\x82le", "Conditions initiales", "Pas d'int\x82gration", "m\x82thOde", "Nature probl\x82me",
            "pAram\x82tres", "Dur\x82" "e"},
           1, "mcponad", menu);
  menu.NumeroAide = 3;
  AfficheMenu(menu);
  for (;;) {
    switch (ChoixMenu(menu)) {
      case 0:
        RetireMenu(menu);
        return;
      case 1:
        ChoixSysteme();
        break;
      case 2:
        SaisieConditions(p.ConditionsInitiales, p.ReseauConditions, p.NbConditions, p.PositionSauvee);
        if (p.NbConditions > 1) DialogueDuree();
        RafraichitPosition();
        RafraichitVitesse();
        break;
      case 3:
        SaisiePas(p.Pas, p.ReseauPas, p.NbPas);
        if (p.NbPas > 1) DialogueDuree();
        RafraichitMethode();
        break;
      case 4:
        DialogueMethode();
        RafraichitMethode();
        break;
      case 5:
        p.Commentaire = SaisieLigne("Nature du probleme ?", "", p.Commentaire);
        RafraichitCommentaire();
        break;
      case 6:
        SaisieParametres(p.Parametres, p.ReseauParametres, p.NbParametres);
        RafraichitParametres();
        if (p.NbParametres > 1) DialogueDuree();
        break;
      case 7:
        DialogueDuree();
        break;
      default:
        break;
    }
  }
}

void MenuPrincipal() {
  Probleme& p = LeProbleme;
  valeurs_du_premier_jeu();
  PanneauxMenu();
  Menu menu;
  InitMenu(15, 10, "Menu principal", {"Fichiers", "Simulation", "Repr\x82sentation", "Lancer trace...", "Termine"}, 2,
           "fsrlt", menu);
  menu.NumeroAide = 1;
  AfficheMenu(menu);
  for (;;) {
    // Esc and the right button leave nothing: the menu waits for a choice (a
    // right button still held from the screen before is let go first).
    switch (ChoixMenuImpose(menu)) {
      case 1:
        MenuFichiers();
        break;
      case 2:
        MenuSimulation();
        break;
      case 3:
        representation();
        break;
      case 4:
        Etat = p.ConditionsInitiales;
        quitte_menu(menu);
        return;
      case 5:
        if (DialogueAbandon()) {
          FinProgramme = true;
          quitte_menu(menu);
          return;
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace vorn
