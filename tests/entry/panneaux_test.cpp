// Data panels on the screen: full display, refresh in place, removal.
#include <gtest/gtest.h>

#include <algorithm>

#include "banc_saisie.h"
#include "entry/panneaux.h"
#include "ui/ecran.h"

namespace vorn {
namespace {

class Ecran : public essais::BancSaisie {
 protected:
  // The first saved block stands for the whole panel: a panel counts as shown while that block is
  // held.
  static bool present(const Encadre& e) { return e.Blocs[0].Present(); }
};

TEST_F(Ecran, FullDisplayThenRemovalLeavesNoPanel) {
  PanneauxMenu();
  for (const Encadre* e : {&Panneaux.Position, &Panneaux.Systeme, &Panneaux.Methode, &Panneaux.Parametres,
                           &Panneaux.Courbes, &Panneaux.Fenetre, &Panneaux.Commentaire}) {
    EXPECT_TRUE(present(*e));
  }
  // The velocity panel exists only for second order systems; in the first order program it must
  // stay absent after a full display.
  EXPECT_EQ(present(Panneaux.Vitesse), Ordre == 2);
  EXPECT_TRUE(contient("*   Systeme    etudie  *"));
  // The two background patterns: dots on the right, lines on the left.
  EXPECT_EQ(bgi::LisPixel(0, 0), 15);
  RetirePanneaux();
  for (const Encadre* e : {&Panneaux.Position, &Panneaux.Vitesse, &Panneaux.Systeme, &Panneaux.Methode,
                           &Panneaux.Parametres, &Panneaux.Courbes, &Panneaux.Fenetre, &Panneaux.Commentaire}) {
    EXPECT_FALSE(present(*e));
  }
  // Removal must also take away the background patterns, not just the panels, so every pixel is
  // expected to be 0.
  const auto vide = ecran();
  EXPECT_TRUE(std::all_of(vide.begin(), vide.end(), [](std::uint8_t c) { return c == 0; }));
}

TEST_F(Ecran, RefreshPutsTheOldBackgroundBack) {
  PanneauxMenu();
  const auto avant = ecran();
  // In the first order program the number of masses stays at 0, so the change of picture checked
  // below comes from the comment alone.
  LeProbleme.NbMasses = Ordre == 2 ? 2 : 0;
  LeProbleme.Commentaire = std::string(200, 'c');
  RafraichitSysteme();
  RafraichitCommentaire();
  if constexpr (Ordre == 2) {
    EXPECT_TRUE(contient("+chp cr\xc3\xa9\xc3\xa9 par 2masse(s)"));
  }
  EXPECT_EQ(Panneaux.Commentaire.Nombre, 4);
  EXPECT_NE(ecran(), avant);
  LeProbleme.NbMasses = 0;
  LeProbleme.Commentaire.clear();
  RafraichitSysteme();
  RafraichitCommentaire();
  // With the original values back, the picture must match pixel for pixel. Anything left by the
  // longer system panel or the four-line comment would show here.
  EXPECT_EQ(ecran(), avant);
}

TEST_F(Ecran, CurvesPanelRisesWithTheNumberOfCurves) {
  PanneauxMenu();
  const int h = bgi::MaxY();
  // The panel sits on the bottom of the screen and rises by 8 pixels per curve: 8 for one curve,
  // 40 for five. Its line count is one more than the number of curves, for the x quantity.
  EXPECT_EQ(Panneaux.Courbes.Y, h - 8 - 29);
  LeProbleme.NbCourbes = 5;
  RafraichitCourbes();
  EXPECT_EQ(Panneaux.Courbes.Y, h - 40 - 29);
  EXPECT_EQ(Panneaux.Courbes.Nombre, 6);
  // Shrinking before removal checks that the area covered by the taller panel is given back; a
  // strip left above the small one would spoil the black screen.
  LeProbleme.NbCourbes = 1;
  RafraichitCourbes();
  RetirePanneaux();
  const auto vide = ecran();
  EXPECT_TRUE(std::all_of(vide.begin(), vide.end(), [](std::uint8_t c) { return c == 0; }));
}

TEST_F(Ecran, TwoColourModeShowsNeitherParametersNorComment) {
  // The mode has to be forced before the panels are drawn, since it decides which of them appear.
  ForceGraphique(bgi::PiloteCGA, 4);
  ASSERT_TRUE(ModeDeuxCouleurs());
  PanneauxMenu();
  EXPECT_FALSE(present(Panneaux.Parametres));
  EXPECT_FALSE(present(Panneaux.Commentaire));
  EXPECT_TRUE(present(Panneaux.Position));
  // Refreshing a panel that this mode leaves out must not make it appear.
  RafraichitParametres();
  RafraichitCommentaire();
  EXPECT_FALSE(present(Panneaux.Parametres));
  RetirePanneaux();
  EXPECT_FALSE(present(Panneaux.Position));
}

TEST_F(Ecran, AnalysisDisplayGivesTheDrawingBack) {
  // Crossing lines over the whole screen give a background that varies everywhere, so a block put
  // back shifted or incomplete would be noticed.
  for (int x = 0; x <= bgi::MaxX(); x += 3) bgi::Ligne(x, 0, bgi::MaxX() - x, bgi::MaxY());
  const auto dessin = ecran();
  PanneauxAnalyse();
  EXPECT_NE(ecran(), dessin);
  RetirePanneauxAnalyse();
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(Ecran, ViewChangeAfterLoadingSwapsThePlanePanels) {
  PanneauxMenu();
  LeProbleme.Vue = VuePerspective;
  // The argument is the view being left, while LeProbleme.Vue already holds the new one. Both are
  // needed to know which panels to remove and which to show.
  RafraichitPanneauxVue(VuePlane);
  EXPECT_FALSE(present(Panneaux.Courbes));
  EXPECT_FALSE(present(Panneaux.Fenetre));
  LeProbleme.Vue = VuePlane;
  RafraichitPanneauxVue(VuePerspective);
  EXPECT_TRUE(present(Panneaux.Courbes));
  EXPECT_TRUE(present(Panneaux.Fenetre));
  RetirePanneaux();
}

TEST_F(Ecran, PerspectiveViewShowsItsOwnTwoPanels) {
  LeProbleme.Vue = VuePerspective;
  // Both values are set before the display and found again in the panels: 25 as 2.5E+0001, and -30
  // with its sign directly against the label.
  LeProbleme.BorneSupZ = 25;
  LeProbleme.Nutation = -30;
  PanneauxMenu();
  EXPECT_TRUE(present(Panneaux.Limites));
  EXPECT_TRUE(present(Panneaux.Repere));
  EXPECT_FALSE(present(Panneaux.Courbes));
  EXPECT_FALSE(present(Panneaux.Fenetre));
  const int h = bgi::MaxY();
  EXPECT_EQ(Panneaux.Limites.X, 490);
  EXPECT_EQ(Panneaux.Limites.Y, h - 80);
  EXPECT_EQ(Panneaux.Repere.X, 248);
  EXPECT_EQ(Panneaux.Repere.Y, h - 45);
  EXPECT_TRUE(contient("Zmax= 2.5E+0001"));
  EXPECT_TRUE(contient("Nutation-3.0E+0001"));
  RetirePanneaux();
  EXPECT_FALSE(present(Panneaux.Limites));
  EXPECT_FALSE(present(Panneaux.Repere));
}

}  // namespace
}  // namespace vorn
