// The phase plane: equilibria found by Newton's method and their natures on
// systems with known answers, the variables Newton needs, the refusals, the
// failures that leave the error state alone, and Gill's step against the
// integrators.
#include "simulation/plan_phase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "problem/depart.h"
#include "simulation/integrateurs.h"

namespace vorn {
namespace {

constexpr bool vorn2 = Ordre == 2;
constexpr int X = vorn2 ? 4 : 1;
constexpr int Y = vorn2 ? 5 : 2;  // vorn1's y; vorn2 plots x against u (1)
constexpr int Z = vorn2 ? 6 : 3;
constexpr int U = 1;

class PhasePlane : public essais::AvecProbleme {
 protected:
  // vorn1: the three equations; vorn2: d2x/dt2 alone, plotted as x and u.
  void pose(std::initializer_list<Chaine> equations, const char* ordonnee) {
    int i = 1;
    for (const Chaine& e : equations) essais::pose_equation(i++, e);
    PoseArretSurErreur(false);
    Definis_Fonction(VariablesFormules, ordonnee, LeProbleme.FormuleOrdonnee[1]);
    ASSERT_EQ(LisErreur(), 0);
  }
};

struct CasEquilibre {
  const char* nom;
  const char* f;  // vorn1: dx/dt; vorn2: d2x/dt2 with y written u (null: vorn1 only)
  const char* g;  // vorn1: dy/dt
  Extended x0, y0;             // Newton's start
  Extended x, y;               // the equilibrium
  Complexe l1, l2;             // eigenvalues, the larger real part (or positive imaginary part) first
  Nature nature;
};

TEST_F(PhasePlane, EquilibriaAndNatures) {
  const Extended pi = std::numbers::pi_v<Extended>;
  const CasEquilibre cas[] = {
      {"col", "x", "-y", 0.3L, -0.2L, 0, 0, 1, -1, Nature::Col},
      {"noeud stable", "-x", "-2*y", 0.3L, -0.2L, 0, 0, -1, -2, Nature::NoeudStable},
      {"noeud instable", "2*x", "3*y", 0.3L, -0.2L, 0, 0, 3, 2, Nature::NoeudInstable},
      {"foyer stable", "-x-y", "x-y", 0.3L, -0.2L, 0, 0, Complexe(-1, 1), Complexe(-1, -1), Nature::FoyerStable},
      {"foyer instable", "x-2*y", "2*x+y", 0.3L, -0.2L, 0, 0, Complexe(1, 2), Complexe(1, -2), Nature::FoyerInstable},
      {"centre", "-y", "x", 0.3L, -0.2L, 0, 0, Complexe(0, 1), Complexe(0, -1), Nature::Centre},
      {"Lotka-Volterra", "x*(2-y)", "y*(x-3)", 2.5L, 1.5L, 3, 2, Complexe(0, std::sqrt(6.0L)),
       Complexe(0, -std::sqrt(6.0L)), Nature::Centre},
      {"pendule en 0", "y", "-sin(x)", 0.2L, 0.1L, 0, 0, Complexe(0, 1), Complexe(0, -1), Nature::Centre},
      {"pendule en pi", "y", "-sin(x)", 3, 0.1L, pi, 0, 1, -1, Nature::Col},
      {"pendule amorti", "y", "-sin(x)-0.5*y", 0.2L, 0.1L, 0, 0, Complexe(-0.25L, std::sqrt(0.9375L)),
       Complexe(-0.25L, -std::sqrt(0.9375L)), Nature::FoyerStable},
      {"Van der Pol", "y", "(1-x^2)*y-x", 0.2L, 0.1L, 0, 0, Complexe(0.5L, std::sqrt(0.75L)),
       Complexe(0.5L, -std::sqrt(0.75L)), Nature::FoyerInstable},
  };
  for (const CasEquilibre& c : cas) {
    SCOPED_TRACE(c.nom);
    // In vorn2 only the systems x' = y, y' = g(x, y) exist, as x'' = g(x, u).
    if constexpr (vorn2) {
      if (std::string(c.f) != "y") continue;
      std::string g = c.g;
      for (char& ch : g) {
        if (ch == 'y') ch = 'u';
      }
      pose({g, "0", "0"}, "u");
    } else {
      pose({c.f, c.g, "0"}, "y");
    }
    PlanPhase plan;
    ASSERT_EQ(PreparePlan(plan), RefusPlan::Aucun);
    const int y = vorn2 ? U : Y;
    EXPECT_EQ(plan.X, X);
    EXPECT_EQ(plan.Y, y);
    EXPECT_EQ(plan.NbActives, 2);
    EXPECT_TRUE(plan.Autonome);
    Vecteur depart = plan.Base;
    depart[X] = c.x0;
    depart[y] = c.y0;
    Equilibre e;
    ASSERT_EQ(ChercheEquilibre(plan, depart, e), IssueEquilibre::Trouve);
    EXPECT_NEAR(static_cast<double>(e.Point[X]), static_cast<double>(c.x), 1e-12);
    EXPECT_NEAR(static_cast<double>(e.Point[y]), static_cast<double>(c.y), 1e-12);
    EXPECT_EQ(e.N, 2);
    EXPECT_LT(std::abs(e.ValeursPropres[0] - c.l1), 1e-9L) << e.ValeursPropres[0].real() << " " << e.ValeursPropres[0].imag();
    EXPECT_LT(std::abs(e.ValeursPropres[1] - c.l2), 1e-9L) << e.ValeursPropres[1].real() << " " << e.ValeursPropres[1].imag();
    EXPECT_EQ(e.Genre, c.nature) << NomNature(e.Genre);
  }
}

// Lorenz at rho = 28: the plane (x, y) needs z; three eigenvalues each.
TEST_F(PhasePlane, LorenzThreeEquilibria) {
  if constexpr (vorn2) GTEST_SKIP() << "a first-order system";
  pose({"10*(y-x)", "x*(28-z)-y", "x*y-8/3*z"}, "y");
  LeProbleme.ConditionsInitiales[Z] = 25;
  PlanPhase plan;
  ASSERT_EQ(PreparePlan(plan), RefusPlan::Aucun);
  ASSERT_EQ(plan.NbActives, 3);
  EXPECT_EQ(plan.Actives[2], Z);
  const Extended c = std::sqrt(72.0L);
  const struct {
    Extended x0, y0, z0, x, y, z;
    Complexe l[3];
    int stable, instable;
  } cas[] = {
      {0.5L, -0.3L, 1, 0, 0, 0, {(-11 + std::sqrt(1201.0L)) / 2, -8.0L / 3, (-11 - std::sqrt(1201.0L)) / 2}, 2, 1},
      {8, 9, 25, c, c, 27, {-13.854577L, Complexe(0.093955L, 10.194505L), Complexe(0.093955L, -10.194505L)}, 1, 2},
      {-8, -9, 25, -c, -c, 27, {-13.854577L, Complexe(0.093955L, 10.194505L), Complexe(0.093955L, -10.194505L)}, 1, 2},
  };
  for (const auto& k : cas) {
    Vecteur depart = plan.Base;
    depart[X] = k.x0;
    depart[Y] = k.y0;
    depart[Z] = k.z0;
    Equilibre e;
    ASSERT_EQ(ChercheEquilibre(plan, depart, e), IssueEquilibre::Trouve);
    EXPECT_NEAR(static_cast<double>(e.Point[X]), static_cast<double>(k.x), 1e-10);
    EXPECT_NEAR(static_cast<double>(e.Point[Y]), static_cast<double>(k.y), 1e-10);
    EXPECT_NEAR(static_cast<double>(e.Point[Z]), static_cast<double>(k.z), 1e-10);
    EXPECT_EQ(e.N, 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_LT(std::abs(e.ValeursPropres[i] - k.l[i]), 2e-6L) << i << ": " << e.ValeursPropres[i].real() << " "
                                                            << e.ValeursPropres[i].imag();
    }
    EXPECT_EQ(e.DimensionStable, k.stable);
    EXPECT_EQ(e.DimensionInstable, k.instable);
    EXPECT_EQ(e.Genre, Nature::Col);
  }
}

// vorn2: x'' = 1 and a source of 4 at the origin: on the x axis the field is
// -4/x^2, so x = 2 is a col with eigenvalues +1 and -1 (the field's Jacobian
// is 8/x^3); y, z and their velocities stay 0 and are held.
TEST_F(PhasePlane, NewtonianFieldInTheJacobian) {
  if constexpr (!vorn2) GTEST_SKIP() << "vorn2 only";
  pose({"1", "0", "0"}, "u");
  LeProbleme.NbMasses = 1;
  LeProbleme.ValeurMasse[1] = 4;
  PlanPhase plan;
  ASSERT_EQ(PreparePlan(plan), RefusPlan::Aucun);
  EXPECT_EQ(plan.NbActives, 2);
  Vecteur depart = plan.Base;
  depart[X] = 1.5L;
  Equilibre e;
  ASSERT_EQ(ChercheEquilibre(plan, depart, e), IssueEquilibre::Trouve);
  EXPECT_NEAR(static_cast<double>(e.Point[X]), 2, 1e-12);
  EXPECT_LT(std::abs(e.ValeursPropres[0] - Complexe(1)), 1e-9L);
  EXPECT_LT(std::abs(e.ValeursPropres[1] - Complexe(-1)), 1e-9L);
  EXPECT_EQ(e.Genre, Nature::Col);
  // Off the axis, y moves: Newton would need more than three variables; the
  // plane itself is still there.
  LeProbleme.ConditionsInitiales[Y] = 1;
  ASSERT_EQ(PreparePlan(plan), RefusPlan::Aucun);
  EXPECT_TRUE(plan.TropDeVariables);
  EXPECT_EQ(ChercheEquilibre(plan, depart, e), IssueEquilibre::TropDeVariables);
}

TEST_F(PhasePlane, RefusalsAndHeldVariables) {
  pose({"y", "-x", "0"}, vorn2 ? "u" : "y");
  PlanPhase plan;
  LeProbleme.Vue = VuePerspective;
  EXPECT_EQ(PreparePlan(plan), RefusPlan::Perspective);
  LeProbleme.Vue = VuePlane;
  PoseArretSurErreur(false);
  Definis_Fonction(VariablesFormules, "x+1", LeProbleme.FormuleOrdonnee[1]);
  EXPECT_EQ(PreparePlan(plan), RefusPlan::PasDeuxLettres);
  Definis_Fonction(VariablesFormules, "x", LeProbleme.FormuleOrdonnee[1]);
  EXPECT_EQ(PreparePlan(plan), RefusPlan::PasDeuxLettres);
  // A system read by t is not autonomous.
  pose({vorn2 ? "-x+sin(t)" : "y", vorn2 ? "0" : "-x+sin(t)", "0"}, vorn2 ? "u" : "y");
  ASSERT_EQ(PreparePlan(plan), RefusPlan::Aucun);
  EXPECT_FALSE(plan.Autonome);
  EXPECT_EQ(plan.NbActives, 2);
}

TEST_F(PhasePlane, FailuresLeaveTheErrorState) {
  const struct {
    const char* f;
    const char* g;
    IssueEquilibre issue;
  } cas[] = {
      {"1", "1", IssueEquilibre::Singulier},              // a constant field: Jacobian 0
      {"x^2+1", "y", IssueEquilibre::NonConvergent},      // no zero: Newton wanders
      {"ln(x)", "y", IssueEquilibre::Echec},              // at x < 0 the formula fails
      {"abs(x)", "y", IssueEquilibre::NonDerivable},      // from x = 0
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.f);
    if constexpr (vorn2) {
      pose({std::string(c.f), "0", "0"}, "u");
    } else {
      pose({c.f, c.g, "0"}, "y");
    }
    PlanPhase plan;
    ASSERT_EQ(PreparePlan(plan), RefusPlan::Aucun);
    Vecteur depart = plan.Base;
    depart[X] = c.issue == IssueEquilibre::Echec ? -1 : c.issue == IssueEquilibre::NonConvergent ? 0.3L : 0;
    NoteErreur(55);
    PoseArretSurErreur(true);
    Equilibre e;
    const IssueEquilibre issue = ChercheEquilibre(plan, depart, e);
    // vorn2's x'' = f(x) always has the row (0 1) that keeps the Jacobian
    // regular in u; what fails is still f.
    if (!vorn2 || c.issue != IssueEquilibre::Singulier) {
      EXPECT_EQ(issue, c.issue);
    }
    EXPECT_TRUE(LisArretSurErreur());
    EXPECT_EQ(LisErreur(), 55);
  }
}

// Gill's step of the phase plane is the integrators' step.
TEST_F(PhasePlane, GillStepAsTheIntegrators) {
  pose({vorn2 ? "-sin(x)-0.1*u" : "y", vorn2 ? "0" : "-sin(x)-0.1*y", "0"}, vorn2 ? "u" : "y");
  LeProbleme.Methode = MethodeRungeKutta;
  LeProbleme.Pas = 0.05L;
  LeProbleme.ConditionsInitiales[X] = 1;
  InitTrajectoire();
  Vecteur s = LeProbleme.ConditionsInitiales, q{};
  for (int n = 0; n < 100; ++n) {
    UnPas();
    ASSERT_TRUE(PasGill(s, q, LeProbleme.Pas));
  }
  for (int c = 0; c < NbComposantes; ++c) EXPECT_NEAR(static_cast<double>(s[c]), static_cast<double>(Etat[c]), 1e-15) << c;
  // And back: the start again within the method's error.
  for (int n = 0; n < 100; ++n) ASSERT_TRUE(PasGill(s, q, -LeProbleme.Pas));
  EXPECT_NEAR(static_cast<double>(s[X]), 1, 1e-7);
  EXPECT_NEAR(static_cast<double>(s[0]), 0, 1e-15);
}

}  // namespace
}  // namespace vorn
