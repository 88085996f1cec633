// Entry of the differential system: a menu listing the three equations as
// they stand; choosing one opens the line editor on it, and the text is
// compiled at once over the program's variables ("xyzuvwtmnpq" in vorn2,
// "xyztmnp" in vorn1). A text that does not compile is never kept: the user is
// told so and types it again. In vorn2 the menu's fourth item leads to the
// Newtonian sources (champs_menu.h).
#pragma once

namespace vorn {

// The "Systeme differentiel" menu, until Esc; the system panel is refreshed
// after each choice. The highlight stays on the last item chosen.
void ChoixSysteme();

// Edits and compiles equation k (1..3) until its text compiles; every attempt
// offers the text as it was on entry. Afterwards TexteEquation[k] and
// FormuleEquation[k] agree, and the error service is in the fatal regime.
void SaisieEquation(int k);

}  // namespace vorn
