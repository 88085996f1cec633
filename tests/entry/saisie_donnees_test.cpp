// The initial-condition, parameter and step dialogs, driven by scripted keys.
#include <gtest/gtest.h>

#include "banc_saisie.h"
#include "entry/saisie_donnees.h"

namespace vorn {
namespace {

// Drives the dialogs for initial conditions, parameters and integration step with scripted keys,
// then checks what they leave in LeProbleme and what they draw. A test prepares the problem,
// queues its keys, runs the dialog, calls termine and compares fields and texts. A quantity is
// held twice, as a current value and as a table indexed by set number from 1, with a count of the
// sets in use. The tests pin the link between them: after an entry, set 1 of the table and the
// current value agree.
class Donnees : public essais::BancSaisie {
 protected:
  void conditions() {
    Probleme& p = LeProbleme;
    SaisieConditions(p.ConditionsInitiales, p.ReseauConditions, p.NbConditions, p.PositionSauvee);
  }
  void parametres() {
    Probleme& p = LeProbleme;
    SaisieParametres(p.Parametres, p.ReseauParametres, p.NbParametres);
  }
};

TEST_F(Donnees, OneSetEscapedAtOnceStillBecomesSetOne) {
  Probleme& p = LeProbleme;
  // Starts above 1 so that the fall to one set is visible: choosing "c" sets the count even when
  // no value is typed.
  p.NbConditions = 3;
  // k + 0.5 is exact in binary and differs for each component, so the strict comparison below also
  // catches a value copied to the wrong row.
  for (int k = 0; k < NbComposantes; ++k) p.ConditionsInitiales[k] = k + 0.5L;
  script({"type c", "key Esc"});
  conditions();
  termine();
  EXPECT_EQ(p.NbConditions, 1);
  for (int k = 0; k < NbComposantes; ++k) EXPECT_EQ(p.ReseauConditions[k][1], k + 0.5L) << k;
}

TEST_F(Donnees, EscapeFromFirstOrCountMenuChangesNothing) {
  Probleme& p = LeProbleme;
  p.NbConditions = 3;
  p.ReseauConditions[0][2] = 4;
  p.NbParametres = 2;
  p.NbPas = 2;
  const auto inchange = [&] {
    termine();
    EXPECT_EQ(p.NbConditions, 3);
    EXPECT_EQ(p.ReseauConditions[0][2], 4);
    EXPECT_EQ(p.NbParametres, 2);
    EXPECT_EQ(p.NbPas, 2);
  };
  const auto trois_dialogues = [&] {
    conditions();
    parametres();
    SaisiePas(p.Pas, p.ReseauPas, p.NbPas);
  };
  script({"key Esc", "key Esc", "key Esc"});
  trois_dialogues();
  inchange();
  // Here "r" opens the count menu and Esc leaves it. MenuNombreJeux returns 0 on Esc, a result
  // that must not end up in a count field.
  script({"type r", "key Esc", "type r", "key Esc", "type r", "key Esc"});
  trois_dialogues();
  inchange();
}

TEST_F(Donnees, ValueTypedInOneSetGoesToItsComponent) {
  Probleme& p = LeProbleme;
  // "x" is the second item; in vorn2 x sits at state index 4.
  script({"type c", "type x", "key Esc", "type 2.5", "key Enter", "type z", "key Esc", "type -1", "key Enter",
          "key Esc"});
  conditions();
  termine();
  // Time holds index 0 in both programs. x is at 1 in vorn1 and at 4 in vorn2, and z two places
  // further, at 3 or 6.
  const int ix = Ordre == 2 ? 4 : 1;
  EXPECT_EQ(p.ConditionsInitiales[ix], 2.5L);
  EXPECT_EQ(p.ConditionsInitiales[ix + 2], -1);
  EXPECT_EQ(p.ReseauConditions[ix][1], 2.5L);
  EXPECT_TRUE(contient("Valeur initiale de x="));
  // x was 0 when the dialog opened, so this text comes from the menu drawn again after the entry.
  EXPECT_TRUE(contient("X0=  2.500E+0000"));
}

TEST_F(Donnees, SavedPositionReplacesTimeAsWell) {
  Probleme& p = LeProbleme;
  // The time, at index 0, gets 7 and the next components 8, 9 and so on, so a copy that skips the
  // time or shifts the components fails.
  for (int k = 0; k < NbComposantes; ++k) p.PositionSauvee[k] = 7 + k;
  script({"type c", "type p", "key Esc"});
  conditions();
  termine();
  for (int k = 0; k < NbComposantes; ++k) {
    EXPECT_EQ(p.ConditionsInitiales[k], 7 + k) << k;
    EXPECT_EQ(p.ReseauConditions[k][1], 7 + k) << k;
  }
  EXPECT_TRUE(contient("Position sauvee"));
}

TEST_F(Donnees, NetworkOfThreeParameterSetsKeepsSetOneCurrent) {
  Probleme& p = LeProbleme;
  // The count menu starts on "2" (count 1); Down gives "3".
  script({"type r", "key Down", "key Enter",                       //
          "type m", "key Esc", "type 1", "key Enter", "key Esc",  //
          "type m", "key Esc", "type 2", "key Enter", "key Esc",  //
          "type m", "key Esc", "type 3", "key Enter", "key Esc"});
  parametres();
  termine();
  EXPECT_EQ(p.NbParametres, 3);
  // Set 3 was typed last, yet the current m is the one of set 1.
  EXPECT_EQ(p.Parametres[1], 1);
  for (int s = 1; s <= 3; ++s) EXPECT_EQ(p.ReseauParametres[1][s], s);
  EXPECT_TRUE(contient(Ordre == 2 ? "Nombre de quadruplets:" : "Nombre de triplets:"));
  // The literal is split because a hex escape takes every hex digit that follows: written in one
  // piece, \xb03 would be a single escape.
  EXPECT_TRUE(contient("S\xc3\xa9rie n\xc2\xb0" "3 de param\xc3\xa9tres"));
}

TEST_F(Donnees, StepNetworkAskedWithoutMenu) {
  Probleme& p = LeProbleme;
  p.ReseauPas[3] = 9;
  // Enter takes the "2" offered first, then the two steps are asked one after the other with no
  // item to pick. Each Esc goes to the value editor, ahead of the digits.
  script({"type r", "key Enter", "key Esc", "type 0.5", "key Enter", "key Esc", "type 0.25", "key Enter"});
  SaisiePas(p.Pas, p.ReseauPas, p.NbPas);
  termine();
  EXPECT_EQ(p.NbPas, 2);
  EXPECT_EQ(p.Pas, 0.5L);
  EXPECT_EQ(p.ReseauPas[2], 0.25L);
  EXPECT_EQ(p.ReseauPas[3], 9);  // beyond the count: kept
  EXPECT_TRUE(contient("Pas d'int\xc3\xa9gration n\xc2\xb0" "2="));
  // One value: zero is accepted.
  script({"type p", "key Esc", "type 0", "key Enter"});
  SaisiePas(p.Pas, p.ReseauPas, p.NbPas);
  // The count falls from 2 back to 1, and the zero goes both to the current step and to set 1.
  EXPECT_EQ(p.NbPas, 1);
  EXPECT_EQ(p.Pas, 0);
  EXPECT_EQ(p.ReseauPas[1], 0);
}

TEST_F(Donnees, DotsAreHotLettersOfTheCountMenus) {
  script({"type ."});
  // The items start at 2, so 10 is the ninth. The result is the number of sets, not the rank of
  // the item.
  EXPECT_EQ(MenuNombreJeux(40, 83, "Nombre de pas diff\x82rents:", 12, 1), 10);
  script({"key Enter"});
  EXPECT_EQ(MenuNombreJeux(40, 83, "Nombre de pas diff\x82rents:", 12, 5), 5);  // starts on the current count
  script({"key Esc"});
  // No item stands for 0, so a caller can tell Esc from a choice.
  EXPECT_EQ(MenuNombreJeux(40, 83, "Nombre de pas diff\x82rents:", 12, 5), 0);
  termine();
}

TEST_F(Donnees, NetworkSetsAreAskedInTurnWithoutWayBack) {
  Probleme& p = LeProbleme;
  // Count 2; set 1 left as it is, set 2 gets t0 = 4.
  script({"type r", "key Enter", "key Esc", "type t", "key Esc", "type 4", "key Enter", "key Esc"});
  conditions();
  termine();
  // Esc in the menu of set 1 moves on to set 2 instead of going back to the count menu, so the
  // count of 2 stands.
  EXPECT_EQ(p.NbConditions, 2);
  EXPECT_EQ(p.ReseauConditions[0][2], 4);
  // The 4 typed for set 2 must not reach the current t0, which follows set 1.
  EXPECT_EQ(p.ConditionsInitiales[0], 0);
  EXPECT_TRUE(contient("Ensemble n\xc2\xb0" "2 de cond."));
  EXPECT_TRUE(contient(Ordre == 2 ? "Nombre de septuplets de conditions:" : "Nombre de sextuplets de conditions:"));
}

// Every menu of the three dialogs at its place, with its title and items.
TEST_F(Donnees, MenusAtTheirPlaceWithTheirTexts) {
  struct MenuAttendu {
    int x, y;
    std::string titre;
    // Items to find in the menu. The list may be partial: the menu of a set is checked with T0
    // alone, the single-set one with T0 and X0.
    std::vector<std::string> articles;
  };
  struct Cas {
    int dialogue;  // 0 conditions, 1 parameters, 2 step
    std::vector<std::string> touches;
    std::vector<MenuAttendu> menus;
  };
  const std::string un = Ordre == 2 ? "quadruplets" : "triplets";
  const std::string conditions_reseau =
      Ordre == 2 ? "Nombre de septuplets de conditions:" : "Nombre de sextuplets de conditions:";
  const Cas cas[] = {
      {0, {"key Esc"}, {{40, 83, "Choisissez:", {"Conditions initiales", "Reseau"}}}},
      {1, {"key Esc"}, {{25, 95, "Choisissez:", {"Paramétres", "Réseau"}}}},
      {2, {"key Esc"}, {{25, 95, "Choisissez", {"Pas", "Réseau"}}}},
      {0,
       {"type c", "key Esc"},
       {{40, 83, "Conditions initiales", {"T0=  0.000E+0000", "X0=  0.000E+0000"}}}},
      {0,
       {"type r", "key Esc"},
       {{40, 83, conditions_reseau, {"2", "3", "4", "5", "6", "7", "8", "9", "10"}}}},
      {0,
       {"type r", "key Enter", "key Esc", "key Esc"},
       {{40, 83, "Ensemble n°1 de cond.", {"T0=  0.000E+0000"}},
        {40, 83, "Ensemble n°2 de cond.", {"T0=  0.000E+0000"}}}},
      {1, {"type p", "key Esc"}, {{25, 95, "Valeurs parametres", {"m= 0.000E+0000", "n= 0.000E+0000"}}}},
      {1,
       {"type r", "key Enter", "key Esc", "key Esc"},
       {{25, 95, "Nombre de " + un + ":", {"2", "3"}},
        {25, 95, "Série n°1 de paramétres", {"m= 0.000E+0000"}},
        {25, 95, "Série n°2 de paramétres", {"m= 0.000E+0000"}}}},
      {2, {"type r", "key Esc"}, {{25, 95, "Nombre de pas différents:", {"2", "3"}}}},
  };
  // The cases share one problem, and some change its counts. None types a value, so the zeros
  // expected in the items hold whatever the order of the cases.
  for (const Cas& c : cas) {
    // Drops the texts gathered by the previous case, so that they cannot count for this one.
    textes.clear();
    script_de(c.touches);
    Probleme& p = LeProbleme;
    if (c.dialogue == 0) conditions();
    if (c.dialogue == 1) parametres();
    if (c.dialogue == 2) SaisiePas(p.Pas, p.ReseauPas, p.NbPas);
    termine();
    for (const MenuAttendu& m : c.menus) EXPECT_TRUE(menu_en(m.x, m.y, m.titre, m.articles)) << m.titre;
  }
}

}  // namespace
}  // namespace vorn
