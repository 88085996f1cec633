// EvalueSysteme11 / EvalueSysteme7 against three Evalue11 / Evalue7 calls,
// each followed by the pending-code check: same results, reports, pending
// codes, stops, trail depth and ValeursVariables, in both regimes, with usual
// and other parameter lists, failing formulas and undefined ones.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "errors/erreurs.h"
#include "formula/arbre.h"
#include "formula/formule.h"
#include "support/capture_erreurs.h"

namespace vorn {
namespace {

using test::Capture;

int arrets = 0;  // calls of the error action
void sur_erreur() { ++arrets; }

struct Cas {
  const char* nom;
  std::array<const char*, 3> corps;   // nullptr: formula never defined
  std::array<const char*, 3> params;  // nullptr: the usual list of the size
};

// {x, y, z} values chosen so that some of these fail: 1/(x-1) at x = 1,
// ln(y) at y <= 0, and the overflows.
const Cas cas[] = {
    {"Lorenz", {"10*(y-x)", "x*(28-z)-y", "x*y-8/3*z"}, {}},
    {"Echecs", {"1/(x-1)", "ln(y)", "sqrt(z)"}, {}},
    {"EchecAuMilieu", {"x+y", "z*1E99*1E99", "t-x"}, {}},
    {"ToutesLesLettres", {"x+y+z+t+m+n+p", "m*n-p", "x^2+y^2"}, {}},
    {"AutreListe", {"x-y", "y/z", "z*t"}, {nullptr, "pnmtzyx", nullptr}},
    {"ListeLongue", {"x+q", "y", "q*z"}, {"xyztmnpq", "xyztmnpq", "xyztmnpq"}},
    {"ListeCourte", {"x", "y", "z"}, {nullptr, "xyz", nullptr}},
    {"NonDefinie", {"x", nullptr, "z"}, {}},
};

template <std::size_t N>
struct Variante {
  static constexpr const char* usuelle = N == 11 ? "xyzuvwtmnpq" : "xyztmnp";
  static Extended evalue(const Formule& f, const std::array<Extended, N>& v) {
    if constexpr (N == 11) {
      return Evalue11(f, v);
    } else {
      return Evalue7(f, v);
    }
  }
  static void systeme(std::span<const Formule, 3> f, const std::array<const Extended*, N>& a,
                      const std::array<Extended*, 3>& r) {
    if constexpr (N == 11) {
      EvalueSysteme11(f, a, r, sur_erreur);
    } else {
      EvalueSysteme7(f, a, r, sur_erreur);
    }
  }
};

// Everything a caller can observe after an evaluation.
struct Observe {
  std::array<Extended, 3> resultats{};
  std::array<Extended, 26> variables{};
  std::vector<std::string> lignes;
  std::vector<int> fins;
  Integer16 en_attente = 0;
  unsigned profondeur = 0;
  int arrets = 0;

