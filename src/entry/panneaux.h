// The data panels: the current problem shown around the main menu in small
// pop-up windows (initial position and velocity, equations, method and step,
// parameters, plotted curves, plot window, comment), and over a finished
// drawing from the analysis menu.
//
// Each panel is an Encadre of the global record Panneaux, so that it can be
// put back (its old background restored) and drawn again with new text at the
// same place. A panel is on the screen exactly when its record holds saved
// blocks. In graphics mode 4 (two colours) the parameters and comment panels
// are never shown. The perspective view shows its own two panels, the box
// ("*   Limites   *") and the angles ("* Repére actuel *"), in place of the
// curves and window panels.
#pragma once

#include "ui/fenetres.h"

namespace vorn {

struct PanneauxDonnees {
  Encadre Position;
  Encadre Vitesse;  // vorn2 only
  Encadre Systeme;
  Encadre Methode;
  Encadre Parametres;
  Encadre Courbes;
  Encadre Fenetre;
  Encadre Commentaire;
  Encadre Limites;  // perspective view: the box
  Encadre Repere;   // perspective view: the angles
};
extern PanneauxDonnees Panneaux;

// Forgets every panel (nothing drawn, saved pixels released). For tests and
// start-up.
void InitPanneaux();

// One refresh per panel: the lines built from LeProbleme, the panel put back
// when it is on the screen, then drawn at its place. The same call serves the
// first display. Velocity does nothing in vorn1; parameters and comment do
// nothing in mode 4. Callers: the data dialogs, the file services, the main
// menu, the representation menus.
void RafraichitPosition();
void RafraichitVitesse();
void RafraichitSysteme();
void RafraichitMethode();
void RafraichitParametres();
void RafraichitCourbes();
void RafraichitFenetre();
void RafraichitCommentaire();
void RafraichitLimites();
void RafraichitRepere();

// After the view may have changed from `vue_avant` (a problem loaded, a
// switch of view in the representation menus): when it changed, the panels
// of the old view are put back and those of the new view drawn; otherwise
// those of the current view are refreshed.
void RafraichitPanneauxVue(int vue_avant);

// The full display of the main menu: the drawing area cleared, the two
// background patterns, then every panel drawn for the first time.
void PanneauxMenu();
// SauveEcran, then the full display (the analysis menu's "Voir donnees").
void PanneauxAnalyse();
// Puts back every panel on the screen, then clears the drawing area (Efface).
void RetirePanneaux();
// RetirePanneaux, then RestaureEcran. Always after PanneauxAnalyse.
void RetirePanneauxAnalyse();

// True in graphics mode 4, where the parameters and comment panels are left out.
bool ModeDeuxCouleurs();

}  // namespace vorn
