// Numbers of the plane frame: where an axis crosses a window that does not hold
// zero (ValeurRonde), how far apart graduations are (UnChiffre), the decimal
// exponent shared by the labels of one axis, and the label texts.
//
// Everything here is plain Extended arithmetic, with no screen: the frame
// drawing (repere.h) and the perspective frame use it.
#pragma once

#include "base/types.h"

namespace vorn {

// Decimal exponent of a positive value v: trunc(L) when L = log10 v is 0 or
// more, else trunc(L) - 1 (so 0.5 gives -1, 0.003 gives -3). Contract: v not
// positive or not finite gives 0.
int ExposantDecimal(Extended v);

// 10^e, exact for e >= 0 up to 10^27, correctly rounded for e < 0.
// Contract: |e| is an exponent of a finite Extended (below 5000).
Extended PuissanceDix(int e);

// The first significant digit of x: 0.37 gives 0.3, 2.5 gives 2, 1234 gives
// 1000; 0 gives 0; x itself when the cut would give 0. Contract: x >= 0.
Extended UnChiffre(Extended x);

// The midpoint of [a, b] cut to as few significant digits as still fall
// strictly inside the interval, at least (b - a) / 10000 away from each end
// ([3.7, 9.2] gives 6, [102, 109] gives 105). Contract: after 30 cuts without
// success, or at once for an empty or non-finite interval, the midpoint itself.
Extended ValeurRonde(Extended a, Extended b);

// Number of cuts after which ValeurRonde gives up and returns the midpoint.
constexpr int CoupesMaxValeurRonde = 30;

// x written with `decimales` decimals, right-aligned in a field of `largeur`
// characters (wider when it does not fit), rounded half away from zero: the
// labels use (5, 1), the exponent (4, 0). A non-finite x gives "NAN", "+INF"
// or "-INF" in the same field.
Chaine TexteFixe(Extended x, int largeur, int decimales);

}  // namespace vorn