  bool operator==(const Observe& o) const {
    const auto memes = [](const auto& a, const auto& b) {
      for (std::size_t k = 0; k < a.size(); ++k) {
        if (std::memcmp(&a[k], &b[k], 10) != 0) return false;
      }
      return true;
    };
    return memes(resultats, o.resultats) && memes(variables, o.variables) && lignes == o.lignes &&
           fins == o.fins && en_attente == o.en_attente && profondeur == o.profondeur &&
           arrets == o.arrets;
  }
};

Observe releve(const std::array<Extended, 3>& r) {
  Observe o;
  o.resultats = r;
  o.variables = ValeursVariables;
  o.lignes = Capture.Lignes;
  o.fins = Capture.Fins;
  o.en_attente = Erreurs.ErreurEnAttente;
  o.profondeur = Erreurs.Profondeur;
  o.arrets = arrets;
  return o;
}

// A way of running the three formulas of a case on values, into results.
template <std::size_t N>
using Facon = std::function<void(const std::array<Extended, N>&, std::array<Extended, 3>&)>;

class Systeme : public test::AvecErreursCapturees,
                public ::testing::WithParamInterface<bool> {  // fatal regime?
 protected:
  // Every case, random values and starting states, each way that facons gives
  // for the case's formulas against three V::evalue calls.
  template <std::size_t N, class Facons>
  int compare(Facons facons) {
    using V = Variante<N>;
    const bool fatal = GetParam();
    std::mt19937_64 g(2024);
    std::uniform_int_distribution<int> choix(0, 6);
    const Extended particuliers[] = {1, 0, -1, 0.5L, 1E60L, -3, 2.5E23L};
    int comparees = 0;
    for (const Cas& c : cas) {
      std::array<Formule, 3> f;
      PoseArretSurErreur(false);
      for (std::size_t i = 0; i < 3; ++i) {
        if (c.corps[i] != nullptr) Definis_Fonction(c.params[i] ? c.params[i] : V::usuelle, c.corps[i], f[i]);
      }
      LisErreur();
      const std::vector<Facon<N>> facons_du_cas = facons(f);
      if (facons_du_cas.empty()) continue;
      ++comparees;
      for (int essai = 0; essai < 40; ++essai) {
        std::array<Extended, N> valeurs{};
        for (Extended& v : valeurs) v = particuliers[choix(g)];
        const Extended avant = particuliers[choix(g)];
        const bool deja = essai % 5 == 4;  // an error already pending

        const auto depart = [&] {
          test::InstalleCapture();
          InitFormules();
          ValeursVariables.fill(avant);
          PoseArretSurErreur(fatal);
          if (deja) NoteErreur(42);
          arrets = 0;
        };

        depart();
        std::array<Extended, 3> attendus{};
        const auto fin_reference = test::Sortie([&] {
          for (std::size_t i = 0; i < 3; ++i) {
            const Extended r = V::evalue(f[i], valeurs);
            if (LisErreur() != 0) sur_erreur();
            attendus[i] = r;
          }
        });
        Observe reference = releve(attendus);

        for (std::size_t k = 0; k < facons_du_cas.size(); ++k) {
          depart();
          std::array<Extended, 3> obtenus{};
          const auto fin = test::Sortie([&] { facons_du_cas[k](valeurs, obtenus); });
          Observe obtenu = releve(obtenus);
          // After an end no result comes back: only the reports count.
          if (fin || fin_reference) obtenu.resultats = reference.resultats = {};
          EXPECT_EQ(fin, fin_reference) << c.nom << " essai " << essai << " facon " << k;
          EXPECT_TRUE(obtenu == reference) << c.nom << " essai " << essai << " facon " << k;
        }
      }
    }
    return comparees;
  }

  // EvalueSysteme11 / 7 with the values given by address.
  template <std::size_t N>
  void compare() {
    compare<N>([](std::span<const Formule, 3> f) {
      std::array<Formule, 3> copie{f[0], f[1], f[2]};
      return std::vector<Facon<N>>{[copie](const std::array<Extended, N>& valeurs, std::array<Extended, 3>& r) {
        std::array<const Extended*, N> adresses{};
        for (std::size_t k = 0; k < N; ++k) adresses[k] = &valeurs[k];
        Variante<N>::systeme(copie, adresses, {&r[0], &r[1], &r[2]});
      }};
    });
  }
};

// The same cases compiled once and read in place from a frame laid out as
// vorn2's state and parameters (t, u, v, w, x, y, z, m, n, p, q), each version
// of the program, against three Evalue11 calls.
TEST_P(Systeme, InPlaceLikeThreeEvalue11) {
  static constexpr std::array<std::uint8_t, 11> places = {4, 5, 6, 1, 2, 3, 0, 7, 8, 9, 10};
  const int compiles = compare<11>([](std::span<const Formule, 3> f) {
    std::vector<Facon<11>> facons;
    const std::shared_ptr<const vorn::Systeme> systeme = CompileSysteme(f, places, "Evalue11");
    if (!systeme) return facons;
    EXPECT_TRUE(SystemeDe(*systeme, f));
    for (const bool libre : {true, false}) {
      facons.push_back([systeme, libre](const std::array<Extended, 11>& valeurs, std::array<Extended, 3>& r) {
        std::array<Extended, 11> cadre{};
        for (std::size_t k = 0; k < 11; ++k) cadre[places[k]] = valeurs[k];
        ExecuteSystemeProgramme(*systeme, cadre.data(), {&r[0], &r[1], &r[2]}, sur_erreur, libre);
        LieSysteme(*systeme, cadre.data());
      });
    }
    return facons;
  });
  EXPECT_GE(compiles, 4);
}

TEST_P(Systeme, ElevenValuesLikeThreeEvalue11) { compare<11>(); }
TEST_P(Systeme, SevenValuesLikeThreeEvalue7) { compare<7>(); }

// The values are all read before any result is written, as Evalue11 takes
// them by copy: a result may overwrite one of them.
TEST_P(Systeme, ResultsOnTheValues) {
  PoseArretSurErreur(GetParam());
  std::array<Formule, 3> f;
  Definis_Fonction("xyztmnp", "x+1", f[0]);
  Definis_Fonction("xyztmnp", "x*2", f[1]);
  Definis_Fonction("xyztmnp", "y-x", f[2]);
  std::array<Extended, 7> v = {3, 5, 0, 0, 0, 0, 0};
  std::array<const Extended*, 7> a{};
  for (std::size_t k = 0; k < 7; ++k) a[k] = &v[k];
  EvalueSysteme7(f, a, {&v[0], &v[1], &v[2]}, sur_erreur);
  EXPECT_EQ(v[0], 4);
  EXPECT_EQ(v[1], 6);
  EXPECT_EQ(v[2], 2);
  EXPECT_EQ(ValeursVariables['X' - 'A'], 3);
}

INSTANTIATE_TEST_SUITE_P(Regimes, Systeme, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Fatal" : "Enregistre"; });

}  // namespace
}  // namespace vorn
