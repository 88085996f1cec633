// Properties of the right-hand side and of both integrators, in both programs:
// constant equations, exact polynomial solutions of the predictor-corrector,
// the number of corrector passes, Gill's step against a classical RK4, the
// order on the harmonic oscillator, the plotting hook and evaluation errors.
#include "simulation/integrateurs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "formula/code_natif.h"
#include "problem/depart.h"
#include "simulation/champs.h"
#include "support/capture_erreurs.h"

namespace vorn {
namespace {

constexpr bool vorn2 = Ordre == 2;
// State indexes of x, y, z (vorn2 also has u, v, w at 1, 2, 3).
constexpr int X = vorn2 ? 4 : 1;

class Integrateurs : public essais::AvecProbleme {
 protected:
  // Poses the three equations, the method, the step and the initial values,
  // then starts a run.
  void pose(std::initializer_list<Chaine> equations, Integer16 methode, Extended pas,
            const Vecteur& depart = {}) {
    int i = 1;
    for (const Chaine& e : equations) essais::pose_equation(i++, e);
    LeProbleme.Methode = methode;
    LeProbleme.Pas = pas;
    LeProbleme.ConditionsInitiales = depart;
    InitTrajectoire();
  }
  void pas(int n) {
    for (int i = 0; i < n; ++i) UnPas();
  }
};

TEST_F(Integrateurs, ZeroEquationsBothMethods) {
  for (const Integer16 methode : {MethodePredicteurCorrecteur, MethodeRungeKutta}) {
    Vecteur depart{};
    for (int c = 0; c < NbComposantes; ++c) depart[c] = 0.5L * c + 1;
    pose({"0", "0", "0"}, methode, 0.125L, depart);
    for (int n = 1; n <= 12; ++n) {
      UnPas();
      // The predictor-corrector's start gives four points at once.
      const int points = methode == MethodeRungeKutta ? n : n + 3;
      const Extended t = 1 + 0.125L * points;
      EXPECT_NEAR(static_cast<double>(Etat[0]), static_cast<double>(t), 1e-15) << methode << " " << n;
      for (int c = 1; c <= 3; ++c) EXPECT_NEAR(static_cast<double>(Etat[c]), static_cast<double>(depart[c]), 1e-15);
      if constexpr (vorn2) {
        // u, v, w constant, x, y, z linear in t.
        for (int c = 4; c <= 6; ++c)
          EXPECT_NEAR(static_cast<double>(Etat[c]), static_cast<double>(depart[c] + depart[c - 3] * (t - 1)), 1e-14);
      }
    }
  }
}

TEST_F(Integrateurs, PredictorCorrectorExactForACubic) {
  // x = t^3 from t = 0: d2x/dt2 = 6t in vorn2, dx/dt = 3t^2 in vorn1.
  pose({vorn2 ? "6*t" : "3*t^2", "0", "0"}, MethodePredicteurCorrecteur, 0.1L);
  for (int n = 1; n <= 40; ++n) {
    UnPas();
    const Extended t = Etat[0];
    const int points = n == 1 ? 4 : n + 3;  // the start gives four points at once
    EXPECT_NEAR(static_cast<double>(t), 0.1 * points, 1e-14);
    EXPECT_NEAR(static_cast<double>(Etat[X]), static_cast<double>(t * t * t), 1e-12 * (1 + static_cast<double>(t * t * t)))
        << n;
    if constexpr (vorn2) {
    EXPECT_NEAR(static_cast<double>(Etat[1]), static_cast<double>(3 * t * t), 1e-12 * (1 + static_cast<double>(t * t)));
  }
  }
}

TEST_F(Integrateurs, CorrectorPasses) {
  for (const Integer16 iterations : {2, 5, 9}) {
    pose({"x", "y", "z"}, MethodePredicteurCorrecteur, 0.01L);
    LeProbleme.NbIterations = iterations;
    LesIntegrateurs.NbAppelsSecondMembre = 0;
    UnPas();
    // Start: three history points and three Gill steps of four, the current
    // point, NbIterations + 1 corrector passes, the new history point.
    EXPECT_EQ(LesIntegrateurs.NbAppelsSecondMembre, 3U + 12U + 1U + (iterations + 1U) + 1U) << iterations;
    EXPECT_FALSE(LesIntegrateurs.Demarrage);
    for (int n = 0; n < 3; ++n) {
      LesIntegrateurs.NbAppelsSecondMembre = 0;
      UnPas();
      EXPECT_EQ(LesIntegrateurs.NbAppelsSecondMembre, iterations + 1U) << iterations;
    }
  }
  LeProbleme.Methode = MethodeRungeKutta;
  LesIntegrateurs.NbAppelsSecondMembre = 0;
  UnPas();
  EXPECT_EQ(LesIntegrateurs.NbAppelsSecondMembre, 4U);
}

// A classical RK4 step on the same right-hand side, in long double.
Vecteur rk4_classique(const Vecteur& y, Extended h) {
  const auto f = [](const Vecteur& s) {
    Colonnes cible{};
    SecondMembre(s, cible, 0);
    Vecteur k;
    for (int c = 0; c < NbComposantes; ++c) k[c] = cible[c][0];
    return k;
  };
  const auto plus = [](const Vecteur& a, const Vecteur& b, Extended s) {
    Vecteur r;
    for (int c = 0; c < NbComposantes; ++c) r[c] = a[c] + s * b[c];
    return r;
  };
  const Vecteur k1 = f(y);
  const Vecteur k2 = f(plus(y, k1, h / 2));
  const Vecteur k3 = f(plus(y, k2, h / 2));
  const Vecteur k4 = f(plus(y, k3, h));
  Vecteur r;
  for (int c = 0; c < NbComposantes; ++c) r[c] = y[c] + h / 6 * (k1[c] + 2 * k2[c] + 2 * k3[c] + k4[c]);
  return r;
}

TEST_F(Integrateurs, GillLikeClassicalRungeKutta) {
  // On an affine system every explicit four-stage method of order 4 gives the
  // same step, so Gill's form must agree with the classical one to rounding.
  Vecteur depart{};
  for (int c = 0; c < NbComposantes; ++c) depart[c] = 0.3L * c - 0.4L;
  pose({"y-0.5*x+t", "2*z-x", "-y+0.25*t+1"}, MethodeRungeKutta, 0.05L, depart);
  Vecteur reference = depart;
  for (int n = 0; n < 20; ++n) {
    reference = rk4_classique(reference, 0.05L);
    UnPas();
    for (int c = 0; c < NbComposantes; ++c)
      EXPECT_NEAR(static_cast<double>(Etat[c]), static_cast<double>(reference[c]),
                  1e-17 * (1 + reels::fabs(static_cast<double>(reference[c]))))
          << "pas " << n << " composante " << c;
  }
}

TEST_F(Integrateurs, OrderFourOnTheOscillator) {
  // x = cos t: d2x/dt2 = -x in vorn2; dx/dt = y, dy/dt = -x in vorn1. Halving
  // the step divides the error at t = 2 by about 16 with either method.
  for (const Integer16 methode : {MethodeRungeKutta, MethodePredicteurCorrecteur}) {
    std::vector<double> erreurs;
    for (const int n : {20, 40, 80}) {
      Vecteur depart{};
      depart[X] = 1;
      pose({vorn2 ? "-x" : "y", vorn2 ? "0" : "-x", "0"}, methode, 2.0L / n, depart);
      while (Etat[0] < 2 - 1e-9L) UnPas();
      erreurs.push_back(reels::fabs(static_cast<double>(Etat[X] - reels::cos(Etat[0]))));
    }
    for (std::size_t i = 1; i < erreurs.size(); ++i) {
      const double rapport = erreurs[i - 1] / erreurs[i];
      EXPECT_GT(rapport, 12.0) << methode << " " << i;
      EXPECT_LT(rapport, 21.0) << methode << " " << i;
    }
  }
}

std::vector<Vecteur> points_traces;
void note_point(const Vecteur& etat) { points_traces.push_back(etat); }

TEST_F(Integrateurs, StartUpDrawsItsPointsExceptInThePrePass) {
  pose({"1", "0", "0"}, MethodePredicteurCorrecteur, 0.5L);
  points_traces.clear();
  LesIntegrateurs.TracePointDemarrage = note_point;
  UnPas();
  ASSERT_EQ(points_traces.size(), 4U);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(static_cast<double>(points_traces[i][0]), 0.5 * (i + 1), 1e-15);
  UnPas();
  EXPECT_EQ(points_traces.size(), 4U);  // regular steps are plotted by the run loop

  LeProbleme.EchellesAuto = true;
  InitTrajectoire();
  points_traces.clear();
  UnPas();
  EXPECT_TRUE(points_traces.empty());
}

TEST_F(Integrateurs, StepsAtMostCountTheStartingSteps) {
  // The predictor-corrector's start makes four steps: a bound below that
  // makes only the Gill steps that fit, the same as the start's own.
  for (const Integer16 methode : {MethodePredicteurCorrecteur, MethodeRungeKutta}) {
    for (std::int64_t borne = 1; borne <= 6; ++borne) {
      pose({"-x", "0", "0"}, methode, 0.25L);
      points_traces.clear();
      LesIntegrateurs.TracePointDemarrage = note_point;
      std::int64_t n = 0;
      while (n < borne) n += UnPasAuPlus(borne - n);
      EXPECT_EQ(n, borne) << methode;
      EXPECT_NEAR(static_cast<double>(Etat[0]), 0.25 * static_cast<double>(borne), 1e-15) << methode << " " << borne;
      if (methode == MethodePredicteurCorrecteur) {
        EXPECT_EQ(points_traces.size(), static_cast<std::size_t>(std::min<std::int64_t>(borne, 4))) << borne;
        EXPECT_EQ(LesIntegrateurs.Demarrage, borne < 4) << borne;
        if (borne < 4) {
          const Vecteur coupe = Etat;
          pose({"-x", "0", "0"}, methode, 0.25L);
          LesIntegrateurs.TracePointDemarrage = note_point;
          points_traces.clear();
          UnPas();
          EXPECT_EQ(points_traces[static_cast<std::size_t>(borne - 1)], coupe) << borne;
        }
      } else {
        EXPECT_TRUE(points_traces.empty());
      }
    }
  }
  pose({"0", "0", "0"}, MethodePredicteurCorrecteur, 1);
  EXPECT_EQ(PasDuProchainUnPas(), 4);
  UnPas();
  EXPECT_EQ(PasDuProchainUnPas(), 1);
}

TEST_F(Integrateurs, RestartPerTrajectory) {
  // Two runs from the same start give the same points: nothing but the run
  // start is needed between runs, whatever the method before.
  pose({"-x", vorn2 ? "x*y" : "-x*y", "t"}, MethodeRungeKutta, 0.1L);
  Vecteur depart{};
  depart[X] = 1;
  LeProbleme.ConditionsInitiales = depart;
  InitTrajectoire();
  pas(7);
  LeProbleme.Methode = MethodePredicteurCorrecteur;
  InitTrajectoire();
  pas(5);
  const Vecteur premier = Etat;
  InitTrajectoire();
  pas(5);
  EXPECT_EQ(Etat, premier);
}

Chaine derniere_ligne;
int code_fin = -1;
void note_ligne(const Chaine& ligne) { derniere_ligne = ligne; }
void note_fin(int code) {
  code_fin = code;
  throw test::FinProgramme{code};
}

TEST_F(Integrateurs, EvaluationErrorStopsTheProgram) {
  HoteErreurs hote;
  hote.EcrisLigneConsole = note_ligne;
  hote.TermineProgramme = note_fin;
  InstalleHoteErreurs(hote);
  code_fin = -1;
  pose({"1/(x-1)", "0", "0"}, MethodeRungeKutta, 0.1L);
  Colonnes cible{};
  Vecteur s{};
  s[X] = 1;
  EXPECT_EQ(test::Sortie([&] { SecondMembre(s, cible, 2); }), CodeSortieErreur);
  EXPECT_EQ(code_fin, CodeSortieErreur);
  EXPECT_EQ(derniere_ligne, "Erreur fatale en cours de programme...");
  EXPECT_EQ(cible[0][2], 1);
  EXPECT_EQ(cible[1][2], 0);
}

// ---- The methods as their arrays describe them, for a bit-for-bit comparison ----

// The right-hand side of one state through Evalue11 / Evalue7 and the three
// field components, as the method's description gives it.
Vecteur second_membre_reference(const Vecteur& s) {
  const Probleme& p = LeProbleme;
  Vecteur k{};
  k[0] = 1;
  PoseArretSurErreur(false);
  for (int i = 1; i <= 3; ++i) {
    if constexpr (vorn2) {
      k[i] = Evalue11(p.FormuleEquation[i], {s[4], s[5], s[6], s[1], s[2], s[3], s[0], p.Parametres[1],
                                              p.Parametres[2], p.Parametres[3], p.Parametres[4]});
    } else {
      k[i] = Evalue7(p.FormuleEquation[i], {s[1], s[2], s[3], s[0], p.Parametres[1], p.Parametres[2],
                                             p.Parametres[3]});
    }
    EXPECT_EQ(LisErreur(), 0);
  }
  if constexpr (vorn2) {
    k[1] = k[1] + ChampX(s[4], s[5], s[6]);
    k[2] = k[2] + ChampY(s[4], s[5], s[6]);
    k[3] = k[3] + ChampZ(s[4], s[5], s[6]);
    for (int c = 4; c <= 6; ++c) k[c] = s[c - 3];
  }
  return k;
}

struct Tableaux {
  Vecteur etat{};
  Colonnes y{}, q{}, k{}, d{};
  Vecteur prediction{}, brute{}, precedente{};
  bool demarrage = true;

