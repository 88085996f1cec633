// The plotter's sheet as SVG, written by us: the bytes cairo's SVG surface
// (1.16, as the desktop draws it in dessin.cpp) gives for the same strokes,
// so that the browser page, which has no cairo, gives the desktop's files.
//
// The drawing is the desktop's: the A4 landscape sheet (297 x 210 mm), one
// stroked path per pen in plotter units under the sheet's transform, then the
// dots of that pen as filled discs in points. Numbers go through what cairo
// does to them: user to device space, rounded to its 24.8 fixed point, back
// to user space for the strokes, printed with "%f" less its trailing zeros
// (more digits below 0.1). The one difference: cairo numbers its surfaces
// in each process, so its group is "surface1" only in a process's first
// drawing (as in vorn-page); ours is always "surface1".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/flux_traceur.h"

namespace vorn {

// 0xRRGGBB of pen 1..8: black, green, cyan, red, magenta, brown, blue, grey
// (pens 2 to 6 as the screen colours that choose them).
std::uint32_t CouleurPlume(int plume);

// The pen's width in plotter units (0.35 mm) and the sheet's scale: points
// per plotter unit.
constexpr double LargeurPlumeTraceur = 0.35 * 40;
constexpr double PointsParUniteTraceur = 72.0 / 25.4 / 40.0;

// The SVG file of `traits`.
std::string SvgTraits(const std::vector<TraitTraceur>& traits);

// A number as cairo's SVG surface prints it.
std::string NombreSvg(double d);

}  // namespace vorn
