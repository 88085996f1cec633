// The analysis menu, drawn over a finished or interrupted drawing: read values
// with the cursor, show or keep the current state, change the step or the
// curve styles, see the problem's data, and go back to the run or to the main
// menu.
#pragma once

namespace vorn {

// Contract: runs the menu until the user leaves it (Esc, the right button,
// "Retour menu principal", or the zoom). On return retour_menu_principal is
// true when "Retour menu principal" was chosen, and LaCourse.RelanceLoupe when
// the zoom replaced the window; with neither, the caller carries on where it
// was. The drawing under the menu is left as it was, except for a cursor
// cross the user chose to leave.
void MenuAnalyse(bool& retour_menu_principal);

}  // namespace vorn
