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

#include "errors/arithmetique.h"

namespace vorn {

// ln B and ln b, the thresholds of Exp, correctly rounded (the standard
// library's log is not a constant expression everywhere).
constexpr Extended LnBorneMaxi = 0xe.6422daa5aa78ce4p+4L;
constexpr Extended LnBorneMini = -0xe.6422daa5aa78ce4p+4L;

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

// Puissextended: whole exponents up to 15 by repeated guarded products (then
// one division for a negative exponent), other exponents through exp(y ln x).
// Not inline: the evaluator inlines only the square.
bool EssaiePuissance(Extended x, Extended y, Extended& r);

}  // namespace vorn
