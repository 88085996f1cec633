// The elementary functions of Reel80, in namespace reels beside the standard
// library's (which the same names give for the other types).
//
// Exact, as the x87 and the C library give them: fabs, sqrt, trunc, floor,
// ceil, frexp, ldexp, nextafter, lround and the tests. The others (sin, cos,
// tan, atan, exp, log) go through the host's long double: the value is
// converted exactly, computed by the host's library and rounded to nearest;
// where long double is the x87 format, that is the desktop's result itself.
#pragma once

#include <cmath>

#include "base/reel80.h"
#include "base/reels_standard.h"

namespace vorn::reels {

inline Reel80 fabs(Reel80 x) { return Reel80::DeBits(x.Significande(), x.SigneExposant() & 0x7FFFu); }
inline Reel80 sqrt(Reel80 x) { return Racine(x); }
inline bool signbit(Reel80 x) { return x.Negatif(); }
// A refused pattern is a NaN here, as the x87's comparisons take it.
inline bool isnan(Reel80 x) { return x.CommeNaN(); }
inline bool isinf(Reel80 x) {
  return x.Exposant() == reel80::ExposantMax && x.Significande() == reel80::BitEntier;
}
inline bool isfinite(Reel80 x) { return !x.CommeNaN() && x.Exposant() != reel80::ExposantMax; }

Reel80 trunc(Reel80 x);
inline Reel80 fmax(Reel80 a, Reel80 b) { return isnan(a) || a < b ? b : a; }
Reel80 floor(Reel80 x);
Reel80 ceil(Reel80 x);
Reel80 frexp(Reel80 x, int* exposant);
Reel80 ldexp(Reel80 x, int exposant);
Reel80 nextafter(Reel80 x, Reel80 vers);
long lround(Reel80 x);

Reel80 sin(Reel80 x);
Reel80 cos(Reel80 x);
Reel80 tan(Reel80 x);
Reel80 atan(Reel80 x);
Reel80 sinh(Reel80 x);
Reel80 cosh(Reel80 x);
Reel80 asinh(Reel80 x);
Reel80 exp(Reel80 x);
Reel80 log(Reel80 x);
Reel80 log10(Reel80 x);

}  // namespace vorn::reels
