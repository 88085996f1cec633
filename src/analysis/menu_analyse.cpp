// The analysis menu. The main menu stays on the screen while its actions run
// and is run again after each one, until Esc (or the right button), "Retour
// menu principal" or the zoom. An action that takes the menu off the screen
// (the cursor) draws it again afterwards with its highlight mark cleared, so
// the current item is highlighted anew. Sub-menus are drawn over it and put
// back what they covered.
//
// Every entry of the menu leads to its service. In extended mode (--etendu)
// a seventh, "Plan de phase...", leads to the phase plane.
#include "analysis/menu_analyse.h"

#include <string>

#include "analysis/confrontation.h"
#include "analysis/curseur.h"
#include "analysis/impression.h"
#include "analysis/menu_traceur.h"
#include "analysis/plan_phase_ecran.h"
#include "analysis/services_images.h"
#include "entry/panneaux.h"
#include "problem/probleme.h"
#include "entry/situation.h"
#include "simulation/course.h"
#include "simulation/integrateurs.h"
#include "ui/choix_impose.h"
#include "ui/fenetres.h"
#include "ui/saisie.h"
#include "ui/souris.h"
#include "platform/options.h"

namespace vorn {

namespace {

// Texts of the styles, in the order of their numbers (keep in step with the
// style codes of problem/probleme.h).
const std::vector<Chaine> noms_styles = {NomDeStyle(StyleTraitContinu), NomDeStyle(StylePoints),
                                         NomDeStyle(StyleCroix), NomDeStyle(StyleRonds)};

void redessine(Menu& menu) {
  menu.SurbrillanceAffichee = false;
  AfficheMenu(menu);
}

void sous_menu_analyse(Menu& principal) {
  Menu menu;
  InitMenu(100, 50, "Analyse",
           {"Afficher valeurs actuelles", "Sauver valeurs actuelles", "acc\x82s Graphique aux valeurs",
            "Confrontation experience",
            Ordre == 2 ? "autre Repertoire asci" : "changer Repertoire asci"},
           1, "asgcr", menu);
  menu.NumeroAide = 7;
  AfficheMenu(menu);
  const int choix = ChoixMenuImpose(menu);
  RetireMenu(menu);
  switch (choix) {
    case 1:
      SituationActuelle(Etat);
      break;
    case 2:
      LeProbleme.PositionSauvee = Etat;
      break;
    case 3:
      RetireMenu(principal);
      AccesGraphique();
      redessine(principal);
      break;
    case 4:
      ConfronteExperience();
      break;
    default:
      RepertoireDonnees();
      break;
  }
}

void styles() {
  Probleme& p = LeProbleme;
  for (int i = 1; i <= p.NbCourbes; ++i) {
    Menu menu;
    const int courant = p.StyleCourbe[i] >= 1 && p.StyleCourbe[i] <= 4 ? p.StyleCourbe[i] : 1;
    InitMenu(180, 130, "Style courbe " + std::to_string(i) + " :", noms_styles, courant, "tpcr", menu);
    AfficheMenu(menu);
    const int choix = ChoixMenuImpose(menu);
    RetireMenu(menu);
    p.StyleCourbe[i] = static_cast<Integer16>(choix);
    p.NomStyle[i] = NomDeStyle(p.StyleCourbe[i]);
  }
}

void sous_menu_modifier() {
  Menu menu;
  InitMenu(160, 50, "Modifier:", {"Pas d\"integration", "Style trace"}, 1, "ps", menu);
  AfficheMenu(menu);
  const int choix = ChoixMenu(menu);
  if (choix == 1) {
    do {
      SaisieValeur("Pas d\"integration", "Pas: ", LeProbleme.Pas);
    } while (!(LeProbleme.Pas > 0));
    LesIntegrateurs.Demarrage = true;
  } else if (choix == 2) {
    styles();
  }
  RetireMenu(menu);
}

// "Impression sur:": the printer menu over the analysis menu, or the plotter
// menu with the analysis menu taken off the screen meanwhile.
void sous_menu_impression(Menu& principal) {
  Menu menu;
  InitMenu(180, 130, "Impression sur:", {"Imprimante", "Traceur"}, 1, "it", menu);
  AfficheMenu(menu);
  const int choix = ChoixMenu(menu);
  RetireMenu(menu);
  if (choix == 1) {
    MenuImpression(principal);
  } else if (choix == 2) {
    RetireMenu(principal);
    MenuTraceur();
    redessine(principal);
  }
}

void voir_donnees() {
  if (AvecSouris) CacheSouris();
  PanneauxAnalyse();
  Encadre pause;
  InitEncadre(30, 100, {"   Esc ou clic   "}, "Pour reprendre:", pause);
  AfficheEncadre(pause);
  AttendsEscOuClic(pause);
  RetirePanneauxAnalyse();
  if (AvecSouris) MontreSouris();
}

}  // namespace

void MenuAnalyse(bool& retour_menu_principal) {
  VariablesCourse& c = LaCourse;
  c.RelanceLoupe = false;
  retour_menu_principal = false;
  Menu menu;
  std::vector<Chaine> items = {"Analyse...",     "Modifier...",  "Imprimer...",
                               "Traiter image...", "Voir donnees", "Retour menu principal"};
  // Extended mode (--etendu): one more item, the phase plane.
  if (OptionsHote.etendu) items.push_back("Plan de phase...");
  InitMenu(1, 10, "Votre choix:", items, 1, OptionsHote.etendu ? "amitvrp" : "amitvr", menu);
  menu.NumeroAide = 6;
  AfficheMenu(menu);
  int choix = ChoixMenu(menu);
  while (choix != 0) {
    switch (choix) {
      case 1:
        sous_menu_analyse(menu);
        break;
      case 2:
        sous_menu_modifier();
        break;
      case 3:
        sous_menu_impression(menu);
        break;
      case 4:
        ServicesImages(menu);
        break;
      case 5:
        voir_donnees();
        break;
      case 6:
        retour_menu_principal = true;
        break;
      case 7:
        if (OptionsHote.etendu) MenuPlanDePhase(menu);
        break;
      default:
        break;
    }
    if (retour_menu_principal || c.RelanceLoupe) break;
    choix = ChoixMenu(menu);
  }
  if (!c.RelanceLoupe) RetireMenu(menu);
}

}  // namespace vorn
