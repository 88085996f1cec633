// The common case of the guarded operations, for the formula evaluator's hot
// loop, in two tiers.
//
// ...Sure tests are cheap sufficient conditions: their thresholds are exact
// in double (no 80-bit constant to load), and whenever one passes, the exact
// test of the guarded operation passes too, so computing the plain result is
// exactly what the operation would return, with nothing reported.
//
// ...Permise tests are the guarded operations' own tests (used by the
// operations themselves and by the evaluator when a Sure test fails).
//
// If both fail, only the guarded operation of errors/arithmetique.h may be
// called: it reports and returns its neutral result. Keep in step with
// arithmetique.cpp.
#pragma once

#include <cmath>
#include <numbers>

#include "errors/arithmetique.h"

namespace vorn {

// ln B and ln b, the thresholds of Exp, correctly rounded (the standard
// library's log is not a constant expression everywhere).
constexpr Extended LnBorneMaxi = 0xe.6422daa5aa78ce4p+4L;
constexpr Extended LnBorneMini = -0xe.6422daa5aa78ce4p+4L;

// The constants of the inverse functions.
constexpr Extended PiArc = std::numbers::pi_v<Extended>;
constexpr Extended DemiPiArc = PiArc / 2;
constexpr Extended SeuilArc = 0.7L;  // where ACos and ASin change formula
constexpr Extended LnDeux = std::numbers::ln2_v<Extended>;

// ---- Exact tests ----

// Addextended: true when x + y stays within +-B.
inline bool AdditionPermise(Extended x, Extended y) {
  return x >= 0 ? !(y > BorneMaxi - x) : !(y < -BorneMaxi - x);
}

inline bool MultiplicationPermise(Extended x, Extended y) {
  const Extended ax = reels::fabs(x);
  const Extended ay = reels::fabs(y);
  return ax <= 1 || ay <= 1 || (1 / ax) * BorneMaxi > ay;
}

// Divextended (y = 0 fails it).
inline bool DivisionPermise(Extended x, Extended y) {
  const Extended ay = reels::fabs(y);
  return ay >= 1 || (y != 0 && ay * BorneMaxi > reels::fabs(x));
}

inline bool CarrePermis(Extended x) {
  const Extended ax = reels::fabs(x);
  return ax <= 1 || (1 / ax) * BorneMaxi > ax;
}

// ---- Cheap sufficient tests ----

// |x|, |y| <= 4E99: B - x >= 6E99 > y when x >= 0, -B - x <= -6E99 < y otherwise.
inline bool AdditionSure(Extended x, Extended y) {
  return reels::fabs(x) <= 4E99 && reels::fabs(y) <= 4E99;
}

// |x|, |y| < 1E49: (1 / |x|) * B > 1E51 > |y| whatever the rounding.
inline bool MultiplicationSure(Extended x, Extended y) {
  return reels::fabs(x) < 1E49 && reels::fabs(y) < 1E49;
}

// |y| >= 1, or |y| >= 1E-49 and |x| < 1E49: |y| * B >= 1E51 > |x|.
inline bool DivisionSure(Extended x, Extended y) {
  const Extended ay = reels::fabs(y);
  return ay >= 1 || (ay >= 1E-49 && reels::fabs(x) < 1E49);
}

inline bool CarreSur(Extended x) { return reels::fabs(x) < 1E49; }

// 2E-100 > b.
inline bool LnSur(Extended x) { return x > 2E-100; }

// ln b < -230.25 <= x < 230.25 < ln B.
inline bool ExpSure(Extended x) { return x >= -230.25 && x < 230.25; }

// ACh reports below 1 only.
inline bool AChSure(Extended x) { return x >= 1; }

// ACos and ASin report outside [-1, 1] (and on a NaN) only.
inline bool ArcSur(Extended x) { return reels::fabs(x) <= 1; }

// Within ]-1, 1[, 1 + x and 1 - x lie in [2^-64, 2] (exact near the ends),
// so their quotient is within [2^-65, 2^65]: no sum, quotient or logarithm
// reports.
inline bool AThSure(Extended x) { return reels::fabs(x) < 1; }

// Ch and Sh: both exponentials within ExpSure.
inline bool ChSure(Extended x) { return reels::fabs(x) < 230.25; }

// |x| <= 1.5 < pi / 2: |cos x| >= 0.07, so DivisionSure passes.
inline bool TgSure(Extended x) { return reels::fabs(x) <= 1.5; }

// ---- Values of the functions where they report nothing ----
// The very expressions of the routines (arithmetique.cpp computes its values
// through these), so a value given here is the routine's bit for bit.

// Exp where it does not report (x below ln B, or a NaN, which gives 0).
inline Extended ValeurExpBornee(Extended x) { return x >= LnBorneMini ? reels::exp(x) : 0; }

inline Extended ValeurACh(Extended x) {
  return LnDeux + reels::log((x / 2) * (reels::sqrt(1 - 1 / x / x) + 1));
}

inline Extended ValeurACos(Extended x);
// Within [-SeuilArc, SeuilArc] the arc sine's own formula, beyond it through
// the arc cosine (a NaN takes the first: no recursion without end).
inline Extended ValeurASin(Extended x) {
  if (!(reels::fabs(x) > SeuilArc)) return reels::atan(x / reels::sqrt(1 - x * x));
  return DemiPiArc - ValeurACos(x);
}
// Below -SeuilArc through the symmetry, a NaN taking the last formula.
inline Extended ValeurACos(Extended x) {
  if (reels::fabs(x) < SeuilArc) return DemiPiArc - ValeurASin(x);
  if (x < 0) return PiArc - ValeurACos(-x);
  return reels::atan(reels::sqrt(1 / x / x - 1));
}

// Addextended(x, 1), Subextended(1, x), their quotient and its logarithm.
inline Extended ValeurATh(Extended x) { return 0.5L * reels::log((x + 1) / (1 - x)); }

inline Extended ValeurCh(Extended x) {
  const Extended montante = ValeurExpBornee(x);
  const Extended descendante = ValeurExpBornee(-x);
  return montante / 2 + descendante / 2;
}

inline Extended ValeurSh(Extended x) {
  const Extended montante = ValeurExpBornee(x);
  const Extended descendante = ValeurExpBornee(-x);
  return (montante - descendante) / 2;
}

inline Extended ValeurTg(Extended x) { return reels::sin(x) / reels::cos(x); }

// Th never reports: its exponential's argument is never positive (or is a
// NaN, which Exp takes to 0).
inline Extended ValeurTh(Extended x) {
  if (x >= 0) {
    const Extended e = ValeurExpBornee(-2 * x);
    return (1 - e) / (e + 1);
  }
  const Extended e = ValeurExpBornee(2 * x);
  return (e - 1) / (e + 1);
}

// ---- Direct forms: true with r set, or false (call the guarded operation) ----

inline bool EssaieAddition(Extended x, Extended y, Extended& r) {
  if (!AdditionSure(x, y) && !AdditionPermise(x, y)) return false;
  r = x + y;
  return true;
}

// Subextended adds -y; x + (-y) and x - y are the same number.
inline bool EssaieSoustraction(Extended x, Extended y, Extended& r) {
  if (!AdditionSure(x, y) && !AdditionPermise(x, -y)) return false;
  r = x - y;
  return true;
}

inline bool EssaieMultiplication(Extended x, Extended y, Extended& r) {
  if (!MultiplicationSure(x, y) && !MultiplicationPermise(x, y)) return false;
  r = x * y;
  return true;
}

inline bool EssaieDivision(Extended x, Extended y, Extended& r) {
  if (!DivisionSure(x, y) && !DivisionPermise(x, y)) return false;
  r = x / y;
  return true;
}

inline bool EssaieCarre(Extended x, Extended& r) {
  if (!CarreSur(x) && !CarrePermis(x)) return false;
  r = x * x;
  return true;
}

inline bool EssaieRacine(Extended x, Extended& r) {
  if (!(x >= 0)) return false;
  r = reels::sqrt(x);
  return true;
}

inline bool EssaieLn(Extended x, Extended& r) {
  if (!LnSur(x) && !(x > BorneMini)) return false;
  r = reels::log(x);
  return true;
}

inline bool EssaieExp(Extended x, Extended& r) {
  if (ExpSure(x)) {
    r = reels::exp(x);
    return true;
  }
  if (!(x < LnBorneMaxi)) return false;  // reported (or NaN: Exp decides)
  r = x >= LnBorneMini ? reels::exp(x) : 0;
  return true;
}

// The functions ACh, ACos, ASin, ATh, Ch, Sh and Tg: true with the routine's
// value exactly where the routine reports nothing, false elsewhere (where
// only the routine may be called). Not inline: only their Sure forms are hot.
bool EssaieACh(Extended x, Extended& r);
bool EssaieACos(Extended x, Extended& r);
bool EssaieASin(Extended x, Extended& r);
bool EssaieATh(Extended x, Extended& r);
bool EssaieCh(Extended x, Extended& r);
bool EssaieSh(Extended x, Extended& r);
bool EssaieTg(Extended x, Extended& r);

// Puissextended: whole exponents up to 15 by repeated guarded products (then
// one division for a negative exponent), other exponents through exp(y ln x).
// Not inline: the evaluator inlines only the square.
bool EssaiePuissance(Extended x, Extended y, Extended& r);

}  // namespace vorn
