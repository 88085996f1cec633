// The "Champs newtoniens" menu of vorn2: add, edit and remove the fixed point
// sources whose field is added to the typed accelerations (simulation/champs.h).
#pragma once

namespace vorn {

// Runs the menu until Esc. "Rajouter masse/charge" adds a source (nothing
// happens with 15 already) and asks its value and position; "Enlever tout"
// only resets the count, so the old values are offered again when sources are
// added back; "Masse n°k" edits source k. In vorn1 it returns at once.
void MenuChamps();

}  // namespace vorn