  void colonne(Colonnes& cible, int j, const Vecteur& v) {
    for (int c = 0; c < NbComposantes; ++c) cible[c][j] = v[c];
  }
  Vecteur de(const Colonnes& source, int j) {
    Vecteur v;
    for (int c = 0; c < NbComposantes; ++c) v[c] = source[c][j];
    return v;
  }
  void gill() {
    const Extended h = LeProbleme.Pas;
    for (int j = 1; j <= 4; ++j) {
      colonne(k, j, second_membre_reference(de(y, j - 1)));
      for (int c = 0; c < NbComposantes; ++c)
        q[c][j] = q[c][j - 1] + 3 * LesIntegrateurs.GillA[j] * (k[c][j] - LesIntegrateurs.GillB[j] * q[c][j - 1]) - LesIntegrateurs.GillC[j] * k[c][j];
      for (int c = 0; c < NbComposantes; ++c)
        y[c][j] = y[c][j - 1] + h * LesIntegrateurs.GillA[j] * (k[c][j] - LesIntegrateurs.GillB[j] * q[c][j - 1]);
    }
    for (int c = 0; c < NbComposantes; ++c) {
      etat[c] = y[c][4];
      y[c][0] = etat[c];
      q[c][0] = q[c][4];
    }
  }
  void predit(Vecteur& cible) {
    const Extended h = LeProbleme.Pas;
    for (int c = 1; c < NbComposantes; ++c)
      cible[c] = etat[c] + (h / 24) * (55 * d[c][3] - 59 * d[c][2] + 37 * d[c][1] - 9 * d[c][0]);
    prediction[0] = etat[0] + h;
  }
  void corrige(int passes) {
    const Extended h = LeProbleme.Pas;
    for (int n = 0; n < passes; ++n) {
      colonne(d, 4, second_membre_reference(prediction));
      for (int c = 1; c < NbComposantes; ++c)
        prediction[c] = etat[c] + (h / 24) * (9 * d[c][4] + 19 * d[c][3] - 5 * d[c][2] + d[c][1]);
    }
  }
  void decale() {
    for (int s = 0; s < 3; ++s)
      for (int c = 0; c < NbComposantes; ++c) d[c][s] = d[c][s + 1];
  }
  void pas() {
    if (LeProbleme.Methode == MethodeRungeKutta) {
      gill();
    } else if (demarrage) {
      for (int s = 0; s < 3; ++s) {
        colonne(d, s, second_membre_reference(etat));
        gill();
      }
      colonne(d, 3, second_membre_reference(etat));
      predit(prediction);
      for (int c = 1; c < NbComposantes; ++c) precedente[c] = prediction[c];
      corrige(LeProbleme.NbIterations + 1);
      decale();
      colonne(d, 3, second_membre_reference(prediction));
      etat = prediction;
      demarrage = false;
    } else {
      predit(brute);
      for (int c = 1; c < NbComposantes; ++c) {
        prediction[c] = brute[c] + (251.0L / 270.0L) * (etat[c] - precedente[c]);
        precedente[c] = brute[c];
      }
      corrige(LeProbleme.NbIterations);
      etat = prediction;
      decale();
      colonne(d, 3, second_membre_reference(prediction));
    }
  }
};

bool memes_octets(const Extended& a, const Extended& b) { return std::memcmp(&a, &b, 10) == 0; }
template <class T>
bool memes_octets(const T& a, const T& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!memes_octets(a[i], b[i])) return false;
  }
  return true;
}

