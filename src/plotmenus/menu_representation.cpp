// The representation menu and its dialogs. Texts are code page 437; the two
// programs differ in the colour item and its hot letter, the help of the
// window dialog and the texts of the quantity editors.
#include "plotmenus/menu_representation.h"

#include <string>
#include <utility>
#include <vector>

#include "bgi/bgi.h"
#include "entry/ecriture.h"
#include "entry/panneaux.h"
#include "errors/erreurs.h"
#include "formula/formule.h"
#include "problem/probleme.h"
#include "ui/choix_impose.h"
#include "ui/fenetres.h"
#include "ui/saisie.h"

namespace vorn {

namespace {

// The row chosen in StylesCourbes is stored directly as the style number, so the order here must
// follow the numbering of the style constants, starting from 1. The hot letters "tpcr" follow the
// same order.
const std::vector<Chaine> noms_styles = {NomDeStyle(StyleTraitContinu), NomDeStyle(StylePoints),
                                         NomDeStyle(StyleCroix), NomDeStyle(StyleRonds)};

// Colour c stands on row c + 1: Noir is row 1 for colour 0, blAnc row 16 for colour 15. The
// capital in each name marks its hot letter, found at the same position in the string given to
// InitMenu by CouleursCourbes.
const std::vector<Chaine> noms_couleurs = {
    " Noir",       " Bleu",        " Vert",        " Cyan",          " Rouge",  " Magenta",
    " brUn",       " Gris clair",  " gris Fonc\x82", " blEu clair",  " verT clair", " cYan clair",
    " rOuge clair", " magenta claIr", " Jaune",    " blAnc"};

Chaine oui_non(const Chaine& debut, bool oui) { return debut + (oui ? "oui" : "non"); }

// Edits text and formula of one quantity until it compiles.
void saisie_grandeur(const Chaine& titre, const Chaine& prefixe, Chaine& texte, Formule& formule) {
  // Each attempt overwrites texte, so this copy is what lets a retry start from the entry text
  // instead of the rejected one.
  const Chaine ancien = texte;
  // With stopping off, a formula that fails to compile leaves an error number for the loop to
  // test, and the user can try again.
  PoseArretSurErreur(false);
  for (;;) {
    texte = SaisieLigne(titre, prefixe, ancien);
    LisErreur();  // nothing pending may be taken for this compilation's
    Definis_Fonction(VariablesFormules, texte, formule);
    if (LisErreur() == 0) break;
    AfficheMessage(100, 100, "Et non...",
                   {"Expression incorrecte.", " Il faut recommencer.", "Appuyez sur Esc ou clic pour continuer..."});
  }
  // Stopping is turned on whatever the regime was on entry; the earlier setting is not saved.
  PoseArretSurErreur(true);
}

// Removes curve k of n: the Y quantities of k + 1..n move down one place.
void enleve_courbe(int k) {
  // Text and compiled formula move together so that they keep matching. With k = 2 and 4 curves, 3
  // goes to 2, 4 to 3, and the count becomes 3; slot 4 keeps its old content. For the last curve
  // only the count changes.
  Probleme& p = LeProbleme;
  for (int i = k; i < p.NbCourbes; ++i) {
    p.TexteOrdonnee[i] = p.TexteOrdonnee[i + 1];
    p.FormuleOrdonnee[i] = p.FormuleOrdonnee[i + 1];
  }
  --p.NbCourbes;
}

void choisis_courbe_a_enlever() {
  const int n = LeProbleme.NbCourbes;
  std::vector<Chaine> articles;
  for (int k = 1; k <= n; ++k) articles.push_back("Courbe " + std::to_string(k));
  Menu menu;
  InitMenu(30, 120, "Courbe \x85 supprimer", articles, 1, "12345", menu);
  AfficheMenu(menu);
  const int k = ChoixMenu(menu);
  // Esc gives 0, which this range test turns into no removal.
  if (k >= 1 && k <= n) enleve_courbe(k);
  RetireMenu(menu);
}

void trop_gourmand() {
  AfficheMessage(30, 150, "Vous etes trop gourmand", {"Pas plus de 5 courbes...", "", "Esc ou clic pour continuer"});
}

// Only records the new view; MenuRepresentation swaps the panels once its own menu is gone.
void perspective() {
  Probleme& p = LeProbleme;
  p.Vue = VuePerspective;
  p.NomVue = NomDeVue(VuePerspective);
}

}  // namespace

void SaisieAbscisse() {
  Probleme& p = LeProbleme;
  saisie_grandeur("Grandeur sur axe x", Ordre == 2 ? "X=f(x,y,z,u,v,w,t)=" : "X=X(x,y,z,t)=", p.TexteAbscisse,
                  p.FormuleAbscisse);
}

void SaisieOrdonnee(int i) {
  Probleme& p = LeProbleme;
  if constexpr (Ordre == 2) {
    saisie_grandeur("Grandeur sur axe y", "Y=f(x,y,z,u,v,w,t)=", p.TexteOrdonnee[i], p.FormuleOrdonnee[i]);
  } else {
    saisie_grandeur("Courbe " + std::to_string(i) + " : ", "Y=Y(x,y,z,t)=", p.TexteOrdonnee[i],
                    p.FormuleOrdonnee[i]);
  }
}

void StylesCourbes() {
  Probleme& p = LeProbleme;
  for (int i = 1; i <= p.NbCourbes; ++i) {
    Menu menu;
    InitMenu(25, 100, "Style courbe " + std::to_string(i) + ":", noms_styles, StyleValide(p.StyleCourbe[i]), "tpcr",
             menu);
    AfficheMenu(menu);
    // The imposed choice comes back only with a real row, so it can be stored without a test for
    // 0.
    const int choix = ChoixMenuImpose(menu);
    p.StyleCourbe[i] = static_cast<Integer16>(choix);
    p.NomStyle[i] = NomDeStyle(static_cast<Integer16>(choix));
    RetireMenu(menu);
  }
}

void CouleursCourbes() {
  Probleme& p = LeProbleme;
  for (int i = 1; i <= p.NbCourbes; ++i) {
    Menu menu;
    InitMenu(40, 60, "Couleur courbe " + std::to_string(i), noms_couleurs, CouleurValide(p.CouleurCourbe[i]) + 1,
             "nbvcrmugfetyoija", menu);
    AfficheMenu(menu);
    const int choix = ChoixMenuImpose(menu);
    // Only the colour modes take the choice.
    const int mode = bgi::ModeGraphiqueCourant();
    // Turns the row back into a colour number, row 16 giving 15.
    if (mode == 1 || mode == 2) p.CouleurCourbe[i] = static_cast<Integer16>(choix - 1);
    RetireMenu(menu);
  }
}

void LimitesTrace() {
  Probleme& p = LeProbleme;
  const int largeur = p.ChiffresAffichage;
  int choix = 0;
  do {
    // The menu is rebuilt on each pass because its labels contain the current bounds and the name
    // of the opposite scale mode.
    Menu menu;
    InitMenu(40, 100, "Limites de trac\x82",
             {"Xmin= " + TexteReel(p.Xmin, largeur), "xMax= " + TexteReel(p.Xmax, largeur),
              "Ymin= " + TexteReel(p.Ymin, largeur), "ymAx= " + TexteReel(p.Ymax, largeur),
              p.EchellesAuto ? "Basculer en manuel" : "Basculer en automatique"},
             1, "xmyab", menu);
    menu.NumeroAide = Ordre == 2 ? 13 : 0;
    AfficheMenu(menu);
    choix = ChoixMenu(menu);
    switch (choix) {
      case 1: SaisieValeur("Bornes du trace", "Valeur minimale de x=", p.Xmin); break;
      case 2: SaisieValeur("Bornes du trace", "Valeur maximale de x=", p.Xmax); break;
      case 3: SaisieValeur("Bornes du trace", "Valeur minimale de y=", p.Ymin); break;
      case 4: SaisieValeur("Bornes du trace", "Valeur maximale de y=", p.Ymax); break;
      case 5: p.EchellesAuto = !p.EchellesAuto; break;
      default: break;
    }
    // Esc needs no refresh here, since one follows the ordering of the bounds below.
    if (choix != 0) RafraichitFenetre();
    RetireMenu(menu);
  } while (choix != 0);
  // Ordering waits until the dialog ends so that a pair may be reversed while it is being edited.
  // Going from 0..10 to 20..30 passes through 20..10 after Xmin is typed; leaving at that point
  // gives 10..20.
  if (p.Ymin > p.Ymax) std::swap(p.Ymin, p.Ymax);
  if (p.Xmin > p.Xmax) std::swap(p.Xmin, p.Xmax);
  RafraichitFenetre();
}

void GrandeursTracees() {
  Probleme& p = LeProbleme;
  int c = 0;
  do {
    // The row numbers below depend on the count shown in this menu, so it is taken before any
    // action changes it. With n = 3, row 1 is the X quantity, 2 to 4 the curves, 5 adds, 6 removes
    // and 7 keeps only the first.
    const int n = p.NbCourbes;
    std::vector<Chaine> articles{"sur ox: " + p.TexteAbscisse};
    for (int i = 1; i <= n; ++i) articles.push_back("En y,courbe " + std::to_string(i) + " : " + p.TexteOrdonnee[i]);
    articles.push_back("rajouter une courbe");
    articles.push_back("enlever une courbe");
    articles.push_back("enlever tout sauf 1ere");
    Menu menu;
    InitMenu(20, 118, "Grandeurs", articles, 1, "", menu);
    AfficheMenu(menu);
    c = ChoixMenu(menu);
    if (c == 1) {
      SaisieAbscisse();
    } else if (c >= 2 && c <= n + 1) {
      SaisieOrdonnee(c - 1);
    } else if (c == n + 4) {
      // Only the count drops; the texts and formulas of the higher slots stay in place.
      p.NbCourbes = 1;
    } else if (c == n + 2 && n < MaxCourbes) {
      p.NbCourbes = static_cast<Integer16>(n + 1);
      // The editor offers whatever text slot n + 1 still holds, such as that of a curve dropped
      // earlier.
      SaisieOrdonnee(n + 1);
    } else if (c == n + 2) {
      // Reached only when the curves are already at MaxCourbes, as the branch above takes the
      // other additions.
      trop_gourmand();
    } else if (c == n + 3 && n > 1) {
      // With a single curve the item does nothing, so removal cannot bring the count to zero.
      choisis_courbe_a_enlever();
    }
    RetireMenu(menu);
    RafraichitCourbes();
  } while (c != 0);
}

void MenuRepresentation() {
  Probleme& p = LeProbleme;
  int choix = 0;
  do {
    Menu menu;
    InitMenu(35, 50, "Representation",
             {p.EchellesAuto ? "Echelles: automatiques" : "Echelles: manuelles", "Grandeurs trac\x82" "es",
              "Style des trac\x82s", Ordre == 2 ? "Couleur des trac\x82s" : "Couleurs des trac\x82s",
              "Basculer en perspective", oui_non("grille Rep\x82rage: ", p.GrilleReperage),
              oui_non("grAduations: ", p.Graduations), oui_non("trac\x82 caDre: ", p.TraceCadre),
              oui_non("trac\x82 aXes: ", p.TraceAxes)},
             1, Ordre == 2 ? "egsctradx" : "egscbradx", menu);
    AfficheMenu(menu);
    menu.NumeroAide = 4;
    choix = ChoixMenu(menu);
    switch (choix) {
      case 1: LimitesTrace(); break;
      case 2: GrandeursTracees(); break;
      case 3: StylesCourbes(); break;
      case 4: CouleursCourbes(); break;
      case 5: perspective(); break;
      case 6: p.GrilleReperage = !p.GrilleReperage; break;
      case 7: p.Graduations = !p.Graduations; break;
      case 8: p.TraceCadre = !p.TraceCadre; break;
      case 9: p.TraceAxes = !p.TraceAxes; break;
      default: break;
    }
    RetireMenu(menu);
  } while (choix != 0 && choix != 5);
  // Done after RetireMenu, so the menu is off the screen when the panels change. The argument is
  // the view being left, as p.Vue already holds the perspective.
  if (choix == 5) RafraichitPanneauxVue(VuePlane);
}

}  // namespace vorn
