// Reals as the panels, the data dialogs and the read-outs write them: the
// exponent form of a field width, as the old run-time library wrote reals.
//
// A field of width w gives a sign place (a space or "-"), one digit, a point,
// d = max(1, w - 9) digits, "E", the exponent's sign and four exponent digits:
// d + 9 characters, so width 9 gives 10 characters (" 1.5E+0000") and width 12
// gives 12 (" 1.500E+0002"). Wider fields give more digits (at most 18).
#pragma once

#include "base/types.h"

namespace vorn {

// x in the exponent form of a field of `largeur` characters (see above).
// Infinities and NaNs, which no stored value holds, are written " INF", "-INF"
// and " NAN".
Chaine TexteReel(Extended x, int largeur);

// The item of a data dialog: prefix, then the value at width 12, cut to 60
// characters.
Chaine ArticleValeur(const Chaine& prefixe, Extended x);

}  // namespace vorn
