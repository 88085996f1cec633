// The phase plane of the problem: the plane view's X and Y quantities when
// each is one state letter (vorn1: two of x, y, z; vorn2: two of x, y, z, u,
// v, w). The other state letters are held at their initial values and t at
// its initial value, which makes a plane field of the right-hand side.
//
// Equilibria are searched by Newton's method on the components the two
// letters need (the letters themselves, and the state letters their
// equations read that are not held constant by the system: Lorenz's z for x
// and y), at most three, with the Jacobian from the exact derivatives of the
// equations (formula/derivee.h) and, in vorn2, of the Newtonian field. The
// eigenvalues of the Jacobian give the nature of the point.
//
// Everything here evaluates in the recording regime and gives the regime
// and the pending code back as it found them: a formula that fails is a
// false result, never the end of the program.
#pragma once

#include <array>
#include <complex>
#include <functional>
#include <vector>

#include "formula/derivee.h"
#include "problem/probleme.h"

namespace vorn {

using Complexe = std::complex<long double>;

enum class RefusPlan { Aucun, Perspective, PasDeuxLettres, DeriveeImpossible };

struct PlanPhase {
  int X = 0, Y = 0;                     // components of Etat on the axes (1..N)
  std::array<int, 3> Actives{};         // components Newton solves for, X and Y first
  int NbActives = 0;
  bool Autonome = true;                 // t is not read by the equations of the actives
  // Newton would need more than three components (vorn2's plane of x and y
  // with their velocities): the field, the nullclines and the trajectories
  // still work, the equilibria do not.
  bool TropDeVariables = false;
  Vecteur Base{};                       // the held values: the initial conditions
  // d(component i)/d(component j) of the equations, for the actives (the
  // velocity components of vorn2 and the field are handled apart).
  std::vector<Derivee> Derivees;  // [i * NbComposantes + k]
  const Derivee& DeriveeDe(int i, int k) const {
    return Derivees[static_cast<std::size_t>(i * NbComposantes + k)];
  }
};

// The phase plane of LeProbleme, from its plotted quantities and initial
// conditions (Aucun: it can be used).
RefusPlan PreparePlan(PlanPhase& plan);

// The whole right-hand side at state s (t first) into d (d[0] = 1): false
// when an evaluation fails.
bool Vitesse(const Vecteur& s, Vecteur& d);

enum class Nature { Col, NoeudStable, NoeudInstable, FoyerStable, FoyerInstable, Centre, Degenere };

// The text of a nature: "col", "noeud stable", ... "centre (lin\x82" "aris\x82)".
Chaine NomNature(Nature n);

struct Equilibre {
  Vecteur Point{};
  int N = 0;  // number of active variables: 2 or 3
  std::array<Complexe, 3> ValeursPropres{};
  Nature Genre = Nature::Degenere;
  int DimensionStable = 0, DimensionInstable = 0;
};

enum class IssueEquilibre { Trouve, NonConvergent, Singulier, Echec, NonDerivable, TropDeVariables };

// Newton from depart (its actives as starting values, the rest as held):
// at most 50 iterations.
IssueEquilibre ChercheEquilibre(const PlanPhase& plan, const Vecteur& depart, Equilibre& e);

// Eigenvalues and nature of an n x n real matrix (n = 2 or 3), for tests too.
void ValeursPropres(int n, const std::array<std::array<long double, 3>, 3>& a, std::array<Complexe, 3>& lambda);
void Classe(Equilibre& e);

// One step of Gill's method of size h from s, with its rounding accumulators
// q (0 at the start of a trajectory), by the right-hand side above and the
// coefficients of the integrators; false when an evaluation fails (s and q
// unchanged).
bool PasGill(Vecteur& s, Vecteur& q, Extended h);

// The trajectory from state depart, forwards (sens 1) or backwards (-1): Gill
// steps of sens * Pas while t has not passed TempsFinal, or t0 - (TempsFinal
// - t0) backwards (t0 the time of depart): the first step beyond is the last,
// as in a run. It stops before that after pas_max steps, when an evaluation
// fails or when point, called with each new state, returns false. Returns the
// last state.
Vecteur Trajectoire(const Vecteur& depart, int sens, int pas_max, const std::function<bool(const Vecteur&)>& point);

}  // namespace vorn
