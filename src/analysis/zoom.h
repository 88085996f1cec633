// The zoom ("Loupe" of the image services): a rectangle drawn over the plot
// with the cursor cross becomes the new window of the plot, and the run
// starts the drawing again in it.
#pragma once

#include "base/types.h"

namespace vorn {

// The rubber band between world points (x1, y1) and (x2, y2), corners in any
// order, mapped as the cursor cross is (PixelCurseur): every pixel of its
// outline complemented exactly once, so drawing it twice restores the screen.
// Pixels off the screen are left alone.
void RectangleInverse(Extended x1, Extended y1, Extended x2, Extended y2);

// Contract: the analysis menus are off the screen. With a mouse, a left click
// fixes the first corner and another the second; without one, the arrows
// (5 pixels) and d, g, h, b (1 pixel) move the first corner, then the second,
// each fixed by Enter and held within the present window. Xmin, Xmax, Ymin,
// Ymax of the problem then span the two corners; two corners with the same x
// or the same y leave the window as it was. vorn1 explains before and warns
// after in two boxes. The zoom cannot be cancelled.
void ZoomFenetre();

}  // namespace vorn