struct CasTableaux {
  const char* nom;
  std::array<const char*, 3> equations;
  int sources;  // vorn2 only
};

TEST_F(Integrateurs, BitForBitLikeTheArrays) {
  const CasTableaux cas[] = {
      {"Lorenz", {"10*(y-x)", "x*(28-z)-y", "x*y-8/3*z"}, 0},
      {"Kepler", {"-m*x/(x^2+y^2)^1.5", "-m*y/(x^2+y^2)^1.5", "n*t"}, 0},
      {"Sources", {"0", "-p*y", "sin(t)*m"}, 2},
      {"Gardes", {"sqrt(abs(x))-ln(1+y^2)", "exp(-abs(z))*x", "y/(1+x^2)"}, 1},
  };
  for (const CasTableaux& c : cas) {
    for (const Integer16 methode : {MethodeRungeKutta, MethodePredicteurCorrecteur}) {
      for (const Integer16 iterations : {2, 3}) {
        essais::demarre_probleme();
        Vecteur depart{};
        for (int k = 0; k < NbComposantes; ++k) depart[k] = 0.25L * k - 0.3L;
        pose({c.equations[0], c.equations[1], c.equations[2]}, methode, 0.01L, depart);
        LeProbleme.NbIterations = iterations;
        for (int i = 1; i <= NbParametresProbleme; ++i) LeProbleme.Parametres[i] = 1.5L - 0.5L * i;
        if constexpr (vorn2) {
          LeProbleme.NbMasses = static_cast<Integer16>(c.sources);
          for (int i = 1; i <= c.sources; ++i) {
            LeProbleme.ValeurMasse[i] = i;
            LeProbleme.AbscisseMasse[i] = 2.0L * i;
            LeProbleme.OrdonneeMasse[i] = -1;
            LeProbleme.CoteMasse[i] = 0.5L;
          }
        }
        Tableaux r;
        r.etat = Etat;
        for (int k = 0; k < NbComposantes; ++k) r.y[k][0] = Etat[k];
        const auto valeurs_avant = ValeursVariables;
        for (int n = 0; n < 60; ++n) {
          ValeursVariables = valeurs_avant;
          r.pas();
          const auto attendues = ValeursVariables;
          ValeursVariables = valeurs_avant;
          UnPas();
          const std::string ou = std::string(c.nom) + " methode " + std::to_string(methode) + " pas " + std::to_string(n);
          ASSERT_TRUE(memes_octets(Etat, r.etat)) << ou;
          ASSERT_TRUE(memes_octets(ValeursVariables, attendues)) << ou;
          for (int k = 0; k < NbComposantes; ++k) {
            ASSERT_TRUE(memes_octets(LesIntegrateurs.GillY[k][0], r.y[k][0])) << ou;
            ASSERT_TRUE(memes_octets(LesIntegrateurs.GillQ[k][0], r.q[k][0])) << ou;
            if (methode == MethodePredicteurCorrecteur) {
              ASSERT_TRUE(memes_octets(LesIntegrateurs.Derivees[k], r.d[k])) << ou;
            }
          }
          if (methode == MethodePredicteurCorrecteur) {
            ASSERT_TRUE(memes_octets(LesIntegrateurs.Prediction, r.prediction)) << ou;
            ASSERT_TRUE(memes_octets(LesIntegrateurs.PredictionPrecedente, r.precedente)) << ou;
            ASSERT_TRUE(memes_octets(LesIntegrateurs.PredictionBrute, r.brute)) << ou;
          }
        }
      }
    }
  }
}

