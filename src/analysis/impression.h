// Printing from the analysis menu: the print menu and its four jobs (screen
// copy, commented copy, data listing, all of them) on the printer of LPT1,
// tested before every write. The bytes come from devices/imprimante.h; this
// is the dialogue and the sending.
#pragma once

#include <vector>

#include "base/types.h"
#include "ui/fenetres.h"

namespace vorn {

// The print menu, drawn over the analysis menu `analyse`. After the choice
// (Esc included) both menus are removed; a job then asks the title, prints
// its blocks, and on a printer that is not ready or a failed write stops at
// once with ErreurImprimante (what was sent stays sent). The analysis menu is
// drawn again at the end.
void MenuImpression(Menu& analyse);

// The printer status of LPT1 tested up to four times, 10, 100 and 1000 ms
// apart: true as soon as it reads ready.
bool ImprimantePrete();

// Reset, near-letter quality and the lines, each write after ImprimantePrete.
// Returns true when the job failed.
bool ImprimeLignes(const std::vector<Chaine>& lignes);

// The bit-image copy of the whole screen. Returns true when the job failed.
bool CopieEcranImprimante();

// The "ALERTE!" box of a printer that is not ready, until Esc or a click.
void ErreurImprimante();

// The title of the printout, typed in the line editor (empty: no title).
Chaine DemandeTitre();

}  // namespace vorn
