// A network of 2 parameter sets, 3 initial-condition sets and 2 steps typed
// through the "Simulation" menu, then run with automatic scales: twelve
// trajectories, counted by the limits pre-pass, the last one of parameter set
// 2, condition set 3 and step 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/banc_saisie.h"
#include "shell/menu_principal.h"
#include "run/lancement.h"

namespace vorn {
namespace {

class Reseau : public essais::BancSaisie {};

std::vector<std::string> valeur(const std::string& v) { return {"key Esc", "type " + v, "key Enter"}; }

void ajoute(std::vector<std::string>& s, const std::vector<std::string>& l) { s.insert(s.end(), l.begin(), l.end()); }

TEST_F(Reseau, TwelveTrajectoriesInTheStatedOrder) {
  Probleme& p = LeProbleme;
  std::vector<std::string> s;
  // Parameters: two sets, m = 1 then 2; then the end time.
  ajoute(s, {"type a", "type r", "key Enter"});
  for (const char* m : {"1", "2"}) {
    s.push_back("type m");
    ajoute(s, valeur(m));
    s.push_back("key Esc");
  }
  ajoute(s, valeur("1"));
  // Initial conditions: three sets, x0 = 1, 2, 3.
  ajoute(s, {"type c", "type r", "key Down", "key Enter"});
  for (const char* x : {"1", "2", "3"}) {
    s.push_back("type x");
    ajoute(s, valeur(x));
    s.push_back("key Esc");
  }
  ajoute(s, valeur("1"));
  // Steps: 0.1 and 0.05.
  ajoute(s, {"type p", "type r", "key Enter"});
  ajoute(s, valeur("0.1"));
  ajoute(s, valeur("0.05"));
  ajoute(s, valeur("1"));
  s.push_back("key Esc");
  // The run ends in the analysis menu: back to the main menu.
  s.push_back("type r");
  script_de(s);

  PanneauxMenu();
  MenuSimulation();
  RetirePanneaux();
  EXPECT_EQ(p.NbParametres, 2);
  EXPECT_EQ(p.NbConditions, 3);
  EXPECT_EQ(p.NbPas, 2);
  EXPECT_EQ(p.TempsFinal, 1);
  // Automatic scales belong to the representation menu.
  p.EchellesAuto = true;
  LanceCalcul();
  termine();

  std::vector<std::string> compteurs;
  for (const auto& t : textes) {
    if (t.texte.rfind("Calcul ", 0) == 0 && t.texte.find('/') != std::string::npos) compteurs.push_back(t.texte);
  }
  std::vector<std::string> attendus;
  for (int n = 1; n <= 12; ++n) attendus.push_back("Calcul " + std::to_string(n) + "/12");
  EXPECT_EQ(compteurs, attendus);
  const int ix = Ordre == 2 ? 4 : 1;
  EXPECT_EQ(p.ConditionsInitiales[ix], 3);
  EXPECT_EQ(p.Parametres[1], 2);
  EXPECT_EQ(p.Pas, 0.05L);
  // The window found is the range of x met: 1 to 3.
  EXPECT_EQ(p.Xmin, 1);
  EXPECT_EQ(p.Xmax, 3);
}

}  // namespace
}  // namespace vorn