// Gill's step by machine code against the portable step, from the same
// start, byte for byte after every step: state, accumulators, the values
// the last evaluation bound, the distances of the sources, the counters and
// the error record. Each case says whether machine code must be made and
// whether its values leave the bounds (the portable step then takes over).
struct CasNatif {
  const char* nom;
  std::array<const char*, 3> equations;
  Extended pas;
  int sources;      // vorn2 only
  bool natif;       // machine code is made for these equations
  bool sort;        // some steps leave the bounds (or meet a source)
  Extended depart;  // every unknown's initial value
};

TEST_F(Integrateurs, NativeStepLikePortableStep) {
  const CasNatif cas[] = {
      {"Lorenz", {"m*(y-x)", "x*(n-z)-y", "x*y-p*z"}, 0.01L, 0, true, false, 0.5L},
      {"Constantes", {"10*(y-x)", "x*(28-z)-y", "x*y-8/3*z"}, 0.001L, 0, true, false, 1},
      {"Polynome et temps", {"t*x-y^2*0.1", "sqr(z)*0.01-x/2", "sqrt(x^2+1)-t*z"}, 0.02L, 0, true, false, 0.3L},
      {"Lettre seule et zero", {"y", "0", "-x"}, 0.1L, 0, true, false, 1},
      {"Croissance au-dela des bornes", {vorn2 ? "300*x" : "20*x", "-y", "z*0.5"}, 0.1L, 0, true, true, 1},
      {"Fonction sans garde", {"sin(x)", "y", "z"}, 0.1L, 0, true, false, 1},
      {"Puissance", {"0.001*x^3", "y", "z"}, 0.1L, 0, true, false, 1},
      {"Division non prouvee", {"1/x", "y", "z"}, 0.1L, 0, true, false, 1},
      {"Fonctions appelees", {"cos(t)*atan(y)-ash(z)", "abs(x)-int(y*3)+frac(z*7)", "mar(x-1)+cr(y*5)-exp(-t)"},
       0.05L, 0, true, false, 0.4L},
      {"Logarithme et racine non prouves", {"ln(x)", "sqrt(y)+sqr(z)*0.1", "exp(-z)"}, 0.05L, 0, true, false, 1.5L},
      {"Puissance reelle", {"-m*x/(x^2+y^2)^1.5", "-m*y/(x^2+y^2)^1.5", "0"}, 0.01L, 0, true, false, 0.6L},
      {"Garde passee par son essai", {"exp(-t*300)", "ln(y+1)", "z^0.5"}, 0.05L, 0, true, false, 1},
      {"Tangente et arc hyperboliques", {"th(x)", "acos(y*0.01)", "z"}, 0.1L, 0, true, false, 1},
      {"Sources", {"0", "0", "0"}, 0.01L, 1, true, false, 0.5L},
      {"Trois sources et formules", {"-m*u", "v*w", "0.5"}, 0.01L, 3, true, false, 0.25L},
      {"Sur une source", {"0", "0", "0"}, 0.01L, 1, true, true, 0},
  };
  struct Methode {
    const char* nom;
    Integer16 methode;
    Integer16 iterations;
  };
  const Methode methodes[] = {{"Gill", MethodeRungeKutta, 2},
                              {"predicteur-correcteur 0", MethodePredicteurCorrecteur, 0},
                              {"predicteur-correcteur 2", MethodePredicteurCorrecteur, 2}};
  for (const CasNatif& c : cas) {
    if (c.sources > 0 && !vorn2) continue;
    for (const Methode& m : methodes) {
      struct Trace {
        Vecteur etat;
        Vecteur y, q;
        std::array<Extended, 26> valeurs;
        Reels<MaxMasses + 1> distances;
        std::uint64_t appels;
        Integer16 attente;
        unsigned profondeur;
        Colonnes derivees;
        Vecteur prediction, brute, precedente;
      };
      std::array<std::vector<Trace>, 2> traces;
      std::uint64_t natifs = 0;
      constexpr int nb_pas = 80;
      for (const bool natif : {false, true}) {
        essais::demarre_probleme();
        PasNatifPermis = natif;
        Vecteur depart{};
        for (int k = 1; k < NbComposantes; ++k) depart[k] = c.depart + 0.125L * k;
        pose({c.equations[0], c.equations[1], c.equations[2]}, m.methode, c.pas, depart);
        LeProbleme.NbIterations = m.iterations;
        LeProbleme.Parametres[1] = 10;
        LeProbleme.Parametres[2] = 28;
        LeProbleme.Parametres[3] = 8.0L / 3;
        if constexpr (vorn2) {
          LeProbleme.NbMasses = static_cast<Integer16>(c.sources);
          for (int i = 1; i <= c.sources; ++i) {
            // "Sur une source" starts on its first source.
            const bool au_depart = c.sort && i == 1;
            LeProbleme.ValeurMasse[i] = 0.5L * i;
            LeProbleme.AbscisseMasse[i] = au_depart ? depart[4] : 2.0L * i;
            LeProbleme.OrdonneeMasse[i] = au_depart ? depart[5] : -1;
            LeProbleme.CoteMasse[i] = au_depart ? depart[6] : 0.5L;
          }
        }
        for (int n = 0; n < nb_pas; ++n) {
          // A code made for the first steps would go wrong: h, the
          // parameters and the sources are constants of it.
          if (n == nb_pas / 4 && vorn2) LeProbleme.CoteMasse[1] = 0.75L;
          if (n == nb_pas / 2) LeProbleme.Parametres[1] = 7;
          if (n == nb_pas * 3 / 4) LeProbleme.Pas = c.pas / 3;
          UnPas();
          const TravailIntegrateurs& w = LesIntegrateurs;
          Trace t{Etat, {}, {}, ValeursVariables, DistanceCube, w.NbAppelsSecondMembre, Erreurs.ErreurEnAttente,
                  Erreurs.Profondeur, w.Derivees, w.Prediction, w.PredictionBrute, w.PredictionPrecedente};
          for (int k = 0; k < NbComposantes; ++k) {
            t.y[k] = w.GillY[k][0];
            t.q[k] = w.GillQ[k][0];
          }
          traces[natif ? 1 : 0].push_back(t);
        }
        if (natif) natifs = LesIntegrateurs.NbPasNatifs;
      }
      PasNatifPermis = true;
      for (int n = 0; n < nb_pas; ++n) {
        const Trace& a = traces[0][static_cast<std::size_t>(n)];
        const Trace& b = traces[1][static_cast<std::size_t>(n)];
        const std::string ou = std::string(c.nom) + ", " + m.nom + ", pas " + std::to_string(n);
        ASSERT_TRUE(memes_octets(a.etat, b.etat)) << ou;
        ASSERT_TRUE(memes_octets(a.y, b.y)) << ou;
        ASSERT_TRUE(memes_octets(a.q, b.q)) << ou;
        ASSERT_TRUE(memes_octets(a.valeurs, b.valeurs)) << ou;
        ASSERT_TRUE(memes_octets(a.distances, b.distances)) << ou;
        for (int k = 0; k < NbComposantes; ++k) ASSERT_TRUE(memes_octets(a.derivees[k], b.derivees[k])) << ou;
        ASSERT_TRUE(memes_octets(a.prediction, b.prediction)) << ou;
        ASSERT_TRUE(memes_octets(a.brute, b.brute)) << ou;
        ASSERT_TRUE(memes_octets(a.precedente, b.precedente)) << ou;
        ASSERT_EQ(a.appels, b.appels) << ou;
        ASSERT_EQ(a.attente, b.attente) << ou;
        ASSERT_EQ(a.profondeur, b.profondeur) << ou;
      }
      if (!natif::CodeNatifDisponible()) continue;
      // The predictor-corrector starts with three Gill steps in its first.
      const auto tous = static_cast<std::uint64_t>(m.methode == MethodeRungeKutta ? nb_pas : nb_pas + 2);
      if (!c.natif) {
        EXPECT_EQ(natifs, 0u) << c.nom << ", " << m.nom;
      } else if (c.sort) {
        EXPECT_GT(natifs, 0u) << c.nom << ", " << m.nom;
        EXPECT_LT(natifs, tous) << c.nom << ", " << m.nom;
      } else {
        EXPECT_EQ(natifs, tous) << c.nom << ", " << m.nom;
      }
    }
  }
}

