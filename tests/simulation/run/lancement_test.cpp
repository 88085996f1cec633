// The run loop driven headless: a harmonic oscillator drawn where the exact
// solution lies, the order of the sets of a 2 x 3 x 2 network, the limits
// pre-pass (its counter, the exact range, constant quantities), the off-screen
// menu once per pass, the alert with coordinates beyond reason, refused
// windows, and the recovery file of an evaluation error.
#include "simulation/run/lancement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "problem/fichier_probleme.h"
#include "simulation/run/course_essai.h"
#include "simulation/integrateurs.h"

namespace vorn {
namespace {

constexpr bool vorn2 = Ordre == 2;
constexpr int X = vorn2 ? 4 : 1;  // state index of x
constexpr int U = 1;              // vorn2: dx/dt

class Lancement : public essais::AvecEcran {
 protected:
  void equations(std::initializer_list<Chaine> textes) {
    int i = 1;
    for (const Chaine& t : textes) essais::pose_equation(i++, t);
  }
  // One set of every network: the current values.
  static void valeurs_uniques() {
    Probleme& p = LeProbleme;
    for (int k = 0; k < NbComposantes; ++k) p.ReseauConditions[k][1] = p.ConditionsInitiales[k];
    for (int i = 1; i <= NbParametresProbleme; ++i) p.ReseauParametres[i][1] = p.Parametres[i];
    p.ReseauPas[1] = p.Pas;
  }
  static void fenetre(Extended xmin, Extended xmax, Extended ymin, Extended ymax) {
    Probleme& p = LeProbleme;
    p.Xmin = xmin;
    p.Xmax = xmax;
    p.Ymin = ymin;
    p.Ymax = ymax;
  }
  // The 2 x 3 x 2 network: m = 1, 2; x0 = 10, 20, 30; h = 0.25, 0.5.
  static void reseau_2x3x2() {
    Probleme& p = LeProbleme;
    p.NbParametres = 2;
    p.ReseauParametres[1][1] = 1;
    p.ReseauParametres[1][2] = 2;
    p.NbConditions = 3;
    for (int j = 1; j <= 3; ++j) p.ReseauConditions[X][j] = 10 * j;
    p.NbPas = 2;
    p.ReseauPas[1] = 0.25L;
    p.ReseauPas[2] = 0.5L;
    p.Methode = MethodeRungeKutta;
    p.TempsFinal = 1;
  }
};

TEST_F(Lancement, OscillateurTraceSurLaSolutionExacte) {
  Probleme& p = LeProbleme;
  if constexpr (vorn2) {
    equations({"-x", "0", "0"});
  } else {
    equations({"y", "-x", "0"});
  }
  p.ConditionsInitiales[X] = 1;
  p.Methode = MethodeRungeKutta;
  p.Pas = 0.01L;
  p.TempsFinal = 6;
  valeurs_uniques();
  grandeurs("t", {"x"});
  p.CouleurCourbe[1] = 12;
  fenetre(0, 8, -1.5L, 1.5L);
  script({"key Esc"});
  LanceCalcul();
  EXPECT_TRUE(test::Capture.Fins.empty());
  for (int k = 0; k <= 600; k += 25) {
    const Extended t = k / 100.0L;
    EXPECT_EQ(bgi::LisPixel(colonne(t), rangee(std::cos(t))), 12) << "t = " << static_cast<double>(t);
  }
  // Beyond the end time nothing is drawn on the curve's row.
  EXPECT_NE(bgi::LisPixel(colonne(7), rangee(std::cos(7.0L))), 12);
}

TEST_F(Lancement, ReseauParcouruDansLOrdre) {
  reseau_2x3x2();
  equations({"0", "0", "0"});
  grandeurs("t", {"x"});
  fenetre(-1, 2, 0, 40);
  // Key tests per trajectory: 5 steps with h = 0.25, 3 with h = 0.5. A key
  // arriving in the middle of trajectory k interrupts it there; "r" then
  // goes back to the main menu.
  for (int k = 1; k <= 12; ++k) {
    SCOPED_TRACE(k);
    const int paire = (k - 1) / 2;
    const int essais_avant = 8 * paire + (k % 2 == 1 ? 3 : 7);
    InitCourse();
    textes.clear();
    script({"after " + std::to_string(essais_avant), "type r"});
    LanceCalcul();
    const int ip = (k - 1) / 6 + 1, ic = (k - 1) / 2 % 3 + 1, is = (k - 1) % 2 + 1;
    EXPECT_EQ(LaCourse.IndiceParametres, ip);
    EXPECT_EQ(LaCourse.IndiceConditions, ic);
    EXPECT_EQ(LaCourse.IndicePas, is);
    EXPECT_EQ(LeProbleme.Parametres[1], ip);
    EXPECT_EQ(LeProbleme.ConditionsInitiales[X], 10 * ic);
    EXPECT_EQ(LeProbleme.Pas, is == 1 ? 0.25L : 0.5L);
    EXPECT_TRUE(LaCourse.RetourMenuPrincipal);
  }
}

TEST_F(Lancement, PrePasseCompteLesJeuxEtPrendLaPlageExacte) {
  reseau_2x3x2();
  equations({"0", "0", "0"});
  grandeurs("t", {"x"});
  LeProbleme.EchellesAuto = true;
  script({"key Esc"});
  LanceCalcul();
  std::vector<std::string> compteurs;
  for (const auto& t : textes)
    if (t.texte.rfind("Calcul ", 0) == 0 && t.texte.size() < 13) compteurs.push_back(t.texte);
  ASSERT_EQ(compteurs.size(), 12u);
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(compteurs[n - 1], "Calcul " + std::to_string(n) + "/12");
  EXPECT_EQ(compte("Zzzzhhhh..."), 12);
  EXPECT_TRUE(contient("Calculs en cours pour  les limites de tracé."));
  // Each set runs one step past t = 1: t reaches 1.5 with h = 0.25 and 2 with
  // h = 0.5; x stays at its initial value 10, 20 or 30.
  EXPECT_EQ(LeProbleme.Xmin, 0);
  EXPECT_EQ(LeProbleme.Xmax, 2);
  EXPECT_EQ(LeProbleme.Ymin, 10);
  EXPECT_EQ(LeProbleme.Ymax, 30);
  EXPECT_FALSE(LeProbleme.EchellesAuto);
  EXPECT_TRUE(test::Capture.Fins.empty());
}

TEST_F(Lancement, PrePasseGardeLesBornesDUneGrandeurConstante) {
  Probleme& p = LeProbleme;
  equations({"0", "0", "0"});
  p.Methode = MethodeRungeKutta;
  p.Pas = 0.25L;
  p.TempsFinal = 1;
  valeurs_uniques();
  grandeurs("t", {"1"});
  p.EchellesAuto = true;
  script({"key Esc"});
  LanceCalcul();
  EXPECT_EQ(p.Xmin, 0);
  EXPECT_EQ(p.Xmax, 1.5L);
  EXPECT_EQ(p.Ymin, -10);
  EXPECT_EQ(p.Ymax, 10);
  EXPECT_EQ(compte("Calcul 1/1"), 1);
}

TEST_F(Lancement, PrePasseAvecTempsFinalEgalAuDepart) {
  Probleme& p = LeProbleme;
  equations({"0", "0", "0"});
  p.Methode = MethodeRungeKutta;
  p.Pas = 0.25L;
  p.TempsFinal = 0;
  valeurs_uniques();
  grandeurs("t", {"t"});
  p.EchellesAuto = true;
  script({"key Esc"});
  LanceCalcul();
  // One step past t = 0 + h: t reaches 0.5.
  EXPECT_EQ(p.Xmax, 0.5L);
  EXPECT_EQ(p.Ymax, 0.5L);
  EXPECT_TRUE(test::Capture.Fins.empty());
}

TEST_F(Lancement, MenuHorsEcranUneFoisParPasse) {
  struct Cas {
    Extended xmax;
    int menus;
  };
  // t runs 0.25, 0.5, ..., 1.25: a point on Xmax is inside.
  for (const Cas& c : {Cas{1.25L, 0}, Cas{1.0L, 1}, Cas{0.3L, 1}}) {
    SCOPED_TRACE(static_cast<double>(c.xmax));
    Probleme& p = LeProbleme;
    equations({"0", "0", "0"});
    p.Methode = MethodeRungeKutta;
    p.TempsFinal = 1;
    p.NbConditions = 3;  // three trajectories in the pass
    p.NbPas = 1;
    p.ReseauPas[1] = 0.25L;
    grandeurs("t", {"x"});
    fenetre(0, c.xmax, -10, 10);
    textes.clear();
    if (c.menus == 1) {
      script({"type c", "key Esc"});
    } else {
      script({"key Esc"});
    }
    LanceCalcul();
    EXPECT_EQ(compte("POINT HORS ECRAN!"), c.menus);
    EXPECT_FALSE(LaCourse.RetourMenuPrincipal);
  }
}

TEST_F(Lancement, RecadrerRameneAuMenuPrincipal) {
  Probleme& p = LeProbleme;
  equations({"0", "0", "0"});
  p.Methode = MethodeRungeKutta;
  p.Pas = 0.25L;
  p.TempsFinal = 1;
  valeurs_uniques();
  grandeurs("t", {"x"});
  fenetre(0, 0.3L, -10, 10);
  script({"type r"});  // "Recadrer, relancer": no analysis menu follows
  LanceCalcul();
  EXPECT_EQ(compte("POINT HORS ECRAN!"), 1);
  EXPECT_FALSE(contient("Votre choix:"));
}

TEST_F(Lancement, AlerteApresChaquePasEtCodesDeTraceIgnores) {
  Probleme& p = LeProbleme;
  if constexpr (vorn2) {
    equations({"0", "0", "0"});
    p.ConditionsInitiales[U] = 9e99L;
  } else {
    equations({"9E99", "0", "0"});
  }
  p.Methode = MethodeRungeKutta;
  p.Pas = 0.5L;
  valeurs_uniques();
  grandeurs("t", {"x"});
  // x: 4.5E99, 9E99, then 1.35E100, which the segment drawing refuses.
  script({"type c", "key Esc", "key Esc", "key Esc", "key Esc", "key Esc", "type r"});
  LanceCalcul();
  EXPECT_EQ(compte("ALERTE!!!"), 3);
  if constexpr (vorn2) {
    EXPECT_TRUE(contient("Le trace sort trop de l\"ecran"));
  } else {
    EXPECT_TRUE(contient("Coordonnes trop "));
    EXPECT_TRUE(contient("importantes !!!"));
  }
  EXPECT_TRUE(contient("Esc ou clic pour revenir au menu "));
  EXPECT_TRUE(test::Capture.Fins.empty());
  EXPECT_TRUE(LaCourse.RetourMenuPrincipal);
  EXPECT_GT(Etat[X], 1e100L);
}

TEST_F(Lancement, FenetreRefuseeDonneHelas) {
  struct Cas {
    Extended xmin, xmax, ymin, ymax;
  };
  for (const Cas& c : {Cas{1, 1, 0, 1}, Cas{0, 1, 2, 2}, Cas{0, 1e100L, 0, 1}, Cas{-1e100L, 0, 0, 1}}) {
    textes.clear();
    fenetre(c.xmin, c.xmax, c.ymin, c.ymax);
    script({"key Esc"});
    LanceCalcul();
    EXPECT_TRUE(contient("Helas..."));
    EXPECT_TRUE(contient("Fenetre de trace incorrecte:"));
    EXPECT_FALSE(contient("Votre choix:"));
    EXPECT_TRUE(test::Capture.Fins.empty());
  }
}

TEST_F(Lancement, DivisionParZeroSauveLeProblemeAvantDeFinir) {
  essais::DossierEssai dossier;
  Probleme& p = LeProbleme;
  p.RepertoireProblemes = dossier.chemin.string() + "/";
  equations({"1/x", "0", "0"});
  p.Commentaire = "oscillateur perdu";
  LanceCalcul();
  const std::string fichier = dossier / (std::string("secours") + ExtensionProbleme);
  // The capturing host's end returns, so the other evaluations of the step
  // stop again; the first stop is the one a user sees.
  ASSERT_FALSE(test::Capture.Fins.empty());
  EXPECT_EQ(test::Capture.Fins.front(), CodeSortieErreur);
  const auto& l = test::Capture.Lignes;
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[0], "Erreur fatale en cours de programme...");
  EXPECT_EQ(l[1], "Le probleme en cours est sauve dans " + fichier);
  EXPECT_EQ(std::count(l.begin(), l.end(), l[1]), 1);
  EXPECT_GE(test::Capture.AvantArrets, 1);
  ASSERT_TRUE(std::filesystem::exists(fichier));
  EXPECT_EQ(std::filesystem::file_size(fichier), TailleEnregistrement);
  essais::demarre_probleme();
  ASSERT_EQ(LitFichierProbleme(fichier), StatutProbleme::Correct);
  EXPECT_EQ(LeProbleme.TexteEquation[1], "1/x");
  EXPECT_EQ(LeProbleme.Commentaire, "oscillateur perdu");
}

TEST_F(Lancement, SauvegardeImpossibleEstDite) {
  essais::DossierEssai dossier;
  LeProbleme.RepertoireProblemes = dossier.chemin.string() + "/absent/";
  equations({"1/x", "0", "0"});
  LanceCalcul();
  const auto& l = test::Capture.Lignes;
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[0], "Erreur fatale en cours de programme...");
  EXPECT_EQ(l[1], "Echec de la sauvegarde du probleme dans " + dossier.chemin.string() + "/absent/secours" +
                      ExtensionProbleme);
  EXPECT_FALSE(std::filesystem::exists(dossier.chemin / "absent"));
}

}  // namespace
}  // namespace vorn
