// The phase plane on the screen: the analysis menu's extra line in extended
// mode only, nullclines on their exact curve, arrows along the field, the
// equilibrium box from the cursor, the failures that leave the screen and the
// problem as they were, and the refusals.
#include "analysis/plan_phase_ecran.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/curseur.h"
#include "analysis/menu_analyse.h"
#include "entry/panneaux.h"
#include "platform/options.h"
#include "run/course_essai.h"
#include "run/lancement.h"
#include "simulation/course.h"
#include "simulation/plan_phase.h"

namespace vorn {
namespace {

constexpr bool vorn2 = Ordre == 2;

class PhasePlaneScreen : public essais::AvecEcran {
 protected:
  bool retour = true;
  std::vector<std::uint8_t> dessin;

  void SetUp() override {
    essais::AvecEcran::SetUp();
    InitPanneaux();
    Fenetre(-10, 10, -10, 10);
    LaCourse.DemiX = 10;
    LaCourse.DemiY = 10;
    bgi::PoseCouleur(12);
    bgi::Ligne(0, 0, bgi::MaxX(), bgi::MaxY());
    dessin = ecran();
  }
  // vorn1: dx/dt = f, dy/dt = g, plotted y against x; vorn2: d2x/dt2 = g
  // with y written u, plotted u against x (f must then be "y").
  void systeme(const char* f, const char* g) {
    if constexpr (vorn2) {
      std::string h = g;
      for (char& c : h) {
        if (c == 'y') c = 'u';
      }
      (void)f;
      essais::pose_equation(1, h);
      grandeurs("x", {"u"});
    } else {
      essais::pose_equation(1, f);
      essais::pose_equation(2, g);
      grandeurs("x", {"y"});
    }
  }
  void lance(std::initializer_list<std::string> lignes) {
    script(lignes);
    MenuAnalyse(retour);
  }
};

TEST_F(PhasePlaneScreen, MenuLineInExtendedModeOnly) {
  lance({"key Esc"});
  EXPECT_EQ(compte("Plan de phase..."), 0);
  OptionsHote.etendu = true;
  systeme("y", "-x");
  lance({"type p", "key Esc", "key Esc"});
  EXPECT_TRUE(menu_en(1, 10, "Votre choix:",
                      {"Analyse...", "Modifier...", "Imprimer...", "Traiter image...", "Voir donnees",
                       "Retour menu principal", "Plan de phase..."}));
  EXPECT_TRUE(menu_en(120, 40, "Plan de phase", {"Champ de directions", "Isoclines nulles"}));
  EXPECT_EQ(ecran(), dessin);
}

// dx/dt = y - x^2 (vorn2: du/dt = u - x^2): every pixel of that nullcline
// lies within one pixel of the parabola, and the parabola is drawn.
TEST_F(PhasePlaneScreen, NullclineOnTheParabola) {
  systeme("y-x^2", vorn2 ? "y-x^2" : "1");
  PlanPhase plan;
  ASSERT_EQ(PreparePlan(plan), RefusPlan::Aucun);
  Efface();
  const int couleur = 9;
  if constexpr (vorn2) {
    TraceIsoclines(plan, 1, couleur);
  } else {
    TraceIsoclines(plan, couleur, 1);
  }
  const int mx = bgi::MaxX(), my = bgi::MaxY();
  int traces = 0;
  for (int py = 0; py <= my; ++py) {
    for (int px = 0; px <= mx; ++px) {
      if (bgi::LisPixel(px, py) != couleur) continue;
      ++traces;
      // The nearest point of the parabola in pixels, by the row of each column near it.
      bool pres = false;
      for (int qx = px - 1; qx <= px + 2 && !pres; ++qx) {
        Extended x = 0, y = 0;
        PositionMonde(qx, py, x, y);
        const long double ligne = (10 - x * x) / 20 * my;
        pres = std::fabs(ligne - py) <= 2;
      }
      EXPECT_TRUE(pres) << px << ", " << py;
    }
  }
  EXPECT_GT(traces, my / 2);
}

// dx/dt = 1, dy/dt = 0 (vorn2: x' = u, u' = 0): horizontal arrows through
// every cell centre.
TEST_F(PhasePlaneScreen, ArrowsAlongTheField) {
  systeme("1", "0");
  PlanPhase plan;
  ASSERT_EQ(PreparePlan(plan), RefusPlan::Aucun);
  Efface();
  TraceChampDirections(plan, 10, 11);
  const long double mx = bgi::MaxX(), my = bgi::MaxY();
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j) {
      const int px = static_cast<int>(std::lround((i + 0.5L) * mx / 10));
      const int py = static_cast<int>(std::lround((j + 0.5L) * my / 10));
      // vorn2 has no arrow where u = 0 (none of the centres).
      EXPECT_EQ(bgi::LisPixel(px, py), 11) << i << ", " << j;
      EXPECT_EQ(bgi::LisPixel(px - 8, py), 11) << i << ", " << j;
      EXPECT_EQ(bgi::LisPixel(px + 8, py), 11) << i << ", " << j;
      EXPECT_NE(bgi::LisPixel(px, py - 3), 11) << i << ", " << j;
      EXPECT_NE(bgi::LisPixel(px, py + 3), 11) << i << ", " << j;
    }
  }
}

