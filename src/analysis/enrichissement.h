// Annotations: text written on the drawing where the user puts a text cursor,
// in the annotation font, size and colour of the problem state
// (FonteEnrichissement, TailleEnrichissement, CouleurEnrichissement).
#pragma once

namespace vorn {

// The text cursor at pixel (x, y): column x from y - trunc(h/2) to
// y + trunc(h/2) complemented, h being the height of "E" in the text style in
// force. Drawing it twice restores the screen; pixels off the screen are left
// alone.
void BarreTexte(int x, int y);

// Contract: the analysis menus are off the screen. With a mouse the bar
// follows the pointer, a left click (once the mouse has moved) asks a text and
// writes it at the bar, the right button ends. Without one the arrows move the
// bar by 10 pixels, a printable key other than the space asks a text starting
// with it, Esc ends. The text is justified left and centred vertically, one
// pixel right of the bar, in CouleurEnrichissement in graphics modes 1 and 2
// and colour 15 in the others. Afterwards the drawing colour, the text style
// (default font, size 1, centred both ways) and the library colour (14 in
// modes 1 and 2, else 15) are set back.
void Enrichit();

}  // namespace vorn
