// The raw screen dump: the whole graphics screen as a copy of the adapter's
// video memory, Graphique.NbPlans blocks of Graphique.TaillePlan bytes, plane 0 first, no header
// (64000, 112000 or 153600 bytes on EGA and VGA, 16384 on CGA, 32768 on
// Hercules and AT&T). A file can only be loaded back in the mode that wrote
// it; the toolkit uses it for "image.tmp" when memory is short.
#pragma once

#include "base/types.h"

namespace vorn {

// Writes the screen to file `nom` (code page 437 name, replaced if present).
// Failures: "Erreur disque: impossible d'écrire dans " + nom (27); a file that
// could not be written completely is removed.
void SauveGraphique(const Chaine& nom);

// Puts the screen back from file `nom`. Failures: "Erreur disque: impossible
// de lire " + nom (27); a file shorter than the dump of the current mode is
// refused and the screen is left as it was. Write mode, colours and pen are
// not touched.
void ChargeGraphique(const Chaine& nom);

}  // namespace vorn