// A parameter beyond the bounds that prove the equations free of reports:
// the proof does not hold, so the step is the portable one, whose product
// beyond the guarded range ends the program, in both methods.
TEST_F(Integrateurs, ParameterOutOfBoundsTakesThePortableStep) {
  for (const Integer16 methode : {MethodeRungeKutta, MethodePredicteurCorrecteur}) {
    std::array<std::optional<int>, 2> fins;
    std::array<std::vector<std::string>, 2> lignes;
    for (const bool natif : {false, true}) {
      essais::demarre_probleme();
      test::InstalleCapture();
      PasNatifPermis = natif;
      Vecteur depart{};
      depart[X + 1] = 1000;  // y, which stays
      pose({"m*y", "0", "0"}, methode, 0.001L, depart);
      LeProbleme.NbIterations = 2;
      LeProbleme.Parametres[1] = 1;
      fins[natif ? 1 : 0] = test::Sortie([] {
        for (int n = 0; n < 4; ++n) UnPas();  // past the predictor-corrector's start
        LeProbleme.Parametres[1] = 1E99L;  // m y = 1E102, beyond the guarded range
        UnPas();
      });
      lignes[natif ? 1 : 0] = test::Capture.Lignes;
    }
    PasNatifPermis = true;
    EXPECT_TRUE(fins[0].has_value()) << methode;
    EXPECT_EQ(fins[0], fins[1]) << methode;
    EXPECT_EQ(lignes[0], lignes[1]) << methode;
  }
}

}  // namespace
}  // namespace vorn
