// Reals to text and back, in the C locale, for every standard library the
// programs are built with: std::to_chars and std::from_chars where they take
// long double (the desktop's), the C library's strtold and snprintf where
// they do not (the browser build's). No conversion assumes a 64-bit
// significand.
#pragma once

#include <string_view>

#include "base/types.h"

namespace vorn {

// The value of `texte`, all of it: a decimal real as std::from_chars reads it
// in the general format (no leading space or "+"). False, `valeur` untouched,
// when the text is not one or its value is out of range.
bool LisReelTexte(std::string_view texte, Extended& valeur);

// Writes x into [debut, fin) in the general format with `chiffres`
// significant digits (printf's %.*Lg), or with no `chiffres` (0) in the
// shortest form that reads back as x. Returns the end of what was written
// (debut when it does not fit).
char* EcritReelTexte(char* debut, char* fin, Extended x, int chiffres = 0);

}  // namespace vorn
