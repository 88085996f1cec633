// Clipping of world segments against the clipping box of the window.
//
// The box is the window widened by five times its width and height on each
// side. A point gets a 4-bit code telling which sides of the box it lies
// beyond; a segment is clipped by bisection in real arithmetic (Decoupe), and
// each clipped end is then brought close to the border (Affine) within a
// tolerance, so that the pixel coordinates given to the graphics library stay
// within a few screen sizes of the screen and the library clips the rest.
//
// Pure arithmetic: no screen, no error reports.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/types.h"

namespace vorn {

struct PointMonde {
  Extended x = 0;
  Extended y = 0;
};

struct BoiteMonde {
  Extended xmin = 0;
  Extended xmax = 0;
  Extended ymin = 0;
  Extended ymax = 0;
};

// Bits of a point's code: beyond the right side, the left side, the top, the
// bottom. The sides themselves count as inside.
constexpr std::uint8_t HorsDroite = 1;
constexpr std::uint8_t HorsGauche = 2;
constexpr std::uint8_t HorsHaut = 4;
constexpr std::uint8_t HorsBas = 8;

// The code of (x, y) against `boite`; 0 inside. A coordinate that is not a
// number is beyond both of its sides (x: 1 + 2, y: 4 + 8), so such a point is
// never taken as inside; infinities fall beyond the side they point to.
// Inline: the run loop tests every point, and a call would pass both values
// through memory.
inline std::uint8_t CodeHors(const BoiteMonde& boite, Extended x, Extended y) {
  std::uint8_t code = 0;
  if (reels::isnan(x)) {
    code |= HorsDroite | HorsGauche;
  } else if (x > boite.xmax) {
    code |= HorsDroite;
  } else if (x < boite.xmin) {
    code |= HorsGauche;
  }
  if (reels::isnan(y)) {
    code |= HorsHaut | HorsBas;
  } else if (y > boite.ymax) {
    code |= HorsHaut;
  } else if (y < boite.ymin) {
    code |= HorsBas;
  }
  return code;
}

// Brings the outside end `p` of a segment towards its inside point `i`, by
// bisection, until both coordinates are within (tx, ty) of each other; `p`
// then holds the last midpoint, inside or just outside (or `i` itself when the
// two were already that close). Stops as well when the bisection no longer
// moves (tolerances below the precision of the values).
void Affine(const BoiteMonde& boite, Extended tx, Extended ty, PointMonde& p, PointMonde i);

// Clips the segment p1 p2 (codes c1 and c2) to the box: true when a visible
// part was found, and then p1 and p2 are its two ends; false when the segment
// misses the box (both ends beyond one side, or no bisection midpoint lands
// inside), and then p1 and p2 are meaningless. Both ends must be finite.
bool Decoupe(const BoiteMonde& boite, Extended tx, Extended ty, PointMonde& p1, std::uint8_t c1,
             PointMonde& p2, std::uint8_t c2);

}  // namespace vorn