TEST_F(PhasePlaneScreen, EquilibriumFromTheCursor) {
  OptionsHote.etendu = true;
  systeme("y", "-sin(x)-0.5*y");
  const Probleme avant = LeProbleme;
  // The keyboard cursor starts at (1, 1): Newton goes to (0, 0).
  lance({"type p", "type e", "key Esc", "key Esc", "key Esc", "key Esc"});
  EXPECT_TRUE(contient("Point d'équilibre"));
  EXPECT_TRUE(contient("Nature: foyer stable"));
  EXPECT_TRUE(contient("  -0.25 + 0.96825 i"));
  EXPECT_TRUE(contient("  -0.25 - 0.96825 i"));
  EXPECT_TRUE(contient(vorn2 ? "x= 0  u= 0" : "x= 0  y= 0"));
  EXPECT_EQ(LeProbleme.ConditionsInitiales, avant.ConditionsInitiales);
}

TEST_F(PhasePlaneScreen, FailuresInABoxScreenUnchanged) {
  OptionsHote.etendu = true;
  for (const char* g : {"y^2+1", "ln(x-5)"}) {
    SCOPED_TRACE(g);
    textes.clear();
    systeme("y^2+1", g);
    lance({"type p", "type e", "key Esc", "key Esc", "key Esc", "key Esc"});
    EXPECT_TRUE(contient("Helas..."));
    EXPECT_EQ(compte("Point d'équilibre"), 0);
    EXPECT_EQ(ecran(), dessin);
  }
  // A system read by t: said on opening, t held at its initial value.
  textes.clear();
  systeme("y", "-x+sin(t)");
  lance({"type p", "key Esc", "key Esc", "key Esc"});
  EXPECT_TRUE(contient("Système non autonome"));
  EXPECT_TRUE(contient("t est tenu à sa valeur initiale"));
  EXPECT_EQ(ecran(), dessin);
  // A plane that is not two state letters.
  textes.clear();
  grandeurs("x", {"x+1"});
  lance({"type p", "key Esc", "key Esc"});
  EXPECT_TRUE(contient("Les grandeurs en X et Y doivent"));
  EXPECT_EQ(ecran(), dessin);
}

// The trajectory through the cursor is the run's trajectory from that point
// (Gill's method: the same steps; the predictor-corrector: within its error),
// and integrated back it returns to its start.
Vecteur fin_du_lot{};

