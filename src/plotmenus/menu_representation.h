// The "Representation" menu of the plane view: what is drawn (the quantity on
// the X axis and the Y quantities of up to five curves), how each curve is
// drawn (style and colour), the plot window and whether the next run finds it
// automatically, the switches of the plane frame, and the switch to the
// perspective view.
//
// Everything is written in place in LeProbleme and takes effect at the next
// run. The menus stay on the screen while their actions run; each action
// refreshes the panel that shows what it changed.
#pragma once

namespace vorn {

// Contract: runs the menu until Esc or "Basculer en perspective"; after the
// latter the curves and window panels give way to the two panels of the
// perspective view (Vue = 2, NomVue "perspective").
void MenuRepresentation();

// The window dialog: the four bounds and the automatic-scales switch. Every
// choice refreshes the window panel; on leaving, each pair of bounds is put
// in order (equal bounds are accepted) and the panel refreshed again.
void LimitesTrace();

// The quantities dialog: edit the X quantity or a Y quantity, add a curve
// (its quantity is asked at once; a sixth is refused with "Vous etes trop
// gourmand"), remove one (the Y quantities after it move down; styles and
// colours keep their places), or keep curve 1 alone. The curves panel is
// refreshed after each choice.
void GrandeursTracees();

// Edit and compile the X quantity (SaisieAbscisse) or the Y quantity of curve
// i, 1..5 (SaisieOrdonnee) until the text compiles, every attempt offering the
// text as it was on entry ("Et non..." after a failure). Afterwards the text
// and its compiled form agree and the error service is in the fatal regime.
void SaisieAbscisse();
void SaisieOrdonnee(int i);

// The style menu of every curve in turn, then the colour menu of every curve
// in turn; each is run until an item is chosen (Esc does not skip a curve).
// Colours change only in graphics modes 1 and 2; elsewhere the choice is
// shown and discarded.
void StylesCourbes();
void CouleursCourbes();

}  // namespace vorn
