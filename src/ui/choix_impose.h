// Menus that cannot be escaped: Esc and the right button are ignored and the
// menu is run again until an item is chosen.
#pragma once

#include "ui/fenetres.h"

namespace vorn {

// Contract: menu drawn; returns 1..Nombre. Between two escaped runs it waits
// for the next input (AttendsEntree), so a right button held down does not
// spin: the menu answers again once the user lets go.
int ChoixMenuImpose(Menu& menu);

}  // namespace vorn
