// The graphic cursor of the analysis menu: a cross drawn by inverting pixels
// and moved with the mouse or the keyboard over the drawing, with the world
// coordinates of its centre read out on the bottom strip of the screen.
#pragma once

#include "base/types.h"

namespace vorn {

// Complements the colour number of pixel (x, y); a pixel off the screen is
// left alone.
void InversePixel(int x, int y);

// The pixel of world point (x, y) for the cursor and the zoom: column
// (x - Xmin) / (2 DemiX) * maxx, row (Ymax - y) / (2 DemiY) * maxy, truncated
// toward zero. False for a point so far off the screen (or not a number) that
// nothing of a cursor there can show.
bool PixelCurseur(Extended x, Extended y, int& px, int& py);

// The world point under mouse position (mx, my): Xmin + mx / maxx * 2 DemiX,
// Ymax - my / maxy * 2 DemiY.
void PositionMonde(int mx, int my, Extended& x, Extended& y);

// Contract: inverts (bitwise complement of the colour number) the 11 pixels of
// row py from px - 5 to px + 5, then the 11 of column px from py - 5 to py + 5,
// where (px, py) is the pixel of world point (x, y) in the window of the
// drawing (Xmin, Ymax, LaCourse.DemiX, DemiY), truncated toward zero. The
// centre is inverted twice; calling it twice at the same point restores the
// screen. Pixels off the screen are left alone.
void CroixInverse(Extended x, Extended y);

// Next cursor position for an extended key (scan code): Up/Down move y by 5
// pixels of the drawing, Right/Left move x by 5 pixels; any other key leaves
// the position.
void DeplacementRapide(int code, Extended& x, Extended& y);

// Next cursor position for a letter: "d"/"g" move x by one pixel right/left,
// "h"/"b" move y by one pixel up/down.
void DeplacementLent(int touche, Extended& x, Extended& y);

// The cursor loop of AccesGraphique alone: the cross is left at (x, y), its
// last position, and the drawing colour is logical colour 7.
void PlaceCurseur(Extended& x, Extended& y);

// Contract: the cursor loop ("accés Graphique aux valeurs"). With a mouse the
// cross follows the pointer until the right button alone; without one the
// arrows move it fast and d, g, h, b slowly until Esc. The read-out strip (the
// bottom 16 rows) is put back afterwards, and "Le curseur doit:" asks whether
// the cross stays on the drawing. The analysis menu must not be on the screen.
void AccesGraphique();

}  // namespace vorn
