// The main menu, its sub-menus and dialogs, and the state read-out.
#include <gtest/gtest.h>

#include <string>

#include "entry/banc_saisie.h"
#include "shell/dialogues.h"
#include "shell/menu_principal.h"
#include "entry/situation.h"
#include "simulation/integrateurs.h"
#include "ui/souris.h"

namespace vorn {
namespace {

class Principal : public essais::BancSaisie {
 protected:
  void SetUp() override {
    BancSaisie::SetUp();
    // This global outlives a test that confirms the end of the program, so it is cleared before
    // each one.
    FinProgramme = false;
  }
};

// Both Escapes must leave the menu up, otherwise the keys that choose and confirm the end would
// not be read by it.
TEST_F(Principal, EscapeIsIgnoredAndTermineConfirmedEnds) {
  script({"key Esc", "key Esc", "type t", "type oui", "key Enter"});
  MenuPrincipal();
  termine();
  EXPECT_TRUE(FinProgramme);
  EXPECT_TRUE(contient("Abandon du programme demand\xc3\xa9"));
  // Leaving the menu also takes its panels off the screen; the first block of the position panel
  // stands for them.
  EXPECT_FALSE(Panneaux.Position.Blocs[0].Present());
}

TEST_F(Principal, RightButtonHeldFromBeforeIsLetGoThenTheMenuAnswers) {
  // The right button that ended the screen before is still down when the menu
  // comes up: the menu stays, and answers once it is let go.
  AvecSouris = SourisPresente();
  ASSERT_TRUE(AvecSouris);
  // The second event has the same position and no button: it is the release, after which "t" must
  // be taken as usual.
  script({"mouse 600 300 right", "mouse 600 300", "type t", "type oui", "key Enter"});
  MenuPrincipal();
  termine();
  EXPECT_TRUE(FinProgramme);
}

TEST_F(Principal, LeavingAnswers) {
  struct Cas {
    std::vector<std::string> frappe;
    bool quitte;
  };
  // An unknown answer or a bare Enter asks again, which is why those rows carry a second answer.
  // Upper case and a single letter are accepted.
  const Cas cas[] = {
      {{"type x", "key Enter", "type n", "key Enter"}, false},
      {{"key Enter", "type oui", "key Enter"}, true},
      {{"type N", "key Enter"}, false},
      {{"type O", "key Enter"}, true},
      {{"type ?", "key Enter", "type non", "key Enter"}, false},
  };
  for (const Cas& c : cas) {
    script_de(c.frappe);
    EXPECT_EQ(DialogueAbandon(), c.quitte) << c.frappe[0];
    termine();
  }
}

TEST_F(Principal, CurrentValuesComeFromSetOneAndARunStartsFromThem) {
  Probleme& p = LeProbleme;
  // The second index is the set number, counted from 1. Each current value starts out different
  // from its set-one value, 9 against 3 for the first condition, so a copy that was left out would
  // show.
  p.ReseauConditions[0][1] = 3;
  p.ConditionsInitiales[0] = 9;
  p.ReseauParametres[1][1] = 2;
  p.Parametres[1] = 8;
  p.ReseauPas[1] = 0.05L;
  p.Pas = 1;
  script({"type l"});
  MenuPrincipal();
  termine();
  // The menu returns both for a run and for the end of the program; this flag tells the two apart.
  EXPECT_FALSE(FinProgramme);
  EXPECT_EQ(p.ConditionsInitiales[0], 3);
  // The run's own state must hold the 3 just copied from set one, not the earlier 9, so the copy
  // has to come before the state is filled.
  EXPECT_EQ(Etat[0], 3);
  EXPECT_EQ(p.Parametres[1], 2);
  EXPECT_EQ(p.Pas, 0.05L);
  EXPECT_FALSE(Panneaux.Systeme.Blocs[0].Present());
}

TEST_F(Principal, RepresentationFollowsTheView) {
  // Plane: the representation menu, switched to perspective; then the
  // perspective menu, switched back to the plane view by its last item.
  script({"type r", Ordre == 2 ? "type t" : "type b", "type r", "key Up", "key Enter", "type r", "key Esc",
          "type t", "type o", "key Enter"});
  MenuPrincipal();
  termine();
  EXPECT_TRUE(menu_en(35, 50, "Representation", {"Echelles: manuelles"}));
  EXPECT_TRUE(menu_en(80, 80, "Perspective", {"Borne inférieure x: 0.000E+0000"}));
  EXPECT_EQ(compte("Representation"), 2);
  EXPECT_EQ(compte("Perspective"), 1);
  EXPECT_EQ(compte("*   Limites   *"), 3);  // shown by the switch, refreshed twice by the menu
  EXPECT_EQ(compte("*  Courbes     tracees  *"), 2);  // first display, back from perspective
  // The view and its displayed name are separate fields and must change together.
  EXPECT_EQ(LeProbleme.Vue, VuePlane);
  EXPECT_EQ(LeProbleme.NomVue, "plane");
  EXPECT_FALSE(Panneaux.Courbes.Blocs[0].Present());
  EXPECT_FALSE(Panneaux.Limites.Blocs[0].Present());
}

TEST_F(Principal, EndTimeNotBeforeAnyStartTime) {
  Probleme& p = LeProbleme;
  p.NbConditions = 2;
  // Index 0 of a condition is its start time. With 50 in set 2, an end time of 10 is refused and
  // asked again, while 50 itself is accepted: equality is allowed. If the 99 of set 3 counted, 50
  // would be refused too.
  p.ReseauConditions[0][2] = 50;
  p.ReseauConditions[0][3] = 99;  // beyond the count: not looked at
  script({"key Esc", "type 10", "key Enter", "key Esc", "type 50", "key Enter"});
  DialogueDuree();
  termine();
  EXPECT_EQ(p.TempsFinal, 50);
  EXPECT_EQ(compte("Le calcul s'arretera lorsque t vaut:"), 2);
}

TEST_F(Principal, MethodDialogIgnoresEscape) {
  Probleme& p = LeProbleme;
  script({"key Esc", "type r"});
  DialogueMethode();
  EXPECT_EQ(p.Methode, MethodeRungeKutta);
  EXPECT_EQ(p.NomMethode, "Runge-Kutta");
  // Predictor-corrector opens a second menu for the number of iterations; an Escape in each must
  // be ignored for the 5 to arrive.
  script({"key Esc", "type p", "key Esc", "type 5"});
  DialogueMethode();
  termine();
  EXPECT_EQ(p.Methode, MethodePredicteurCorrecteur);
  EXPECT_EQ(p.NomMethode, "Predicteur-Correcteur");
  EXPECT_EQ(p.NbIterations, 5);
  EXPECT_TRUE(contient("Nombre d\"iteration:"));
  // Nor the right button, held down over several polls, in either menu.
  AvecSouris = SourisPresente();
  // The button is held over two polls in the first menu and one in the second, then released. The
  // method is already the expected one, so the iterations going from 5 to 3 show that the choices
  // were taken.
  script({"mouse 600 300 right", "mouse 601 300 right", "mouse 600 300", "type p", "mouse 600 300 right",
          "mouse 600 300", "type 3"});
  DialogueMethode();
  termine();
  EXPECT_EQ(p.Methode, MethodePredicteurCorrecteur);
  EXPECT_EQ(p.NbIterations, 3);
}

TEST_F(Principal, SimulationMenuStaysUntilEscapeAndRefreshesPanels) {
  // Called without the main menu around it, the simulation menu needs the panels put up first, and
  // the test takes them down itself at the end.
  PanneauxMenu();
  script({"type n", "type pendule", "key Enter", "type o", "type r", "key Esc"});
  MenuSimulation();
  termine();
  EXPECT_EQ(LeProbleme.Commentaire, "pendule");
  EXPECT_EQ(LeProbleme.Methode, MethodeRungeKutta);
  EXPECT_TRUE(contient("pendule"));
  EXPECT_EQ(compte("Runge-Kutta"), 1);  // the method panel
  RetirePanneaux();
}

TEST_F(Principal, OtherDirectoryKeepsTheFileMenuOpen) {
  // Enter keeps the directory as proposed. The second "a" works only if the menu is still open,
  // which the two prompts counted below confirm.
  script({"type a", "key Enter", "type a", "key Enter", "key Esc"});
  MenuFichiers();
  termine();
  EXPECT_EQ(compte("Repertoire des problemes:"), 2);
}

TEST_F(Principal, StateReadOut) {
  Reels<NbComposantes> etat{};
  // Each component holds its own index, so the number printed tells which one was read: x is
  // component 4 in second order, after t and three velocities, and component 1 in first order.
  for (int k = 0; k < NbComposantes; ++k) etat[k] = k;
  script({"key Esc"});
  SituationActuelle(etat);
  termine();
  EXPECT_TRUE(contient("Situation actuelle"));
  EXPECT_TRUE(contient("Date:  0.000E+0000"));
  EXPECT_TRUE(contient(Ordre == 2 ? "Valeur de x:  4.000E+0000" : "Valeur de x:  1.000E+0000"));
  // An equality, not a plain check, so that the velocity line must also be absent in first order.
  EXPECT_EQ(contient("Valeur de dx/dt:  1.000E+0000"), Ordre == 2);
  EXPECT_TRUE(contient("Appuyer sur Esc ou clic pour continuer..."));
}

}  // namespace
}  // namespace vorn
