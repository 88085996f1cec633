// The functions with a domain in the step made by machine code: each at and
// around the edges of its domain, one step after another, against the
// portable step, in both regimes: the same state bytes, the same pending
// code and trail, the same report lines and the same end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "errors/arithmetique_directe.h"
#include "formula/code_natif.h"
#include "problem/depart.h"
#include "simulation/integrateurs.h"
#include "support/capture_erreurs.h"

namespace vorn {
namespace {

constexpr bool vorn2 = Ordre == 2;
constexpr int X = vorn2 ? 4 : 1;  // x; y and z follow
constexpr Extended inf = std::numeric_limits<Extended>::infinity();
constexpr Extended nan_ = std::numeric_limits<Extended>::quiet_NaN();

Extended dessus(Extended x) { return reels::nextafter(x, inf); }
Extended dessous(Extended x) { return reels::nextafter(x, -inf); }

struct CasFonction {
  const char* fonction;
  std::vector<Extended> arguments;
};

const std::vector<CasFonction>& cas() {
  constexpr Extended demi_pi = 1.5707963267948966192L;
  static const std::vector<CasFonction> c = {
      {"ach", {1, dessus(1), dessous(1), 0.5L, 2, 1E30L, -1, 1E99L, nan_, inf}},
      {"acos", {1, dessous(1), dessus(1), -1, dessus(-1), dessous(-1), 0.7L, dessous(0.7L), -0.7L, 0, -1.5L, nan_,
                -inf}},
      {"asin", {1, dessous(1), dessus(1), -1, dessus(-1), dessous(-1), 0.7L, dessus(0.7L), -0.7L, 0, 2, nan_}},
      {"ath", {1, dessous(1), dessus(1), -1, dessus(-1), dessous(-1), 0, 0.5L, 2, -3, 1E99L, nan_}},
      {"ch", {0, 230, 230.25L, dessus(230.25L), dessous(LnBorneMaxi), LnBorneMaxi, -LnBorneMaxi,
              dessus(-LnBorneMaxi), 231, -231, 1000, -1E30L, nan_}},
      {"sh", {0, -230, 230.25L, dessus(230.25L), dessous(LnBorneMaxi), LnBorneMaxi, -LnBorneMaxi, 231, -231,
              -1000, nan_, -inf}},
      {"tg", {0, 1.5L, dessus(1.5L), demi_pi, dessous(demi_pi), -demi_pi, 3 * demi_pi, 1E30L, nan_, inf}},
      {"th", {0, -0.0L, 1, -1, 1000, -1000, 1E30L, nan_, inf, -inf}},
  };
  return c;
}

struct Releve {
  Vecteur etat{};
  Integer16 attente = 0;
  unsigned profondeur = 0;
  std::string routine;
  std::optional<int> fin;
  std::vector<std::string> lignes;
};

bool memes(const Releve& a, const Releve& b) {
  for (int k = 0; k < NbComposantes; ++k) {
    if (std::memcmp(&a.etat[k], &b.etat[k], 10) != 0) return false;
  }
  return a.attente == b.attente && a.profondeur == b.profondeur && a.routine == b.routine && a.fin == b.fin &&
         a.lignes == b.lignes;
}

// Steps of x' = f(y) + z (x'' in vorn2) with y held at the argument: from
// the start, each step's record, and the steps made by machine code.
std::vector<Releve> parcours(const std::string& f, Extended argument, Integer16 methode, bool fatal, bool natif,
                             std::uint64_t& natifs) {
  essais::demarre_probleme();
  test::InstalleCapture();
  PasNatifPermis = natif;
  essais::pose_equation(1, f + "(y)+z");
  essais::pose_equation(2, "0");
  essais::pose_equation(3, "0.5");
  LeProbleme.Methode = methode;
  LeProbleme.NbIterations = 2;
  LeProbleme.Pas = 0.01L;
  Vecteur depart{};
  depart[X + 1] = argument;
  LeProbleme.ConditionsInitiales = depart;
  InitTrajectoire();
  PoseArretSurErreur(fatal);
  std::vector<Releve> releves;
  for (int n = 0; n < 4; ++n) {
    test::Capture.Lignes.clear();
    Releve r;
    r.fin = test::Sortie([] { UnPas(); });
    r.etat = Etat;
    r.attente = Erreurs.ErreurEnAttente;
    r.profondeur = Erreurs.Profondeur;
    r.routine = Erreurs.RoutineCourante;
    r.lignes = test::Capture.Lignes;
    releves.push_back(r);
    if (r.fin) break;
  }
  natifs = LesIntegrateurs.NbPasNatifs;
  PasNatifPermis = true;
  InitErreurs();
  return releves;
}

TEST(FonctionsNatives, EdgesOfTheDomainsLikeThePortableStep) {
  for (const CasFonction& c : cas()) {
    for (const Extended a : c.arguments) {
      for (const Integer16 methode : {MethodeRungeKutta, MethodePredicteurCorrecteur}) {
        for (const bool fatal : {true, false}) {
          const std::string ou = std::string(c.fonction) + "(" + std::to_string(static_cast<double>(a)) + "), " +
                                 (methode == MethodeRungeKutta ? "Gill" : "predicteur-correcteur") +
                                 (fatal ? ", fatal" : ", enregistrement");
          std::uint64_t natifs_portable = 0;
          std::uint64_t natifs = 0;
          const std::vector<Releve> portable = parcours(c.fonction, a, methode, fatal, false, natifs_portable);
          const std::vector<Releve> natif = parcours(c.fonction, a, methode, fatal, true, natifs);
          ASSERT_EQ(portable.size(), natif.size()) << ou;
          for (std::size_t n = 0; n < portable.size(); ++n) {
            EXPECT_TRUE(memes(portable[n], natif[n])) << ou << ", pas " << n;
          }
          EXPECT_EQ(natifs_portable, 0u) << ou;
          // Where nothing is reported and the argument and the state stay
          // ordinary numbers, every Gill step is machine code.
          const Releve& fin = portable.back();
          bool ordinaire = fin.lignes.empty() && !fin.fin && fin.attente == 0 && reels::fabs(a) <= 1E30L;
          for (int k = 0; k < NbComposantes; ++k) ordinaire = ordinaire && reels::fabs(fin.etat[k]) <= 1E30L;
          if (natif::CodeNatifDisponible() && ordinaire) {
            const std::uint64_t attendus = methode == MethodeRungeKutta ? portable.size() : portable.size() + 2;
            EXPECT_EQ(natifs, attendus) << ou;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace vorn
