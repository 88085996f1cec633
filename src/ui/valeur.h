// Numbers as the value entry offers and reads them, as pure functions.
#pragma once

#include "base/types.h"

namespace vorn {

// The value in exponent form with four significant digits, exponent
// shortened: a space or "-", d.ddd, "E", "-" for a negative exponent, and at
// least two exponent digits. 150 gives " 1.500E02", 0.002 " 2.000E-03",
// -0.001 "-1.000E-03", 1E123 " 1.000E123".
Chaine TexteValeur(Extended valeur);

// A plain decimal number, the whole text: leading blanks, an optional sign,
// digits, an optional point and fraction, an optional exponent "E" or "e"
// with optional sign and digits.
//   nombre := blancs* [+|-] chiffre+ ["." chiffre*] [(E|e) [+|-] chiffre+]
// Returns false (valeur untouched) for anything else, trailing blanks
// included.
bool LisNombreDecimal(const Chaine& texte, Extended& valeur);

}  // namespace vorn
