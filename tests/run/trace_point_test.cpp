// The plotted quantities of TracePoint: the values, and ValeursVariables
// after them, are those that EvalueGrandeur gives for X then each Y, whether
// the quantities are single letters, formulas, or use another list.
#include "run/trace_point.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "simulation/grandeurs.h"
#include "run/course_essai.h"

namespace vorn {
namespace {

class TracePointGrandeurs : public essais::AvecEcran {};

bool memes(const Extended& a, const Extended& b) { return std::memcmp(&a, &b, 10) == 0; }

TEST_F(TracePointGrandeurs, AsEvalueGrandeurForEachQuantity) {
  struct Cas {
    const char* nom;
    void (*pose)();
    const char* autre_liste;  // Y2 defined over this list instead, or null
  };
  const Cas cas[] = {
      {"lettres", [] { grandeurs("x", {"y"}); }, nullptr},
      {"melange", [] { grandeurs("t", {"x", "y*2", "z", "m"}); }, nullptr},
      {"formules", [] { grandeurs("x+y", {"sin(z)", "y"}); }, nullptr},
      {"autre liste", [] { grandeurs("y", {"x", "x"}); }, Ordre == 2 ? "qpnmtwvuzyx" : "pnmtzyx"},
  };
  std::mt19937_64 g(3);
  std::uniform_real_distribution<double> u(-5, 5);
  for (const Cas& c : cas) {
    LeProbleme.Xmin = LeProbleme.Ymin = -10;
    LeProbleme.Xmax = LeProbleme.Ymax = 10;
    c.pose();
    if (c.autre_liste != nullptr) {
      PoseArretSurErreur(false);
      Definis_Fonction(c.autre_liste, "x", LeProbleme.FormuleOrdonnee[2]);
      ASSERT_EQ(LisErreur(), 0);
    }
    Fenetre(-10, 10, -10, 10);
    for (int k = 1; k <= NbParametresProbleme; ++k) LeProbleme.Parametres[k] = u(g);
    for (int n = 0; n < 20; ++n) {
      for (Extended& e : Etat) e = u(g);
      ValeursVariables.fill(7);
      TracePoint();
      const auto apres = ValeursVariables;
      const VariablesCourse course = LaCourse;
      ValeursVariables.fill(7);
      const Extended x = EvalueGrandeur(LeProbleme.FormuleAbscisse, Etat);
      EXPECT_TRUE(memes(course.AbscissePrecedente, x)) << c.nom;
      for (int i = 1; i <= LeProbleme.NbCourbes; ++i) {
        const Extended y = EvalueGrandeur(LeProbleme.FormuleOrdonnee[i], Etat);
        EXPECT_TRUE(memes(course.OrdonneePrecedente[i], y)) << c.nom << " courbe " << i;
      }
      for (std::size_t l = 0; l < apres.size(); ++l) EXPECT_TRUE(memes(apres[l], ValeursVariables[l])) << l;
      EXPECT_EQ(LisErreur(), 0);
    }
  }
}

// The off-screen and beyond-reason flags of a point on, just beyond and far
// beyond its window and the limit of reason, signed zeros against zero bounds,
// infinities, a NaN and a pattern the x87 unit refuses: as the arithmetic
// compares them.
TEST_F(TracePointGrandeurs, FlagsAsTheArithmeticAtTheBounds) {
  using limites = std::numeric_limits<Extended>;
  const Extended inf = limites::infinity();
  Extended non_normalise = 0;
  const std::uint64_t mantisse = 0x4000000000000000ULL;
  const std::uint16_t exposant = 0x3FFF;
  std::memcpy(&non_normalise, &mantisse, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&non_normalise) + 8, &exposant, 2);
  const Extended valeurs[] = {10,     std::nextafter(10.0L, inf), -10,    std::nextafter(-10.0L, -inf),
                              0,      -0.0L,                      inf,    -inf,
                              1E99L,  std::nextafter(1E99L, inf), -1E99L, std::nextafter(-1E99L, -inf),
                              1E300L, limites::denorm_min(),      limites::quiet_NaN(), non_normalise,
                              // just inside, where the doubles cannot tell and the keys must
                              std::nextafter(10.0L, 0.0L), std::nextafter(-10.0L, 0.0L), std::nextafter(5.0L, 0.0L),
                              std::nextafter(1E99L, 0.0L), 10 - 1E-14L, -10 + 1E-14L, 5 - 1E-13L, 4.999L};
  struct Bornes {
    Extended bas, haut;
  };
  const Bornes bornes[] = {{-10, 10}, {0, 5}, {-5, -0.0L}, {-1E99L, 1E99L}};
  grandeurs("x", {"y"});
  Fenetre(-10, 10, -10, 10);
  for (const Bornes& b : bornes) {
    for (const bool sur_x : {true, false}) {
      LeProbleme.Xmin = sur_x ? b.bas : -inf;
      LeProbleme.Xmax = sur_x ? b.haut : inf;
      LeProbleme.Ymin = sur_x ? -inf : b.bas;
      LeProbleme.Ymax = sur_x ? inf : b.haut;
      for (const Extended v : valeurs) {
        for (Extended& e : Etat) e = v;
        LaCourse.HorsEcran = LaCourse.TropHorsEcran = false;
        TracePoint();
        EXPECT_EQ(LisErreur(), 0);
        const bool hors = v > b.haut || v < b.bas;
        const bool trop = !(v <= 1E99L && v >= -1E99L);
        EXPECT_EQ(LaCourse.HorsEcran, hors) << static_cast<double>(v) << " in " << static_cast<double>(b.bas) << ".."
                                            << static_cast<double>(b.haut) << (sur_x ? " x" : " y");
        EXPECT_EQ(LaCourse.TropHorsEcran, trop) << static_cast<double>(v);
      }
    }
  }
}

}  // namespace
}  // namespace vorn
