// Equation entry and the Newtonian sources' menu.
#include <gtest/gtest.h>

#include <string>

#include "banc_saisie.h"
#include "entry/champs_menu.h"
#include "entry/systeme.h"

namespace vorn {
namespace {

class Systeme : public essais::BancSaisie {};

TEST_F(Systeme, EquationsCompileInEitherCase) {
  for (const char* texte : {"x+m*sin(t)", "X+M*SIN(T)"}) {
    script({"key Esc", std::string("type ") + texte, "key Enter"});
    SaisieEquation(1);
    termine();
    EXPECT_EQ(LeProbleme.TexteEquation[1], texte);
    EXPECT_EQ(LeProbleme.FormuleEquation[1].TexteSource, texte);
    EXPECT_TRUE(LisArretSurErreur());
  }
}

TEST_F(Systeme, RefusedTextIsAskedAgainFromTheOldText) {
  // After the "Et non..." box the editor offers "0" again: Enter alone keeps it.
  for (const char* refuse : {"x+", "", "q*u"}) {
    if (Ordre == 2 && std::string(refuse) == "q*u") continue;  // vorn2 has u and q
    script_de({"key Esc", std::string("type ") + refuse, "key Enter", "key Esc", "key Enter"});
    SaisieEquation(2);
    termine();
    EXPECT_EQ(LeProbleme.TexteEquation[2], "0") << refuse;
    EXPECT_TRUE(contient("Et non...")) << refuse;
    EXPECT_TRUE(contient("Expression incorrecte.")) << refuse;
  }
}

TEST_F(Systeme, VelocitiesAndFourthParameterExistOnlyInVorn2) {
  if constexpr (Ordre == 2) {
    script({"key Esc", "type u*q", "key Enter"});
  } else {
    script({"key Esc", "type u*q", "key Enter", "key Esc", "key Esc", "type x*p", "key Enter"});
  }
  SaisieEquation(3);
  termine();
  EXPECT_EQ(LeProbleme.TexteEquation[3], Ordre == 2 ? "u*q" : "x*p");
}

TEST_F(Systeme, MenuShowsEquationsCutToSixtyAndRefreshesThePanel) {
  std::string longue = "x";
  while (longue.size() < 55) longue += "+x";
  script({"type y", "key Esc", "type " + longue, "key Enter", "key Esc"});
  ChoixSysteme();
  termine();
  const std::string prefixe = Ordre == 2 ? "d2Y/dt2= " : "dY/dt= ";
  EXPECT_TRUE(contient((prefixe + longue).substr(0, 60)));
  // The panel shows the new text shortened.
  const std::string panneau = Ordre == 2 ? "d2y/dt2= " : "dy/dt= ";
  EXPECT_TRUE(contient((panneau + longue).substr(0, 22) + ".."));
  EXPECT_TRUE(Panneaux.Systeme.Blocs[0].Present());
  EXPECT_TRUE(contient(Ordre == 2 ? "+champs newtoniens" : "dZ/dt= 0"));
}

TEST_F(Systeme, SixteenthSourceIsRefused) {
  if constexpr (Ordre == 1) GTEST_SKIP() << "vorn1 has no sources";
  LeProbleme.NbMasses = 15;
  // "Rajouter" asks nothing with 15 sources; the menu comes back.
  script({"type r", "key Esc"});
  MenuChamps();
  termine();
  EXPECT_EQ(LeProbleme.NbMasses, 15);
}

TEST_F(Systeme, RemovingAllKeepsTheOldValues) {
  if constexpr (Ordre == 1) GTEST_SKIP() << "vorn1 has no sources";
  Probleme& p = LeProbleme;
  p.NbMasses = 2;
  p.ValeurMasse[1] = 5;
  p.CoteMasse[1] = -3;
  // Remove all, add one: the four values are offered as they were (Enter keeps each).
  script({"type e", "type r", "key Enter", "key Enter", "key Enter", "key Enter", "key Esc"});
  MenuChamps();
  termine();
  EXPECT_EQ(p.NbMasses, 1);
  EXPECT_EQ(p.ValeurMasse[1], 5);
  EXPECT_EQ(p.CoteMasse[1], -3);
  EXPECT_TRUE(contient("Valeur de la nouvelle masse/charge:"));
  EXPECT_TRUE(contient(" 5.000E00"));
}

TEST_F(Systeme, SourceItemsEditTheirSource) {
  if constexpr (Ordre == 1) GTEST_SKIP() << "vorn1 has no sources";
  Probleme& p = LeProbleme;
  p.NbMasses = 3;
  // Item 5 is "Masse n°3"; the dots of the hot letters reach it with Down.
  script({"key Down", "key Down", "key Down", "key Down", "key Enter", "key Esc", "type 2", "key Enter", "key Enter",
          "key Enter", "key Enter", "key Esc"});
  MenuChamps();
  termine();
  EXPECT_EQ(p.ValeurMasse[3], 2);
  EXPECT_TRUE(contient("Masse n\xc2\xb0" "3"));
  EXPECT_TRUE(contient("Valeur de la  masse/charge:"));
}

}  // namespace
}  // namespace vorn
