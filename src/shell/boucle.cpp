// Main loop and welcome windows. Window 1 says what the program integrates
// (its lines 1, 4 to 6 and 8 differ between the programs); window 2 tells how
// to use menus and is dismissed by Esc or a click.
#include "shell/boucle.h"

#include <vector>

#include "errors/erreurs.h"
#include "graphics/graphique.h"
#include "problem/fichier_probleme.h"
#include "problem/probleme.h"
#include "shell/menu_principal.h"
#include "simulation/course.h"
#include "simulation/integrateurs.h"
#include "run/lancement.h"
#include "ui/fenetres.h"

namespace vorn {

namespace {

// The program is chosen at compile time from Ordre, so each build carries one text. Both branches
// give fourteen lines, and a change to the shared wording has to be made in both.
std::vector<Chaine> lignes_bienvenue() {
  if constexpr (Ordre == 2) {
    return {" Ce programme integre numeriquement",
            " les systemes du type suivant:  ",
            "",
            " d2x/dt2=f(x,y,z,u,v,w,t)",
            " d2y/dt2=g(x,y,z,u,v,w,t)",
            " d2z/dt2=h(x,y,z,u,v,w,t)",
            "",
            "ou u,v,w sont  dx/dt, dy/dt, dz/dt.",
            "La methode utilisee est, au choix,",
            "Runge-Kutta ou Predicteur-Correcteur;",
            "Le pas d\"integration est choisi par",
            "l\"utilisateur et peut etre modifie",
            "en cours de calcul.",
            "Le logiciel trace  les solutions."};
  } else {
    return {" Ce programme  integre numeriquement",
            " les systemes du type suivant:  ",
            "",
            " dx/dt=f(x,y,z,t)",
            " dy/dt=g(x,y,z,t)",
            " dz/dt=h(x,y,z,t)",
            "",
            "",
            "La methode utilisee est, au choix,",
            "Runge-Kutta ou Predicteur-Correcteur;",
            "Le pas d\"integration est choisi par",
            "l\"utilisateur et peut etre modifie",
            "en cours de calcul.",
            "Le logiciel trace  les solutions."};
  }
}

// Each string is one window line. A dropped comma would still compile, because adjacent literals
// join, and would silently merge two lines into one.
const std::vector<Chaine> lignes_mode_emploi = {
    "En cours de trace, l\"appui de ", "toute touche donne acces",       "au menu.",
    "On se deplace dans les menus ",   "avec les fleches du curseur,",   " ou avec la souris (sans clic)",
    " On valide son choix par enter",  "ou clic gauche. On peut egale-", "ment taper la lettre majuscule",
    "contenue dans la fonction",       "qu\"on veut choisir. On ",        "s\"echappe par esc ou clic",
    "droit. F1 apporte de l'aide."};

// Both windows are on screen together, but the wait is on the second alone; the first stays
// visible behind it until the wait returns.
void bienvenue() {
  Efface();
  Encadre presentation;
  InitEncadre(1, 11, lignes_bienvenue(), "Bienvenue...", presentation);
  AfficheEncadre(presentation);
  Encadre mode_emploi;
  InitEncadre(330, 60, lignes_mode_emploi, " Bienvenue...", mode_emploi);
  AfficheEncadre(mode_emploi);
  AttendsEscOuClic(mode_emploi);
  RetireEncadre(presentation);
}

}  // namespace

void BouclePrincipale() {
  LaCourse.RelanceLoupe = false;
  PoseArretSurErreur(false);
  FinProgramme = false;
  bienvenue();
  // vorn2 clears the screen before the first main menu.
  if constexpr (Ordre == 2) Efface();
  InitProbleme();
  InitCoefficientsGill();
  // Nothing typed yet: an imposed end has nothing to save.
  NoteProblemeEnregistre();
  for (;;) {
    MenuPrincipal();
    if (FinProgramme) return;
    LanceCalcul();
  }
}

}  // namespace vorn
