// Line input and value entry.
//
// SaisieLigne opens a band along the bottom of the graphics screen (y maxY-60
// to maxY-4, white frame, a line at maxY-46), shows the title centred at
// (maxX/2, maxY-53) and lets the user edit the prefix's continuation over
// three rows of 79 characters, a "^" under the insertion point. Keys and
// limits are those of ui/editeur.h; Enter ends (there is no cancel) and the
// band's pixels are put back.
//
// SaisieValeur offers a value in the short exponent form (ui/valeur.h) and
// asks again after the "Erare humanum est" box until the text compiles as a
// formula without variables. The value stored is the text read as a decimal
// number, or, for other formulas (2*PI, PI/2, "3 "), the formula's value
// through the guarded operations, an evaluation error being refused like a
// bad text. A text returned exactly as offered keeps the old value (the
// offered text holds only four digits).
#pragma once

#include "base/types.h"

namespace vorn {

// The typed text, without the prefix. The mouse cursor is hidden meanwhile.
Chaine SaisieLigne(const Chaine& titre, const Chaine& prefixe, const Chaine& initial);

// Edits `valeur` as text and stores the accepted value. Leaves the error
// service in the recording regime.
void SaisieValeur(const Chaine& titre, const Chaine& prefixe, Extended& valeur);

}  // namespace vorn
