// The analysis menu over a drawing: leaving it, keeping the state, the step
// and style changes, the entries not available yet, the data display, and the
// drawing left as it was.
#include "analysis/menu_analyse.h"

#include <gtest/gtest.h>

#include "entry/panneaux.h"
#include "run/course_essai.h"
#include "simulation/integrateurs.h"

namespace vorn {
namespace {

class MenuAnalyseEssai : public essais::AvecEcran {
 protected:
  bool retour = true;
  std::vector<std::uint8_t> dessin;

  void SetUp() override {
    essais::AvecEcran::SetUp();
    InitPanneaux();
    Fenetre(-10, 10, -10, 10);
    bgi::PoseCouleur(12);
    bgi::Ligne(0, 0, bgi::MaxX(), bgi::MaxY());
    bgi::Ligne(0, bgi::MaxY(), bgi::MaxX(), 0);
    dessin = ecran();
  }
  void lance(std::initializer_list<std::string> lignes) {
    script(lignes);
    MenuAnalyse(retour);
  }
};

TEST_F(MenuAnalyseEssai, EscapeReturnsToTheRun) {
  LaCourse.RelanceLoupe = true;
  lance({"key Esc"});
  EXPECT_FALSE(retour);
  EXPECT_FALSE(LaCourse.RelanceLoupe);
  EXPECT_TRUE(contient("Votre choix:"));
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(MenuAnalyseEssai, BackToTheMainMenu) {
  lance({"type r"});
  EXPECT_TRUE(retour);
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(MenuAnalyseEssai, SaveCurrentValues) {
  for (int c = 0; c < NbComposantes; ++c) Etat[c] = c + 0.5L;
  // Esc is ignored in the "Analyse" sub-menu.
  lance({"type a", "key Esc", "type s", "key Esc"});
  EXPECT_EQ(LeProbleme.PositionSauvee, Etat);
  EXPECT_FALSE(retour);
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(MenuAnalyseEssai, ShowCurrentValues) {
  lance({"type a", "type a", "key Esc", "key Esc"});
  EXPECT_TRUE(contient("Situation actuelle"));
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(MenuAnalyseEssai, StepRefusedUntilPositive) {
  LesIntegrateurs.Demarrage = false;
  // Esc clears the offered text in the line editor; 0 and -1 are asked again.
  lance({"type m", "type p", "key Esc", "type 0", "key Enter", "key Esc", "type -1", "key Enter",
         "key Esc", "type 0.5", "key Enter", "key Esc"});
  EXPECT_EQ(LeProbleme.Pas, 0.5L);
  EXPECT_TRUE(LesIntegrateurs.Demarrage);
  EXPECT_EQ(compte("Pas d\"integration"), 3 + 1);  // three editor titles and the menu item
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(MenuAnalyseEssai, StyleOfEveryCurve) {
  LeProbleme.NbCourbes = 2;
  // Esc is ignored in the style menus.
  lance({"type m", "type s", "key Esc", "type c", "type r", "key Esc"});
  EXPECT_EQ(LeProbleme.StyleCourbe[1], StyleCroix);
  EXPECT_EQ(LeProbleme.NomStyle[1], "Croix");
  EXPECT_EQ(LeProbleme.StyleCourbe[2], StyleRonds);
  EXPECT_EQ(LeProbleme.NomStyle[2], "Ronds");
  EXPECT_TRUE(contient("Style courbe 1 :"));
  EXPECT_TRUE(contient("Style courbe 2 :"));
}

TEST_F(MenuAnalyseEssai, EscapeInModifyDoesNothing) {
  const Extended pas = LeProbleme.Pas;
  lance({"type m", "key Esc", "key Esc"});
  EXPECT_EQ(LeProbleme.Pas, pas);
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(MenuAnalyseEssai, ImageAndDataItems) {
  // The image services, the data overlay (no data file here) and the data
  // directory (the current one, accepted as it is), each left at once.
  lance({"type t", "key Esc", "type a", "type c", "key Esc", "type a", "type r", "key Enter", "key Esc"});
  EXPECT_TRUE(menu_en(25, 60, "Services images", {"Charge image", "Sauve Image"}));
  EXPECT_TRUE(message_en(40, 120, "Helas...",
                         {"Pas de fichier ASCII", "sur le repertoire specifie.", "Esc ou clic pour revenir au menu..."}));
  EXPECT_TRUE(contient("Repertoire des fichiers ascii:"));
  EXPECT_EQ(compte("encore disponible."), 0);
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(MenuAnalyseEssai, GraphicsAccessRemovesAndRedrawsTheMenu) {
  lance({"type a", "type g", "key Esc", "type d", "key Esc"});
  EXPECT_TRUE(contient("Le curseur doit:"));
  EXPECT_EQ(compte("Votre choix:"), 2);
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(MenuAnalyseEssai, ShowDataThenResume) {
  lance({"type v", "key Esc", "key Esc"});
  EXPECT_TRUE(contient("Pour reprendre:"));
  EXPECT_TRUE(contient("   Esc ou clic   "));
  EXPECT_TRUE(contient("* Position *"));
  EXPECT_EQ(ecran(), dessin);
}

}  // namespace
}  // namespace vorn
