// The representation and perspective menus driven by scripted keys on a
// headless EGA screen: items and toggles of both programs, the quantities
// dialog (add, remove a middle curve, a sixth refused, keep the first), the
// quantity editors, styles and colours (colours refused on the two-colour
// screen), bounds put in order, and the switches between the two views with
// their panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/banc_saisie.h"
#include "entry/panneaux.h"
#include "plotmenus/menu_perspective.h"
#include "plotmenus/menu_representation.h"

namespace vorn {
namespace {

// The two programs differ in a few labels and keys, and the tests pick the expected one with this
// flag: the item is "Couleur des tracés" when Ordre is 2 and "Couleurs des tracés" otherwise.
constexpr bool vorn2 = Ordre == 2;

// A test first queues its keys with script or script_de, then calls the menu, which consumes them,
// then termine(), and only then checks LeProbleme, the panels and the texts drawn. A test with a
// second run queues a new script after termine(). The helpers build key lists that plus joins in
// playing order.
class Representation : public essais::BancSaisie {
 protected:
  // Only the first block is looked at: a panel counts as shown when Blocs[0] is present.
  static bool present(const Encadre& e) { return e.Blocs[0].Present(); }
  // Three curves x, y, z against t, with styles 2, 3, 4 and colours 4, 5, 6.
  void trois_courbes() {
    grandeurs("t", {"x", "y", "z"});
    Probleme& p = LeProbleme;
    // Curves are numbered from 1. Neighbouring curves get different styles and colours, so a test
    // can tell whether a value stayed in its slot or moved with its curve.
    for (int i = 1; i <= 3; ++i) {
      p.StyleCourbe[i] = static_cast<Integer16>(i + 1);
      p.CouleurCourbe[i] = static_cast<Integer16>(i + 3);
    }
  }
  // Down n times from the first item, then Enter.
  static std::vector<std::string> article(int n) {
    // n is the item's position counted from 1, so n - 1 Downs are sent: article(6) gives five
    // Downs, then Enter.
    std::vector<std::string> l;
    for (int i = 1; i < n; ++i) l.push_back("key Down");
    l.push_back("key Enter");
    return l;
  }
  // The first list is taken by value, so the caller's own list is unchanged and calls can be
  // nested.
  static std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  // Esc comes before the text, and the tests then expect the typed value alone, with nothing left
  // of the one offered.
  static std::vector<std::string> valeur(const std::string& v) { return {"key Esc", "type " + v, "key Enter"}; }
};

TEST_F(Representation, RepresentationItemsAndTogglesOfEachProgram) {
  // Grid and frame switched, then Esc.
  script({"type r", "type d", "key Esc"});
  MenuRepresentation();
  termine();
  // These are the labels at opening, before r and d act. The toggled labels are looked for
  // separately below.
  const std::vector<std::string> avant = {"Echelles: manuelles",   "Grandeurs tracées",       "Style des tracés",
                                          vorn2 ? "Couleur des tracés" : "Couleurs des tracés",
                                          "Basculer en perspective", "grille Repérage: oui",
                                          "grAduations: oui",       "tracé caDre: non",         "tracé aXes: oui"};
  EXPECT_TRUE(menu_en(35, 50, "Representation", avant));
  EXPECT_TRUE(contient("grille Repérage: non"));
  EXPECT_TRUE(contient("tracé caDre: oui"));
  EXPECT_FALSE(LeProbleme.GrilleReperage);
  EXPECT_TRUE(LeProbleme.TraceCadre);
  EXPECT_EQ(LeProbleme.Vue, VuePlane);
}

TEST_F(Representation, RemovingTheMiddleCurveMovesTheQuantitiesNotTheStyles) {
  trois_courbes();
  RafraichitCourbes();
  // Items: X, three curves, add, remove (6), keep the first.
  script_de(plus(article(6), {"type 2", "key Esc"}));
  GrandeursTracees();
  termine();
  const Probleme& p = LeProbleme;
  ASSERT_EQ(p.NbCourbes, 2);
  EXPECT_EQ(p.TexteOrdonnee[1], "x");
  EXPECT_EQ(p.TexteOrdonnee[2], "z");
  EXPECT_EQ(p.FormuleOrdonnee[2].TexteSource, "z");
  // Slot 2 keeps what trois_courbes gave it, 2 + 1 = 3 and 2 + 3 = 5. Had style and colour
  // followed z from slot 3, they would be 4 and 6.
  EXPECT_EQ(p.StyleCourbe[2], 3);
  EXPECT_EQ(p.CouleurCourbe[2], 5);
  EXPECT_TRUE(menu_en(30, 120, "Courbe à supprimer", {"Courbe 1", "Courbe 2", "Courbe 3"}));
  EXPECT_TRUE(contient("En y,courbe 2 : z"));
  EXPECT_TRUE(contient("Courbe 2: z"));
  EXPECT_TRUE(present(Panneaux.Courbes));
}

TEST_F(Representation, SixthCurveIsRefusedAndAddingAsksTheQuantity) {
  // With n curves the items are X, the n curves, then add, remove and keep the first at n + 2, n +
  // 3 and n + 4. Five curves put add at 7 and keep the first at 9; with one curve left, add is
  // item 3.
  grandeurs("t", {"x", "y", "z", "t", "x*t"});
  // Five curves: item 7 adds.
  script_de(plus(article(7), {"key Esc", "key Esc"}));
  GrandeursTracees();
  termine();
  EXPECT_EQ(LeProbleme.NbCourbes, 5);
  EXPECT_TRUE(message_en(30, 150, "Vous etes trop gourmand", {"Pas plus de 5 courbes...", "", "Esc ou clic pour continuer"}));

  // "enlever tout sauf 1ere" (item 9), then add (item 3): its quantity is asked at once.
  script_de(plus(plus(article(9), article(3)), {"key Esc", "type x*t", "key Enter", "key Esc"}));
  GrandeursTracees();
  termine();
  ASSERT_EQ(LeProbleme.NbCourbes, 2);
  EXPECT_EQ(LeProbleme.TexteOrdonnee[1], "x");
  EXPECT_EQ(LeProbleme.TexteOrdonnee[2], "x*t");
  EXPECT_EQ(LeProbleme.FormuleOrdonnee[2].TexteSource, "x*t");
  EXPECT_TRUE(contient(vorn2 ? "Grandeur sur axe y" : "Courbe 2 : "));
}

TEST_F(Representation, QuantityThatDoesNotCompileIsAskedAgain) {
  // The second Esc closes the error message; the third opens the new entry as the first opened the
  // rejected one.
  script({"key Esc", "type x+", "key Enter", "key Esc", "key Esc", "type t", "key Enter"});
  SaisieAbscisse();
  termine();
  EXPECT_EQ(LeProbleme.TexteAbscisse, "t");
  EXPECT_EQ(LeProbleme.FormuleAbscisse.TexteSource, "t");
  EXPECT_TRUE(message_en(100, 100, "Et non...",
                         {"Expression incorrecte.", " Il faut recommencer.", "Appuyez sur Esc ou clic pour continuer..."}));
  // The failed compile on the way must not leave this switch off.
  EXPECT_TRUE(LisArretSurErreur());
}

TEST_F(Representation, StyleAndColourMenusStayUntilAnItemIsChosen) {
  trois_courbes();
  LeProbleme.StyleCourbe[2] = 9;  // out of range: offered as "Trait continu"
  // The first Esc leaves the menu of curve 1 open, so c still applies to that curve. Enter takes
  // the style offered for curve 2, and r answers for curve 3. Styles count from 1 in menu order:
  // Croix is 3, Ronds 4.
  script({"key Esc", "type c", "key Enter", "type r"});
  StylesCourbes();
  termine();
  const Probleme& p = LeProbleme;
  EXPECT_EQ(p.StyleCourbe[1], 3);
  EXPECT_EQ(p.NomStyle[1], "Croix");
  EXPECT_EQ(p.StyleCourbe[2], 1);
  EXPECT_EQ(p.StyleCourbe[3], 4);
  EXPECT_TRUE(menu_en(25, 100, "Style courbe 1:", {"Trait continu", "Points", "Croix", "Ronds"}));

  LeProbleme.CouleurCourbe[3] = 30;  // out of range: offered as 30 mod 16
  script({"key Esc", "type j", "key Enter", "type a"});
  CouleursCourbes();
  termine();
  // Colours count from 0 in menu order, so j (Jaune) gives 14 and a (blAnc) gives 15. Enter on
  // curve 2 confirms its own 5.
  EXPECT_EQ(p.CouleurCourbe[1], 14);
  EXPECT_EQ(p.CouleurCourbe[2], 5);
  EXPECT_EQ(p.CouleurCourbe[3], 15);
  EXPECT_TRUE(menu_en(40, 60, "Couleur courbe 1", {" Noir", " Bleu", " Vert", " Cyan", " Rouge", " Magenta", " brUn",
                                                   " Gris clair", " gris Foncé", " blEu clair", " verT clair",
                                                   " cYan clair", " rOuge clair", " magenta claIr", " Jaune", " blAnc"}));
}

TEST_F(Representation, ColoursAreShownButNotTakenOnTheTwoColourScreen) {
  ForceGraphique(1, 4);
  trois_courbes();
  script({"type j", "type v", "type b"});
  CouleursCourbes();
  termine();
  EXPECT_TRUE(contient("Couleur courbe 3"));
  // Had the choices been taken, j, v and b would have set 14, 2 and 1.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(LeProbleme.CouleurCourbe[i], i + 3) << i;
}

TEST_F(Representation, WindowBoundsArePutInOrderOnLeaving) {
  // The keys are the capitals of the labels: x is Xmin and m is xMax. Xmin is 5 and Xmax 1 until
  // Esc leaves the menu, which swaps them.
  const std::vector<std::string> s =
      plus(plus(plus({"type x"}, valeur("5")), plus({"type m"}, valeur("1"))),
           plus(plus({"type y"}, valeur("2")), plus({"type a"}, valeur("2"))));
  script_de(plus(s, {"type b", "key Esc"}));
  LimitesTrace();
  termine();
  const Probleme& p = LeProbleme;
  EXPECT_EQ(p.Xmin, 1);
  EXPECT_EQ(p.Xmax, 5);
  EXPECT_EQ(p.Ymin, 2);  // equal bounds are accepted
  EXPECT_EQ(p.Ymax, 2);
  // The item names the mode it would switch to, so once scales are automatic it reads "Basculer en
  // manuel".
  EXPECT_TRUE(p.EchellesAuto);
  EXPECT_TRUE(menu_en(40, 100, "Limites de tracé",
                      {"Xmin= -1.000E+0001", "xMax=  1.000E+0001", "Ymin= -1.000E+0001", "ymAx=  1.000E+0001",
                       "Basculer en automatique"}));
  EXPECT_TRUE(contient("Basculer en manuel"));
  // One decimal marks the panel's text; the menu writes three. The panel must show the bounds
  // already in order.
  EXPECT_TRUE(contient("Xmin= 1.0E+0000"));
  EXPECT_TRUE(contient("Xmax= 5.0E+0000"));
  EXPECT_TRUE(present(Panneaux.Fenetre));
}

TEST_F(Representation, PerspectiveBoundsOrderedAndWidenedOnLeaving) {
  // The script leaves by Esc without choosing "Basculer en plane", so this view must come back
  // unchanged.
  Integer16 vue = VuePerspective;
  const std::vector<std::string> s = plus(plus(plus({"type b"}, valeur("5")), plus({"type x"}, valeur("1"))),
                                          plus(plus({"type e"}, valeur("3")), plus({"type z"}, valeur("3"))));
  script_de(plus(s, {"type g", "type p", "key Esc", "type 45", "key Enter", "key Esc"}));
  MenuPerspective(vue);
  termine();
  const Probleme& p = LeProbleme;
  EXPECT_EQ(vue, VuePerspective);
  EXPECT_EQ(p.BorneInfX, 1);
  EXPECT_EQ(p.BorneSupX, 5);
  EXPECT_EQ(p.BorneInfZ, 3);
  // Equal bounds are not kept here, unlike in the plane window: the upper one moves up by 10, so 3
  // and 3 become 3 and 13.
  EXPECT_EQ(p.BorneSupZ, 13);
  EXPECT_EQ(p.Precession, 45);
  EXPECT_FALSE(p.GrilleXoy);
  EXPECT_TRUE(menu_en(80, 80, "Perspective",
                      {"Borne inférieure x: 0.000E+0000", "borne supérieure X: 1.000E+0001",
                       "bOrne inférieure y: 0.000E+0000", "borne supérieure Y: 1.000E+0001",
                       "bornE inférieure z: 0.000E+0000", "borne supérieure Z: 1.000E+0001",
                       "Precession: 0.000E+0000", "Nutation: 0.000E+0000", "Rotation propre: 0.000E+0000",
                       "Grille repérage xoy: oui", "grIlle repérage xoz: oui", "griLle repérage yoz: oui",
                       "grAduation: oui", "Basculer en plane"}));
  EXPECT_TRUE(contient("Grille repérage xoy: non"));
  EXPECT_TRUE(contient("Zmax= 1.3E+0001"));
  EXPECT_TRUE(contient("Précession= 4.5E+0001"));
  EXPECT_TRUE(present(Panneaux.Limites));
  EXPECT_TRUE(present(Panneaux.Repere));
}

TEST_F(Representation, SwitchingViewsSwapsThePanels) {
  // The panels of the plane view are put up first, so that their removal by the switch can be
  // seen.
  PanneauxMenu();
  script({vorn2 ? "type t" : "type b"});
  MenuRepresentation();
  termine();
  EXPECT_EQ(LeProbleme.Vue, VuePerspective);
  EXPECT_EQ(LeProbleme.NomVue, "perspective");
  EXPECT_FALSE(present(Panneaux.Courbes));
  EXPECT_FALSE(present(Panneaux.Fenetre));
  EXPECT_TRUE(present(Panneaux.Limites));
  EXPECT_TRUE(present(Panneaux.Repere));
  EXPECT_TRUE(contient("*   Limites   *"));
  EXPECT_TRUE(contient("* Repére actuel *"));
  EXPECT_TRUE(contient("Nutation 0.0E+0000"));
  EXPECT_TRUE(contient("Rot.propre= 0.0E+0000"));

  // "Basculer en plane": the last item, one up from the first.
  script({"key Up", "key Enter"});
  MenuPerspective(LeProbleme.Vue);
  termine();
  EXPECT_EQ(LeProbleme.Vue, VuePlane);
  // The argument is the view just left, not the current one: Vue is already VuePlane, and the call
  // takes down the perspective panels and brings back the plane ones.
  RafraichitPanneauxVue(VuePerspective);
  EXPECT_TRUE(present(Panneaux.Courbes));
  EXPECT_FALSE(present(Panneaux.Limites));
  RetirePanneaux();
  EXPECT_FALSE(present(Panneaux.Fenetre));
  EXPECT_FALSE(present(Panneaux.Repere));
}

}  // namespace
}  // namespace vorn
