// The derivative of a formula with respect to one of its letters, as a formula
// of the language over the same parameters: built from the tree by the rules
// of every function and operator, then simplified as it is built (constants
// folded, terms 0 and factors 1 removed, x^1 and x^0 reduced).
//
// Where the formula has a value but no derivative (ABS and MAR at 0, INT,
// FRAC and CR at the integers, SQRT at 0, ACOS, ASIN and ACH at their ends,
// a power of exponent below 1 at 0), the derivative keeps the argument of
// that function as a condition: EvalueDerivee11 / 7 test them at the point
// and say that the derivative does not exist there, instead of a value.
//
//   Derive(f, 'X', d)                       d := df/dX; false if too large
//   EvalueDerivee11(d, {x,...,q}, valeur)   value, no derivative, or an error
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/types.h"
#include "formula/formule.h"

namespace vorn {

// What makes a derivative fail to exist at a value a of a function's argument.
enum class GenreSingularite : std::uint8_t {
  Nul,         // a = 0
  Entier,      // a is a whole number
  PlusMoinsUn  // a = 1 or a = -1
};

struct Singularite {
  std::shared_ptr<const Arbre> Argument;  // over the parameters of the formula
  GenreSingularite Genre = GenreSingularite::Nul;
};

struct Derivee {
  Formule Valeur;  // the derivative; TexteSource its text in the language
  char Lettre = 0; // upper case
  std::vector<Singularite> Singularites;
};

// Builds df/d(lettre) (either case) into d. f must hold a tree. False, with d
// emptied, when the derivative would exceed the size the evaluator takes (a
// few thousand nodes or too deep a nesting). Reports nothing.
bool Derive(const Formule& f, char lettre, Derivee& d);

enum class IssueDerivee : std::uint8_t {
  Valeur,        // the derivative exists; its value is given
  NonDerivable,  // the formula has no derivative at this point
  Erreur         // an operation of the derivative failed (outside its domain...)
};

// The derivative at the point (values in the order of the parameter list, as
// Evalue11 / Evalue7). Runs in the recording regime and leaves the regime and
// the pending code as it found them; ValeursVariables is bound as
// Evalue11 / Evalue7 binds it.
IssueDerivee EvalueDerivee11(const Derivee& d, const std::array<Extended, 11>& valeurs, Extended& valeur);
IssueDerivee EvalueDerivee7(const Derivee& d, const std::array<Extended, 7>& valeurs, Extended& valeur);

}  // namespace vorn