TEST_F(PhasePlaneScreen, TrajectoryMatchesTheBatchRunAndComesBack) {
  systeme("y", "-sin(x)-0.2*y");
  Probleme& p = LeProbleme;
  // The run takes set 1 of each network as the current values.
  p.Pas = p.ReseauPas[1] = 0.01L;
  p.TempsFinal = 5;
  const int x = vorn2 ? 4 : 1, y = vorn2 ? 1 : 2;
  p.ConditionsInitiales[x] = p.ReseauConditions[x][1] = 1.2L;
  p.ConditionsInitiales[y] = p.ReseauConditions[y][1] = -0.3L;
  PlanPhase plan;
  ASSERT_EQ(PreparePlan(plan), RefusPlan::Aucun);
  for (const Integer16 methode : {MethodeRungeKutta, MethodePredicteurCorrecteur}) {
    p.Methode = methode;
    ASSERT_TRUE(LanceCalculSansMain(-1, [](int, int, int, int) { fin_du_lot = Etat; }, false));
    int pas = 0;
    const Vecteur fin = Trajectoire(p.ConditionsInitiales, 1, 100000, [&](const Vecteur&) { return ++pas > 0; });
    const double tolerance = methode == MethodeRungeKutta ? 1e-15 : 1e-7;
    for (int c = 0; c < NbComposantes; ++c) {
      EXPECT_NEAR(static_cast<double>(fin[c]), static_cast<double>(fin_du_lot[c]), tolerance) << methode << ", " << c;
    }
    // The first step beyond the end time is the last, as in the run.
    EXPECT_GT(fin[0], 5);
    EXPECT_LE(fin[0], 5.01L);
    // Back from the end as many steps: the start within the method's error.
    p.TempsFinal = 10;
    const Vecteur retour = Trajectoire(fin, -1, pas, [](const Vecteur&) { return true; });
    p.TempsFinal = 5;
    EXPECT_NEAR(static_cast<double>(retour[0]), 0, 1e-12);
    EXPECT_NEAR(static_cast<double>(retour[x]), 1.2, 1e-8);
    EXPECT_NEAR(static_cast<double>(retour[y]), -0.3, 1e-8);
  }
}

// The trajectory through the cursor (the keyboard cursor starts at (1, 1)):
// "Garder ces conditions" makes it the initial conditions (set 1 of the
// network too), "Oublier" leaves the problem as it was; both leave it drawn.
TEST_F(PhasePlaneScreen, TrajectoryKeptOrForgotten) {
  OptionsHote.etendu = true;
  systeme("y", "-sin(x)");
  const int x = vorn2 ? 4 : 1, y = vorn2 ? 1 : 2;
  const Probleme avant = LeProbleme;
  lance({"type p", "type t", "key Esc", "type o", "key Esc", "key Esc"});
  EXPECT_TRUE(menu_en(100, 100, "Trajectoire:", {"Garder ces conditions", "Oublier"}));
  EXPECT_EQ(LeProbleme.ConditionsInitiales, avant.ConditionsInitiales);
  EXPECT_NE(ecran(), dessin);
  lance({"type p", "type t", "key Esc", "type g", "key Esc", "key Esc"});
  EXPECT_NEAR(static_cast<double>(LeProbleme.ConditionsInitiales[x]), 1, 1e-15);
  EXPECT_NEAR(static_cast<double>(LeProbleme.ConditionsInitiales[y]), 1, 1e-15);
  EXPECT_EQ(LeProbleme.ReseauConditions[x][1], LeProbleme.ConditionsInitiales[x]);
  EXPECT_EQ(LeProbleme.ReseauConditions[y][1], LeProbleme.ConditionsInitiales[y]);
}

// + and - change the parameter by its step and redraw; Esc keeps the value.
TEST_F(PhasePlaneScreen, ParameterStepByStep) {
  OptionsHote.etendu = true;
  systeme("y", "-m*sin(x)");
  LeProbleme.Parametres[1] = LeProbleme.ReseauParametres[1][1] = 1;
  lance({"type p", "type p", "type m", "key Esc", "type 0.5", "key Enter", "type +", "type +", "type x", "type -",
         "key Esc", "key Esc", "key Esc"});
  EXPECT_TRUE(contient("m = 1"));
  EXPECT_TRUE(contient("m = 2"));
  EXPECT_TRUE(contient("m = 1.5"));
  EXPECT_EQ(LeProbleme.Parametres[1], 1.5L);
  EXPECT_EQ(LeProbleme.ReseauParametres[1][1], 1.5L);
}

// The field through the menus: a grid of 10 in light grey, under the curve
// already drawn (its pixels keep their colour).
TEST_F(PhasePlaneScreen, FieldThroughTheMenusUnderTheCurves) {
  OptionsHote.etendu = true;
  systeme("y", "-x");
  lance({"type p", "type c", "type 1", "type 7", "key Esc", "key Esc"});
  const std::vector<std::uint8_t> apres = ecran();
  ASSERT_EQ(apres.size(), dessin.size());
  int fleches = 0;
  for (std::size_t i = 0; i < apres.size(); ++i) {
    if (dessin[i] != 0) {
      EXPECT_EQ(apres[i], dessin[i]) << i;
    }
    fleches += apres[i] == 7 && dessin[i] == 0;
  }
  EXPECT_GT(fleches, 100);
}

}  // namespace
}  // namespace vorn
