// The run loop driven headless: a harmonic oscillator drawn where the exact
// solution lies, the order of the sets of a 2 x 3 x 2 network, the limits
// pre-pass (its counter, the exact range, constant quantities), the off-screen
// menu once per pass, the alert with coordinates beyond reason, refused
// windows, and the recovery file of an evaluation error.
#include "run/lancement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "problem/fichier_probleme.h"
#include "run/course_essai.h"
#include "plotmenus/menu_representation.h"
#include "plot/perspective.h"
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
  // x = cos t (vorn1: x' = y, y' = -x) from x0 = 1 until t_fin, one set,
  // Runge-Kutta with h = 0.01.
  void oscillateur(Extended t_fin) {
    Probleme& p = LeProbleme;
    if constexpr (vorn2) {
      equations({"-x", "0", "0"});
    } else {
      equations({"y", "-x", "0"});
    }
    p.ConditionsInitiales[X] = 1;
    p.Methode = MethodeRungeKutta;
    p.Pas = 0.01L;
    p.TempsFinal = t_fin;
    valeurs_uniques();
  }
  // Constant equations, Runge-Kutta with step h until t_fin, one set.
  void constantes(Extended h, Extended t_fin) {
    Probleme& p = LeProbleme;
    equations({"0", "0", "0"});
    p.Methode = MethodeRungeKutta;
    p.Pas = h;
    p.TempsFinal = t_fin;
    valeurs_uniques();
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

TEST_F(Lancement, OscillatorDrawnOnTheExactSolution) {
  Probleme& p = LeProbleme;
  oscillateur(6);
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

TEST_F(Lancement, NetworkWalkedInOrder) {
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

TEST_F(Lancement, PrePassCountsTheSetsAndTakesTheExactRange) {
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

TEST_F(Lancement, PrePassKeepsTheBoundsOfAConstantQuantity) {
  Probleme& p = LeProbleme;
  constantes(0.25L, 1);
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

TEST_F(Lancement, PrePassWithEndTimeEqualToStart) {
  Probleme& p = LeProbleme;
  constantes(0.25L, 0);
  grandeurs("t", {"t"});
  p.EchellesAuto = true;
  script({"key Esc"});
  LanceCalcul();
  // One step past t = 0 + h: t reaches 0.5.
  EXPECT_EQ(p.Xmax, 0.5L);
  EXPECT_EQ(p.Ymax, 0.5L);
  EXPECT_TRUE(test::Capture.Fins.empty());
}

TEST_F(Lancement, OffScreenMenuOncePerPass) {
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

TEST_F(Lancement, ReframeReturnsToTheMainMenu) {
  constantes(0.25L, 1);
  grandeurs("t", {"x"});
  fenetre(0, 0.3L, -10, 10);
  script({"type r"});  // "Recadrer, relancer": no analysis menu follows
  LanceCalcul();
  EXPECT_EQ(compte("POINT HORS ECRAN!"), 1);
  EXPECT_FALSE(contient("Votre choix:"));
}

TEST_F(Lancement, AlertAfterEveryStepAndTraceCodesIgnored) {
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

TEST_F(Lancement, RefusedWindowGivesHelas) {
  struct Cas {
    Extended xmin, xmax, ymin, ymax;
  };
  // Equal bounds, a bound of 1E100, and (the last four) windows too wide or
  // too narrow for the window routine to compute its map.
  for (const Cas& c : {Cas{1, 1, 0, 1}, Cas{0, 1, 2, 2}, Cas{0, 1e100L, 0, 1}, Cas{-1e100L, 0, 0, 1},
                       Cas{-9e99L, 9e99L, 0, 1}, Cas{0, 1, -6e99L, 6e99L}, Cas{0, 1e-99L, 0, 1},
                       Cas{0, 1, 0, 2e-98L}}) {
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

TEST_F(Lancement, DivisionByZeroSavesTheProblemBeforeEnding) {
  essais::DossierEssai dossier;
  Probleme& p = LeProbleme;
  p.RepertoireProblemes = dossier.chemin.string() + "/";
  equations({"1/x", "0", "0"});
  p.Commentaire = "oscillateur perdu";
  EXPECT_EQ(test::Sortie(LanceCalcul), CodeSortieErreur);
  const std::string fichier = dossier / (std::string("secours") + ExtensionProbleme);
  // The program ends at the first stop: nothing runs after it.
  EXPECT_EQ(test::Capture.Fins, std::vector<int>{CodeSortieErreur});
  const auto& l = test::Capture.Lignes;
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[0], "Erreur fatale en cours de programme...");
  EXPECT_EQ(l[1], "Le probleme en cours est sauve dans " + fichier);
  EXPECT_EQ(std::count(l.begin(), l.end(), l[1]), 1);
  EXPECT_EQ(test::Capture.AvantArrets, 1);
  ASSERT_TRUE(std::filesystem::exists(fichier));
  EXPECT_EQ(std::filesystem::file_size(fichier), TailleEnregistrement);
  essais::demarre_probleme();
  ASSERT_EQ(LitFichierProbleme(fichier), StatutProbleme::Correct);
  EXPECT_EQ(LeProbleme.TexteEquation[1], "1/x");
  EXPECT_EQ(LeProbleme.Commentaire, "oscillateur perdu");
}

TEST_F(Lancement, ImpossibleSaveIsSaid) {
  essais::DossierEssai dossier;
  LeProbleme.RepertoireProblemes = dossier.chemin.string() + "/absent/";
  equations({"1/x", "0", "0"});
  EXPECT_EQ(test::Sortie(LanceCalcul), CodeSortieErreur);
  const auto& l = test::Capture.Lignes;
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[0], "Erreur fatale en cours de programme...");
  EXPECT_EQ(l[1], "Echec de la sauvegarde du probleme dans " + dossier.chemin.string() + "/absent/secours" +
                      ExtensionProbleme);
  EXPECT_FALSE(std::filesystem::exists(dossier.chemin / "absent"));
}

// The helix x = 4 cos t, y = 4 sin t, z = t / 2 (vorn1: x' = -y, y' = x,
// z' = 1/2; vorn2 with the matching accelerations and velocities), in the box
// -5..5, -5..5, 0..10 seen with a precession of 20 degrees.
void helice() {
  Probleme& p = LeProbleme;
  if constexpr (vorn2) {
    essais::pose_equation(1, "-x");
    essais::pose_equation(2, "-y");
    essais::pose_equation(3, "0");
    p.ConditionsInitiales[2] = 4;     // v
    p.ConditionsInitiales[3] = 0.5L;  // w
  } else {
    essais::pose_equation(1, "-y");
    essais::pose_equation(2, "x");
    essais::pose_equation(3, "0.5");
  }
  p.ConditionsInitiales[X] = 4;
  p.Methode = MethodeRungeKutta;
  p.Pas = 0.01L;
  p.TempsFinal = 12;
  p.BorneInfX = p.BorneInfY = -5;
  p.BorneSupX = p.BorneSupY = 5;
  p.BorneInfZ = 0;
  p.BorneSupZ = 10;
  p.Precession = 20;
  p.Vue = VuePerspective;
  p.CouleurCourbe[1] = 12;
}

bool couleur_autour(int x, int y, int couleur) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (bgi::LisPixel(x + dx, y + dy) == couleur) return true;
  return false;
}

TEST_F(Lancement, HelixInPerspectiveWhereTheProjectionPutsIt) {
  helice();
  valeurs_uniques();
  // Curve 2 cannot be evaluated: the perspective view never computes it.
  grandeurs("t", {"x", "ln(x-100)"});
  script({"key Esc"});
  LanceCalcul();
  EXPECT_TRUE(test::Capture.Fins.empty());
  EXPECT_FALSE(contient("POINT HORS ECRAN!"));
  // The world window is the view's; its frame and labels were drawn.
  EXPECT_NEAR(static_cast<double>(Monde.Fenetre.ymax), 10, 1e-12);
  EXPECT_TRUE(contient("x10"));
  for (int k = 0; k <= 1200; k += 50) {
    const Extended t = k / 100.0L;
    Extended u = 0, v = 0;
    Projette(4 * std::cos(t), 4 * std::sin(t), t / 2, u, v);
    const PixelEcran px = VersPixel(u, v);
    EXPECT_TRUE(couleur_autour(px.x, px.y, 12)) << "t = " << static_cast<double>(t);
  }
  // The centre of the helix's circle stays clear of it.
  Extended u = 0, v = 0;
  Projette(0, 0, 0.2L, u, v);
  const PixelEcran centre = VersPixel(u, v);
  EXPECT_FALSE(couleur_autour(centre.x, centre.y, 12));
}

TEST_F(Lancement, PerspectiveOutOfTheBoxOpensTheMenuOnce) {
  helice();
  LeProbleme.BorneSupZ = 3;  // z = t / 2 leaves the box at t = 6
  valeurs_uniques();
  script({"type c", "key Esc"});
  LanceCalcul();
  EXPECT_EQ(compte("POINT HORS ECRAN!"), 1);
  EXPECT_TRUE(test::Capture.Fins.empty());
}

// Three horizontal lines y = 1, 2, 3 against t in colours 4, 5, 6; curve 2
// removed through the quantities dialog: the lines of 1 and 3 remain, the
// latter in the colour of place 2.
TEST_F(Lancement, RemovedCurveLeavesTheDrawing) {
  Probleme& p = LeProbleme;
  constantes(0.05L, 8);
  grandeurs("t", {"1", "2", "3"});
  for (int i = 1; i <= 3; ++i) p.CouleurCourbe[i] = static_cast<Integer16>(i + 3);
  fenetre(0, 10, 0, 4);
  // Items: X, three curves, add, remove (6), keep the first.
  script({"key Down", "key Down", "key Down", "key Down", "key Down", "key Enter", "type 2", "key Esc"});
  GrandeursTracees();
  ASSERT_EQ(p.NbCourbes, 2);
  Efface();
  script({"key Esc"});
  LanceCalcul();
  for (const Extended t : {1.0L, 4.0L, 7.0L}) {
    EXPECT_EQ(bgi::LisPixel(colonne(t), rangee(1)), 4);
    EXPECT_EQ(bgi::LisPixel(colonne(t), rangee(3)), 5);
    EXPECT_NE(bgi::LisPixel(colonne(t), rangee(2)), 5);
    EXPECT_NE(bgi::LisPixel(colonne(t), rangee(2)), 6);
  }
}

TEST_F(Lancement, PrePassCoversEveryCurve) {
  Probleme& p = LeProbleme;
  oscillateur(10);
  // cos t in [-1, 1], 3 cos t in [-3, 3], t - 20 in [-20, -9.99].
  grandeurs("t", {"x", "3*x", "t-20"});
  p.EchellesAuto = true;
  script({"key Esc"});
  LanceCalcul();
  EXPECT_EQ(p.Xmin, 0);
  EXPECT_NEAR(static_cast<double>(p.Xmax), 10.01, 1e-9);
  EXPECT_EQ(p.Ymin, -20);
  EXPECT_NEAR(static_cast<double>(p.Ymax), 3, 1e-6);
  EXPECT_FALSE(p.EchellesAuto);
  // The three curves are drawn in the window found.
  for (int i = 1; i <= 3; ++i) {
    const Extended y = i == 3 ? -15 : (i == 1 ? std::cos(5.0L) : 3 * std::cos(5.0L));
    EXPECT_TRUE(couleur_autour(colonne(5), rangee(y), p.CouleurCourbe[i])) << i;
  }
}

TEST_F(Lancement, ProblemSavedInPerspectiveRedrawsTheSame) {
  essais::DossierEssai dossier;
  Probleme& p = LeProbleme;
  helice();
  valeurs_uniques();
  grandeurs("t", {"x", "y", "z"});
  p.StyleCourbe[1] = StyleCroix;
  p.TempsFinal = 6;
  p.Nutation = 30;
  p.GrilleXoz = false;
  script({"key Esc"});
  LanceCalcul();
  const auto trace = ecran();
  ASSERT_EQ(EcritFichierProbleme(dossier / "helice.pbx", p), StatutProbleme::Correct);

  // Another problem in between (the curve colours, which files do not hold, stay).
  grandeurs("x", {"t"});
  p.Vue = VuePlane;
  p.StyleCourbe[1] = StylePoints;
  p.BorneSupZ = 99;
  p.Precession = 0;
  p.GrilleXoz = true;
  Efface();
  ASSERT_EQ(LitFichierProbleme(dossier / "helice.pbx"), StatutProbleme::Correct);
  EXPECT_EQ(p.Vue, VuePerspective);
  ASSERT_EQ(p.NbCourbes, 3);
  EXPECT_EQ(p.TexteOrdonnee[3], "z");
  script({"key Esc"});
  LanceCalcul();
  EXPECT_EQ(ecran(), trace);
}

TEST_F(Lancement, OversizedPerspectiveBoxGivesHelas) {
  // A box of height 1E120; and one of height 6E99, whose view (from -H to H)
  // is 1.2E100 high.
  struct Cas {
    Extended inf_z, sup_z;
  };
  for (const Cas& c : {Cas{0, 1e120L}, Cas{-3e99L, 3e99L}}) {
    textes.clear();
    helice();
    LeProbleme.BorneInfZ = c.inf_z;
    LeProbleme.BorneSupZ = c.sup_z;
    valeurs_uniques();
    script({"key Esc"});
    LanceCalcul();
    EXPECT_TRUE(contient("Fenetre de trace incorrecte:")) << c.sup_z;
    EXPECT_FALSE(contient("Votre choix:"));
    EXPECT_TRUE(test::Capture.Fins.empty());
  }
}

}  // namespace
}  // namespace vorn
