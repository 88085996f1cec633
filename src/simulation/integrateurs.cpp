// The integrators work on global fixed arrays, component by component, in the
// order of operations of the method's formulas (plain Extended arithmetic: only
// the typed equations go through the guarded operations and the error service).
//
// Gill's step, with h = Pas, for j = 1..4 and every component c:
//   K[c][j] = f(Y[.][j-1])
//   Q[c][j] = Q[c][j-1] + 3 A[j] (K[c][j] - B[j] Q[c][j-1]) - C[j] K[c][j]
//   Y[c][j] = Y[c][j-1] + h A[j] (K[c][j] - B[j] Q[c][j-1])
// then the new state is Y[.][4], which becomes column 0, and Q[.][4] carries
// over as Q[.][0]. Component t has a right-hand side of 1 and advances by h.
//
// The predictor-corrector keeps the right-hand side at the last four points in
// Derivees columns 0..3 (oldest first), predicts with Adams-Bashforth, applies
// the modifier 251/270 (previous corrected minus previous predicted value), and
// corrects with Adams-Moulton, the predicted point's right-hand side in column 4.
#include "simulation/integrateurs.h"

#include "errors/arithmetique.h"
#include "errors/erreurs.h"
#include "simulation/champs.h"

namespace vorn {

Vecteur Etat{};
Colonnes GillY{};
Colonnes GillQ{};
Colonnes GillK{};
Reels<5> GillA{}, GillB{}, GillC{};
Colonnes Derivees{};
Vecteur Prediction{};
Vecteur PredictionBrute{};
Vecteur PredictionPrecedente{};
bool Demarrage = true;
TraceurEtat TracePointDemarrage = nullptr;
std::uint64_t NbAppelsSecondMembre = 0;

namespace {

constexpr int N = DerniereComposante;
constexpr Extended modificateur = 251.0L / 270.0L;

// s(c) gives component c of the state (a vector or a column of GillY) in
// place. The three equations are evaluated one after the other at the same
// values, each followed by the error check that ends the program.
template <class Etat_>
void second_membre(const Etat_& s, Colonnes& cible, int k) {
  const Probleme& p = LeProbleme;
  ++NbAppelsSecondMembre;
  cible[0][k] = 1;
  PoseArretSurErreur(false);
  const std::span<const Formule, 3> equations(&p.FormuleEquation[1], 3);
  const std::array<Extended*, 3> resultats{&cible[1][k], &cible[2][k], &cible[3][k]};
  if constexpr (Ordre == 2) {
    // vorn2: s = (t, u, v, w, x, y, z); accelerations, then the velocities.
    EvalueSysteme11(equations,
                    {&s(4), &s(5), &s(6), &s(1), &s(2), &s(3), &s(0), &p.Parametres[1],
                     &p.Parametres[2], &p.Parametres[3], &p.Parametres[4]},
                    resultats, ArretProgramme);
    if (p.NbMasses > 0) {
      // The field depends on x, y, z only: adding it after the three
      // evaluations gives each component the same sum.
      cible[1][k] = cible[1][k] + ChampX(s(4), s(5), s(6));
      cible[2][k] = cible[2][k] + ChampY(s(4), s(5), s(6));
      cible[3][k] = cible[3][k] + ChampZ(s(4), s(5), s(6));
    }
    cible[4][k] = s(1);
    cible[5][k] = s(2);
    cible[6][k] = s(3);
  } else {
    // vorn1: s = (t, x, y, z); no field term.
    EvalueSysteme7(equations,
                   {&s(1), &s(2), &s(3), &s(0), &p.Parametres[1], &p.Parametres[2], &p.Parametres[3]},
                   resultats, ArretProgramme);
  }
}

// The two forms of state the right-hand side reads.
void second_membre(const Vecteur& v, Colonnes& cible, int k) {
  second_membre([&v](int c) -> const Extended& { return v[c]; }, cible, k);
}
void second_membre(const Colonnes& source, int colonne, Colonnes& cible, int k) {
  second_membre([&source, colonne](int c) -> const Extended& { return source[c][colonne]; }, cible, k);
}

void trace_demarrage() {
  if (!LeProbleme.EchellesAuto && TracePointDemarrage != nullptr) TracePointDemarrage(Etat);
}

// Adams-Bashforth from Etat and Derivees columns 0..3 into destination (c >= 1).
void predicteur(Vecteur& destination) {
  const Extended h = LeProbleme.Pas;
  for (int c = 1; c <= N; ++c) {
    const Reels<5>& d = Derivees[c];
    destination[c] = Etat[c] + (h / 24) * (55 * d[3] - 59 * d[2] + 37 * d[1] - 9 * d[0]);
  }
  Prediction[0] = Etat[0] + h;
}

// Adams-Moulton passes on Prediction.
void correcteur(int passes) {
  const Extended h = LeProbleme.Pas;
  for (int passe = 0; passe < passes; ++passe) {
    second_membre(Prediction, Derivees, 4);
    for (int c = 1; c <= N; ++c) {
      const Reels<5>& d = Derivees[c];
      Prediction[c] = Etat[c] + (h / 24) * (9 * d[4] + 19 * d[3] - 5 * d[2] + d[1]);
    }
  }
}

void decale_historique() {
  for (int s = 0; s < 3; ++s)
    for (int c = 0; c <= N; ++c) Derivees[c][s] = Derivees[c][s + 1];
}

// Stage J of Gill's step: GillK column J at GillY column J - 1, then GillQ
// and GillY column J. The last stage also stores the new state into Etat and
// the next step's column 0 while the values are at hand.
template <int J>
void etage_gill(Extended h) {
  second_membre(GillY, J - 1, GillK, J);
  // 3 A[j] and h A[j] are the left products of the two formulas.
  const Extended trois_a = 3 * GillA[J], h_a = h * GillA[J], b = GillB[J], cc = GillC[J];
  for (int c = 0; c <= N; ++c) {
    const Extended k = GillK[c][J];
    const Extended q = GillQ[c][J - 1];
    const Extended ecart = k - b * q;
    const Extended nq = q + trois_a * ecart - cc * k;
    const Extended ny = GillY[c][J - 1] + h_a * ecart;
    GillQ[c][J] = nq;
    GillY[c][J] = ny;
    if constexpr (J == 4) {
      Etat[c] = ny;
      GillY[c][0] = ny;
      GillQ[c][0] = nq;
    }
  }
}

}  // namespace

void InitCoefficientsGill() {
  const Extended inverse_racine = 1 / Sqrt(2);
  GillA = {0, 0.5L, 1 - inverse_racine, 1 + inverse_racine, 1.0L / 6};
  GillB = {0, 2, 1, 1, 2};
  GillC = {0, 0.5L, 1 - inverse_racine, 1 + inverse_racine, 0.5L};
}

void InitIntegrateurs() {
  Etat = {};
  GillY = {};
  GillQ = {};
  GillK = {};
  Derivees = {};
  Prediction = {};
  PredictionBrute = {};
  PredictionPrecedente = {};
  Demarrage = true;
  TracePointDemarrage = nullptr;
  NbAppelsSecondMembre = 0;
}

void InitTrajectoire() {
  Etat = LeProbleme.ConditionsInitiales;
  for (int c = 0; c <= N; ++c) {
    GillQ[c][0] = 0;
    GillY[c][0] = Etat[c];
  }
  Demarrage = true;
}

void SecondMembre(const Vecteur& s, Colonnes& cible, int k) { second_membre(s, cible, k); }

void SecondMembre(const Colonnes& source, int colonne, Colonnes& cible, int k) {
  second_membre(source, colonne, cible, k);
}

void PasRungeKutta() {
  const Extended h = LeProbleme.Pas;
  etage_gill<1>(h);
  etage_gill<2>(h);
  etage_gill<3>(h);
  etage_gill<4>(h);
}

void DemarragePC() {
  if (Demarrage) {
    for (int c = 0; c <= N; ++c) {
      GillY[c][0] = Etat[c];
      GillQ[c][0] = 0;
    }
  }
  for (int s = 0; s < 3; ++s) {
    second_membre(Etat, Derivees, s);
    PasRungeKutta();
    trace_demarrage();
  }
  second_membre(Etat, Derivees, 3);
  predicteur(Prediction);
  for (int c = 1; c <= N; ++c) PredictionPrecedente[c] = Prediction[c];
  correcteur(LeProbleme.NbIterations + 1);
  decale_historique();
  second_membre(Prediction, Derivees, 3);
  Etat = Prediction;
  trace_demarrage();
  Demarrage = false;
}

void PasPredicteurCorrecteur() {
  predicteur(PredictionBrute);
  for (int c = 1; c <= N; ++c) {
    Prediction[c] = PredictionBrute[c] + modificateur * (Etat[c] - PredictionPrecedente[c]);
    PredictionPrecedente[c] = PredictionBrute[c];
  }
  correcteur(LeProbleme.NbIterations);
  Etat = Prediction;
  decale_historique();
  second_membre(Prediction, Derivees, 3);
}

void UnPas() {
  if (LeProbleme.Methode == MethodePredicteurCorrecteur) {
    if (Demarrage) {
      DemarragePC();
    } else {
      PasPredicteurCorrecteur();
    }
  } else if (LeProbleme.Methode == MethodeRungeKutta) {
    PasRungeKutta();
  }
}

}  // namespace vorn
