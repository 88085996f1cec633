// Equation menu and editor. The item, editor title and prefix tables of the
// two programs run in equation order (keep them in step).
#include "entry/systeme.h"

#include <vector>

#include "entry/champs_menu.h"
#include "entry/panneaux.h"
#include "errors/erreurs.h"
#include "formula/formule.h"
#include "problem/probleme.h"
#include "ui/fenetres.h"
#include "ui/saisie.h"

namespace vorn {

namespace {

// Runs a menu loop over the equations of LeProbleme and, for the one chosen, an edit loop that
// ends only on a text that compiles. The menu items are rebuilt from TexteEquation on each pass,
// so an edit shows at once. Equations count from 1 but these tables from 0, hence the k - 1 at
// each lookup.
constexpr const char* articles2[] = {"d2X/dt2= ", "d2Y/dt2= ", "d2Z/dt2= "};
constexpr const char* articles1[] = {"dX/dt= ", "dY/dt= ", "dZ/dt= "};
constexpr const char* titres2[] = {"Acceleration sur axe x", "Acceleration sur axe y", "Acceleration sur axe z"};
constexpr const char* titres1[] = {"Expression de dx/dt", "Expression de dy/dt", "Expression de dz/dt"};
constexpr const char* prefixes2[] = {"d2x/dt2=f(x,y,z,u,v,w,t)=", "d2y/dt2=g(x,y,z,u,v,w,t)=",
                                     "d2z/dt2=h(x,y,z,u,v,w,t)="};
constexpr const char* prefixes1[] = {"dx/dt=f(x,y,z,t)=", "dy/dt=g(x,y,z,t)=", "dz/dt=h(x,y,z,t)="};

constexpr std::size_t LongueurArticle = 60;

}  // namespace

void SaisieEquation(int k) {
  Probleme& p = LeProbleme;
  const Chaine titre = Ordre == 2 ? titres2[k - 1] : titres1[k - 1];
  const Chaine prefixe = Ordre == 2 ? prefixes2[k - 1] : prefixes1[k - 1];
  // A copy, since the loop overwrites TexteEquation[k] with each attempt.
  const Chaine ancien = p.TexteEquation[k];
  // With the stop off, a faulty text leaves an error for LisErreur to return and the loop can ask
  // again. The break is the sole way out, so the stop is always restored below.
  PoseArretSurErreur(false);
  for (;;) {
    const Chaine texte = SaisieLigne(titre, prefixe, ancien);
    p.TexteEquation[k] = texte;
    LisErreur();  // nothing pending may be taken for this compilation's
    Definis_Fonction(VariablesFormules, texte, p.FormuleEquation[k]);
    if (LisErreur() == 0) break;
    AfficheMessage(100, 100, "Et non...",
                   {"Expression incorrecte.", " Il faut recommencer.", "Appuyez sur Esc ou clic pour continuer..."});
  }
  PoseArretSurErreur(true);
}

void ChoixSysteme() {
  const Probleme& p = LeProbleme;
  int courant = 1;
  for (;;) {
    std::vector<Chaine> articles;
    for (int k = 1; k <= NbEquations; ++k) {
      Chaine article = (Ordre == 2 ? articles2[k - 1] : articles1[k - 1]) + p.TexteEquation[k];
      // The limit includes the label: "d2X/dt2= " takes 9 characters and leaves 51 for the
      // equation. Only the menu's copy is cut.
      if (article.size() > LongueurArticle) article.resize(LongueurArticle);
      articles.push_back(article);
    }
    // vorn2 adds the Newtonian sources.
    if constexpr (Ordre == 2) articles.push_back("+champs newtoniens");
    Menu menu;
    InitMenu(40, 83, "Systeme differentiel", articles, courant, Ordre == 2 ? "xyz+" : "xyz", menu);
    menu.NumeroAide = 5;
    AfficheMenu(menu);
    const int choix = ChoixMenu(menu);
    if (choix >= 1 && choix <= NbEquations) SaisieEquation(choix);
    if (Ordre == 2 && choix == 4) MenuChamps();
    // The menu stays up during the edit and goes before the panel is redrawn.
    RetireMenu(menu);
    courant = choix;
    RafraichitSysteme();
    // Tested last, so Esc also removes the menu and refreshes the panel.
    if (choix == 0) return;
  }
}

}  // namespace vorn
