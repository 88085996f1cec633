// The descriptor table of the functions: every row complete, and the fast
// forms of every guarded function agree with its routine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "errors/erreurs.h"
#include "formula/fonctions.h"
#include "support/capture_erreurs.h"

namespace vorn {
namespace {

TEST(Fonctions, EveryRowHasItsRoutinesAndIntervalRule) {
  for (int k = 1; k <= NombreFonctions; ++k) {
    const DescripteurFonction& f = Fonctions[static_cast<std::size_t>(k)];
    SCOPED_TRACE(std::string(f.Nom));
    EXPECT_NE(f.Bornes, nullptr);
    EXPECT_NE(f.Routine, nullptr);
    EXPECT_NE(f.Directe, nullptr);
    if (f.Garde == GardeFonction::Domaine) {
      EXPECT_TRUE(f.Rapide);
      EXPECT_NE(f.Sure, nullptr);
      EXPECT_NE(f.Essai, nullptr);
    }
    EXPECT_NE(f.Natif, TraductionNative::Aucune);
  }
}

bool memes_octets(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

// The arguments tried: the domain edges of every function and their
// neighbours, the bounds, the specials, and a sweep of magnitudes.
std::vector<Extended> arguments() {
  constexpr Extended inf = std::numeric_limits<Extended>::infinity();
  const Extended bords[] = {0, 1, 0.7L, 1.5L, 1E-100L, 2E-100L, 1E49L, 1E50L, 1E99L, 1E100L,
                            230, 230.25L, LnBorneMaxi, 231, 11356, 1.5707963267948966192L,
                            3.1415926535897932385L, 4.7123889803846898577L, 1E19L, 1E4000L, inf};
  std::vector<Extended> a;
  for (const Extended b : bords) {
    for (const Extended s : {b, -b}) {
      a.push_back(s);
      a.push_back(reels::nextafter(s, inf));
      a.push_back(reels::nextafter(s, -inf));
    }
  }
  a.push_back(std::numeric_limits<Extended>::quiet_NaN());
  for (int e = -120; e <= 120; ++e) {
    for (const Extended m : {1.0L, 1.37L, 2.9L, 7.5L}) {
      a.push_back(m * std::pow(10.0L, static_cast<Extended>(e)));
      a.push_back(-m * std::pow(10.0L, static_cast<Extended>(e)));
    }
  }
  for (int k = -400; k <= 400; ++k) a.push_back(k / 128.0L);
  return a;
}

// Sure implies Essai; Essai gives the routine's value, bytes and all, where
// the routine reports nothing and leaves the trail as it found it, and
// fails wherever the routine reports; Sure's Directe is that value too. For
// the routines that never report, Directe is the routine's value everywhere.
TEST(Fonctions, FastFormsAreTheRoutinesWhereNothingIsReported) {
  test::InstalleCapture();
  const std::vector<Extended> a = arguments();
  for (int k = 1; k <= NombreFonctions; ++k) {
    const DescripteurFonction& f = Fonctions[static_cast<std::size_t>(k)];
    SCOPED_TRACE(std::string(f.Nom));
    for (const Extended x : a) {
      PoseArretSurErreur(false);
      const Extended attendu = f.Routine(x);
      const Integer16 code = LisErreur();
      ASSERT_EQ(Erreurs.Profondeur, 0u);
      ASSERT_EQ(Erreurs.RoutineCourante, NomProgrammePrincipal);
      const std::string ou = std::to_string(static_cast<double>(x));
      if (f.Garde != GardeFonction::Domaine) {
        EXPECT_EQ(code, 0) << ou;
        EXPECT_TRUE(memes_octets(f.Directe(x), attendu)) << ou;
        continue;
      }
      Extended r = 0;
      const bool essai = f.Essai(x, r);
      if (code != 0) {
        EXPECT_FALSE(essai) << ou;
        EXPECT_FALSE(f.Sure(x)) << ou;
        continue;
      }
      if (essai) {
        EXPECT_TRUE(memes_octets(r, attendu)) << ou;
      }
      if (f.Sure(x)) {
        EXPECT_TRUE(essai) << ou;
        EXPECT_TRUE(memes_octets(f.Directe(x), attendu)) << ou;
      }
      // Only a NaN (that Exp takes to 0) may fail an exact test unreported.
      if (!std::isnan(x)) {
        EXPECT_TRUE(essai) << ou;
      }
    }
  }
  InitErreurs();
}

// Where an interval rule says a guard cannot fire, Sure holds at both ends
// and in between.
TEST(Fonctions, ProvenIntervalsPassTheSureTest) {
  const Intervalle essais[] = {{-1, 1},     {0.999L, 1},  {1, 1E30L},  {1, 1},   {-0.999L, 0.999L},
                               {-229, 229}, {-1.5L, 1.5L}, {2E-100L, 1}, {-1E48L, 1E48L}, {0, 230}};
  for (int k = 1; k <= NombreFonctions; ++k) {
    const DescripteurFonction& f = Fonctions[static_cast<std::size_t>(k)];
    if (!f.SansGarde) continue;
    SCOPED_TRACE(std::string(f.Nom));
    for (const Intervalle i : essais) {
      bool sur = false;
      f.Bornes(i, sur);
      if (!sur) continue;
      for (int n = 0; n <= 64; ++n) {
        const Extended x = i.bas + (i.haut - i.bas) * n / 64;
        EXPECT_TRUE(f.Sure(x)) << static_cast<double>(x);
      }
    }
  }
}

// Every value a routine gives over an interval, reported faults' neutral
// values included, lies within its interval rule: near 0 the routines'
// formulas stray from the exact functions far more than a relative margin.
TEST(Fonctions, IntervalRulesHoldTheRoutinesValues) {
  test::InstalleCapture();
  const Intervalle essais[] = {{-1E-30L, 1E-30L}, {1E-30L, 2E-30L}, {-1E-19L, 0},   {0, 1E-10L},
                               {-1, 1},           {0.999L, 1},      {1, 1.001L},    {1, 2},
                               {-0.75L, -0.65L},  {0.65L, 0.75L},   {-3, 3},        {1.4L, 1.6L},
                               {-230, 230},       {200, 240},       {-1E6L, 1E6L},  {1E30L, 1E40L},
                               {-1E40L, -1E30L},  {-1E99L, 1E99L}};
  for (int k = 1; k <= NombreFonctions; ++k) {
    const DescripteurFonction& f = Fonctions[static_cast<std::size_t>(k)];
    SCOPED_TRACE(std::string(f.Nom));
    for (const Intervalle i : essais) {
      bool sur = false;
      const Intervalle r = f.Bornes(i, sur);
      std::vector<Extended> x = {i.bas, i.haut, std::nextafter(i.bas, i.haut), std::nextafter(i.haut, i.bas)};
      for (int n = 1; n < 200; ++n) x.push_back(i.bas + (i.haut - i.bas) * n / 200);
      for (int n = 1; n < 40; ++n) x.push_back(i.bas * (1 - std::pow(0.5L, n)) + i.haut * std::pow(0.5L, n));
      for (const Extended a : x) {
        PoseArretSurErreur(false);
        const Extended v = f.Routine(a);
        LisErreur();
        EXPECT_TRUE(v >= r.bas && v <= r.haut)
            << static_cast<double>(a) << " in [" << static_cast<double>(i.bas) << ", " << static_cast<double>(i.haut)
            << "] gives " << static_cast<double>(v) << " beyond [" << static_cast<double>(r.bas) << ", "
            << static_cast<double>(r.haut) << "]";
      }
    }
  }
  InitErreurs();
}

}  // namespace
}  // namespace vorn
