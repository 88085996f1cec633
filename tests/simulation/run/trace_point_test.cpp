// The plotted quantities of TracePoint: the values, and ValeursVariables
// after them, are those that EvalueGrandeur gives for X then each Y, whether
// the quantities are single letters, formulas, or use another list.
#include "simulation/run/trace_point.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "simulation/grandeurs.h"
#include "simulation/run/course_essai.h"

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

}  // namespace
}  // namespace vorn
