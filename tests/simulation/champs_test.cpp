// The field of the point sources, and its part in the right-hand side.
#include "simulation/champs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "problem/depart.h"
#include "simulation/integrateurs.h"

namespace vorn {
namespace {

class Champs : public essais::AvecProbleme {
 protected:
  void source(Extended valeur, Extended x, Extended y, Extended z) {
    const int i = ++LeProbleme.NbMasses;
    LeProbleme.ValeurMasse[i] = valeur;
    LeProbleme.AbscisseMasse[i] = x;
    LeProbleme.OrdonneeMasse[i] = y;
    LeProbleme.CoteMasse[i] = z;
  }
};

TEST_F(Champs, NoSourceZeroField) {
  EXPECT_EQ(ChampX(2, 3, 4), 0);
  EXPECT_EQ(ChampY(2, 3, 4), 0);
  EXPECT_EQ(ChampZ(2, 3, 4), 0);
}

TEST_F(Champs, SourceExamples) {
  if constexpr (Ordre == 1) GTEST_SKIP() << "vorn1 has no Newtonian sources";
  struct Cas {
    Extended x, y, z;
    Extended attendu_x, attendu_y, attendu_z;
  };
  source(1, 0, 0, 0);
  const Cas une_source[] = {
      {2, 0, 0, -0.25L, 0, 0},
      {0, -2, 0, 0, 0.25L, 0},
      {0, 0, 0, 0, 0, 0},  // on the source itself
      {1, 1, 0, -1 / (2 * std::sqrt(2.0L)), -1 / (2 * std::sqrt(2.0L)), 0},
  };
  for (const Cas& c : une_source) {
    EXPECT_NEAR(static_cast<double>(ChampX(c.x, c.y, c.z)), static_cast<double>(c.attendu_x), 1e-18);
    EXPECT_NEAR(static_cast<double>(ChampY(c.x, c.y, c.z)), static_cast<double>(c.attendu_y), 1e-18);
    EXPECT_NEAR(static_cast<double>(ChampZ(c.x, c.y, c.z)), static_cast<double>(c.attendu_z), 1e-18);
  }
  // A repelling charge on the far side doubles the pull toward the origin.
  source(-1, 4, 0, 0);
  EXPECT_EQ(ChampX(2, 0, 0), -0.5L);
  EXPECT_EQ(DistanceCube[1], 8);
  EXPECT_EQ(DistanceCube[2], 8);
  // On the second source: only the first one acts.
  EXPECT_EQ(ChampX(4, 0, 0), -1 / 16.0L);
}

TEST_F(Champs, AddedToTheEquations) {
  if constexpr (Ordre == 1) GTEST_SKIP() << "vorn1 has no Newtonian sources";
  essais::pose_equation(1, "1");
  essais::pose_equation(3, "m");
  LeProbleme.Parametres[1] = 0.5L;
  source(2, 0, 0, 3);
  Vecteur s{};  // t, u, v, w, x, y, z
  s[1] = 7;
  s[6] = 1;  // z = 1: the source is 2 above
  Colonnes cible{};
  SecondMembre(s, cible, 1);
  EXPECT_EQ(cible[1][1], 1);
  EXPECT_EQ(cible[2][1], 0);
  EXPECT_EQ(cible[3][1], 0.5L + 0.5L);  // m plus 2 / 2^2 toward the source
  EXPECT_EQ(cible[4][1], 7);            // dx/dt = u
}

}  // namespace
}  // namespace vorn
