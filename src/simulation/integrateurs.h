// Right-hand side and the two integrators of the differential system.
//
// The state vector Etat holds t first, then the unknowns (vorn2: t, u, v, w, x,
// y, z; vorn1: t, x, y, z). Every working array is global and fixed in size, so
// a run allocates nothing. Two-dimensional arrays are indexed [component][column].
//
// Methods (Methode of LeProbleme, rows of problem/methodes.h): 2, Runge-Kutta of order 4 in Gill's form with
// its rounding accumulators GillQ; 1, Adams-Bashforth-Moulton of order 4 with a
// modifier, started by three Gill steps and iterating its corrector
// NbIterations times (NbIterations + 1 on the starting step).
//
// Call order for a run (the run loop's part): InitTrajectoire once, then UnPas
// once per plotted point. The equations must have been compiled into
// LeProbleme.FormuleEquation, and InitCoefficientsGill (or InitIntegrateurs)
// must have filled GillA/B/C: whoever starts the program or a run does it.
#pragma once

#include <array>
#include <cstdint>

#include "problem/probleme.h"

namespace vorn {

using Colonnes = std::array<Reels<5>, NbComposantes>;    // [0..N][0..4]


// Plotting of the three intermediate points of DemarragePC; called with the
// new Etat unless LeProbleme.EchellesAuto holds. Null: nothing is drawn. The
// run loop installs TracePoint here.
using TraceurEtat = void (*)(const Vecteur& etat);

// The working arrays of the two methods, kept between steps.
struct TravailIntegrateurs {
  // Gill's form. Column 0 of GillY holds the state at the start of a step and
  // column 0 of GillQ the accumulators carried from step to step; the four
  // stages of a step live in locals and are not stored in columns 1..4.
  Colonnes GillY{};
  Colonnes GillQ{};
  Reels<5> GillA{}, GillB{}, GillC{};  // [1..4], filled by InitCoefficientsGill

  // Predictor-corrector: right-hand side at t(n-3)..t(n) in columns 0..3 of
  // Derivees, at the predicted point (last corrector pass) in column 4.
  Colonnes Derivees{};
  Vecteur Prediction{};
  Vecteur PredictionBrute{};       // this step's prediction before the modifier
  Vecteur PredictionPrecedente{};  // previous step's prediction before the modifier
  bool Demarrage = true;           // the predictor-corrector has no history yet

  TraceurEtat TracePointDemarrage = nullptr;
  // Right-hand-side evaluations since the last InitIntegrateurs (for tests
  // and benchmarks; it costs one increment per evaluation).
  std::uint64_t NbAppelsSecondMembre = 0;
  std::uint64_t NbPasNatifs = 0;  // Gill steps made by machine code (same use)
};

extern TravailIntegrateurs LesIntegrateurs;

// Gill's step may run as machine code made for the equations when they are
// plain arithmetic (same values, codes and trail as the portable step, which
// takes over whenever a value leaves the bounds that prove it); false keeps
// the portable step (tests compare the two).
extern bool PasNatifPermis;

// Fills GillA, GillB, GillC with the exact coefficients, 1/sqrt(2) through Sqrt.
void InitCoefficientsGill();

// Every working array 0, Demarrage true, no plotting hook, counter 0, and the
// coefficients filled anew.
void InitIntegrateurs();

// Start of a run: Etat := ConditionsInitiales; GillQ column 0 := 0; GillY
// column 0 := Etat; Demarrage := true.
void InitTrajectoire();

// The right-hand side at state s into column k of cible: component 0 gets 1
// (dt/dt); components 1..3 the three equations (plus the Newtonian field in
// vorn2); in vorn2 components 4..6 get u, v, w. Evaluation runs in the
// recording regime; an error ends the program through ArretProgramme.
void SecondMembre(const Vecteur& s, Colonnes& cible, int k);
// The same on column colonne of source (a stage of GillY).
void SecondMembre(const Colonnes& source, int colonne, Colonnes& cible, int k);

void PasRungeKutta();            // one Gill step of size Pas from GillY column 0
void DemarragePC();              // starting step of the predictor-corrector
void PasPredicteurCorrecteur();  // one regular predictor-corrector step
void UnPas();                    // one step of the chosen method

// The steps of size Pas the next UnPas makes: the starting steps and the
// first regular one when the method builds a history first, else 1.
int PasDuProchainUnPas();

// UnPas, making at most `restants` steps (>= 1): a start that would make
// more stops after the starting Gill steps that fit (its history unfinished:
// the trajectory ends there). Returns the steps made.
std::int64_t UnPasAuPlus(std::int64_t restants);

}  // namespace vorn
