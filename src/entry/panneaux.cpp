// Data panels: where each one goes, and the full display.
//
// Positions are the top-left corners given to the toolkit; H is the largest
// screen y, so the bottom panels follow the screen height, and the curves
// panel rises by 8 pixels for each curve it lists.
#include "entry/panneaux.h"

#include "bgi/bgi.h"
#include "entry/lignes_panneaux.h"
#include "graphics/graphique.h"
#include "problem/probleme.h"
#include "ui/ecran.h"

namespace vorn {

PanneauxDonnees Panneaux;

namespace {

void montre(Encadre& panneau, int x, int y, const LignesPanneau& lignes, const Chaine& titre) {
  InitEncadre(x, y, lignes, titre, panneau);
  if (panneau.Blocs[0].Present()) RetireEncadre(panneau);
  AfficheEncadre(panneau);
}

void retire(Encadre& panneau) {
  if (panneau.Blocs[0].Present()) RetireEncadre(panneau);
}

int hauteur() { return bgi::MaxY(); }

// Panels of the view in force.
void montre_vue() {
  if (LeProbleme.Vue == VuePerspective) {
    RafraichitLimites();
    RafraichitRepere();
  } else {
    RafraichitFenetre();
    RafraichitCourbes();
  }
}

void retire_vue_plane() {
  retire(Panneaux.Fenetre);
  retire(Panneaux.Courbes);
}

void retire_vue_perspective() {
  retire(Panneaux.Limites);
  retire(Panneaux.Repere);
}

// The panels of a view, whichever is on the screen.
void retire_vue(int vue) {
  if (vue == VuePerspective) {
    retire_vue_perspective();
  } else {
    retire_vue_plane();
  }
}

}  // namespace

bool ModeDeuxCouleurs() { return bgi::ModeGraphiqueCourant() == 4; }

void InitPanneaux() { Panneaux = PanneauxDonnees{}; }

void RafraichitPosition() { montre(Panneaux.Position, 500, 11, LignesPosition(LeProbleme), TitrePosition); }

void RafraichitVitesse() {
  if constexpr (Ordre == 2) montre(Panneaux.Vitesse, 500, 70, LignesVitesse(LeProbleme), TitreVitesse);
}

void RafraichitSysteme() { montre(Panneaux.Systeme, 275, 11, LignesSysteme(LeProbleme), TitreSysteme); }

void RafraichitMethode() {
  // vorn1 has no velocity panel beside it and sits it higher.
  montre(Panneaux.Methode, 275, Ordre == 2 ? 70 : 62, LignesMethode(LeProbleme), TitreMethode);
}

void RafraichitParametres() {
  if (ModeDeuxCouleurs()) return;
  montre(Panneaux.Parametres, 275, 115, LignesParametres(LeProbleme), TitreParametres);
}

void RafraichitCourbes() {
  const LignesPanneau lignes = LignesCourbes(LeProbleme);
  const int n = static_cast<int>(lignes.size()) - 1;
  montre(Panneaux.Courbes, 248, hauteur() - 8 * n - 29, lignes, TitreCourbes);
}

void RafraichitFenetre() { montre(Panneaux.Fenetre, 490, hauteur() - 80, LignesFenetre(LeProbleme), TitreFenetre); }

void RafraichitCommentaire() {
  if (ModeDeuxCouleurs()) return;
  montre(Panneaux.Commentaire, 250, hauteur() - 150, LignesCommentaire(LeProbleme.Commentaire),
         TitreCommentaire);
}

void RafraichitLimites() { montre(Panneaux.Limites, 490, hauteur() - 80, LignesLimites(LeProbleme), TitreLimites); }

void RafraichitRepere() { montre(Panneaux.Repere, 248, hauteur() - 45, LignesRepere(LeProbleme), TitreRepere); }

void RafraichitPanneauxVue(int vue_avant) {
  if (vue_avant != LeProbleme.Vue) retire_vue(vue_avant);
  montre_vue();
}

void PanneauxMenu() {
  Efface();
  const int max_x = bgi::MaxX();
  const int max_y = bgi::MaxY();
  bgi::PoseStyleRemplissage(bgi::RemplissagePointsEspaces, 15);
  bgi::Barre(244, 0, max_x, max_y);
  bgi::PoseStyleRemplissage(bgi::RemplissageEntrelace, 15);
  bgi::Barre(0, 0, 243, max_y);
  bgi::PoseStyleRemplissage(bgi::RemplissagePlein, 15);
  RafraichitPosition();
  RafraichitVitesse();
  RafraichitSysteme();
  RafraichitMethode();
  montre_vue();
  // vorn2 shows the parameters before the comment, vorn1 last.
  if constexpr (Ordre == 2) RafraichitParametres();
  RafraichitCommentaire();
  if constexpr (Ordre == 1) RafraichitParametres();
}

void PanneauxAnalyse() {
  SauveEcran();
  PanneauxMenu();
}

void RetirePanneaux() {
  retire(Panneaux.Position);
  retire(Panneaux.Parametres);
  retire(Panneaux.Vitesse);
  retire(Panneaux.Systeme);
  retire(Panneaux.Methode);
  // Whatever the view, neither view's panels stay.
  retire_vue_plane();
  retire_vue_perspective();
  retire(Panneaux.Commentaire);
  Efface();
}

void RetirePanneauxAnalyse() {
  RetirePanneaux();
  RestaureEcran();
}

}  // namespace vorn
