// The common case of the guarded operations, inline, for the formula
// evaluator's hot loop.
//
// Each Essaie... form either returns true with r set to exactly what the
// guarded operation of errors/arithmetique.h would return for these operands,
// that operation reporting nothing, or returns false: the caller must then call
// the guarded operation itself (registered, reporting, neutral result). The
// tests here are the operations' own tests or cheaper sufficient ones (a pass
// here always implies a pass there), so both paths give identical results.
// Keep in step with arithmetique.cpp.
#pragma once

#include <cmath>

#include "errors/arithmetique.h"

namespace vorn {

// ln B and ln b, the thresholds of Exp.
constexpr Extended LnBorneMaxi = std::log(BorneMaxi);
constexpr Extended LnBorneMini = std::log(BorneMini);

// Magnitudes below this multiply (and square) within B with a wide margin:
// (1 / |x|) * B > 1E51 > |y| whatever the rounding.
constexpr Extended FacteurSur = 1E49L;

// The test of Addextended: true when x + y stays within +-B.
inline bool AdditionPermise(Extended x, Extended y) {
  return x >= 0 ? !(y > BorneMaxi - x) : !(y < -BorneMaxi - x);
}

// The test of Multextended (exact form).
inline bool MultiplicationPermise(Extended x, Extended y) {
  const Extended ax = std::fabs(x);
  const Extended ay = std::fabs(y);
  return ax <= 1 || ay <= 1 || (1 / ax) * BorneMaxi > ay;
}

// The test of Divextended (y = 0 fails it).
inline bool DivisionPermise(Extended x, Extended y) {
  const Extended ay = std::fabs(y);
  return ay >= 1 || (y != 0 && ay * BorneMaxi > std::fabs(x));
}

inline bool EssaieAddition(Extended x, Extended y, Extended& r) {
  if (!AdditionPermise(x, y)) return false;
  r = x + y;
  return true;
}

inline bool EssaieSoustraction(Extended x, Extended y, Extended& r) {
  return EssaieAddition(x, -y, r);
}

inline bool EssaieMultiplication(Extended x, Extended y, Extended& r) {
  const Extended ax = std::fabs(x);
  const Extended ay = std::fabs(y);
  if ((ax < FacteurSur && ay < FacteurSur) || ax <= 1 || ay <= 1) {
    r = x * y;
    return true;
  }
  return false;
}

inline bool EssaieDivision(Extended x, Extended y, Extended& r) {
  if (!DivisionPermise(x, y)) return false;
  r = x / y;
  return true;
}

inline bool EssaieCarre(Extended x, Extended& r) {
  if (!(std::fabs(x) < FacteurSur)) return false;
  r = x * x;
  return true;
}

inline bool EssaieRacine(Extended x, Extended& r) {
  if (!(x >= 0)) return false;
  r = std::sqrt(x);
  return true;
}

inline bool EssaieLn(Extended x, Extended& r) {
  if (!(x > BorneMini)) return false;
  r = std::log(x);
  return true;
}

inline bool EssaieExp(Extended x, Extended& r) {
  if (!(x < LnBorneMaxi)) return false;
  r = x >= LnBorneMini ? std::exp(x) : 0;
  return true;
}

// Puissextended: whole exponents up to 15 by repeated guarded products (then
// one division for a negative exponent), other exponents through exp(y ln x).
inline bool EssaiePuissance(Extended x, Extended y, Extended& r) {
  if (std::fabs(y) <= 15 && std::trunc(y) == y) {
    const int n = static_cast<int>(y);
    const int m = n < 0 ? -n : n;
    Extended p = 1;
    for (int k = 0; k < m; ++k) {
      if (!EssaieMultiplication(p, x, p)) return false;
    }
    if (n < 0) return EssaieDivision(1, p, r);
    r = p;
    return true;
  }
  if (x == 0 && y > 0) {
    r = 0;
    return true;
  }
  Extended l = 0;
  Extended produit = 0;
  return EssaieLn(x, l) && EssaieMultiplication(y, l, produit) && EssaieExp(produit, r);
}

}  // namespace vorn
