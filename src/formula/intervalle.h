// Intervals of values for the bounds analysis of formulas (bornes.cpp): each
// bound taken outward, so that an interval holds every value the guarded
// operations could give at any point in it.
#pragma once

#include <algorithm>
#include <cmath>

#include "base/types.h"

namespace vorn {

struct Intervalle {
  Extended bas = 0;
  Extended haut = 0;
};

namespace intervalle {

constexpr Extended inconnu = 1.01E100L;  // beyond any guarded result
constexpr Intervalle tout{-inconnu, inconnu};
constexpr Extended pi_large = 3.1416L;
constexpr Extended demi_pi_large = 1.5708L;

// Outward by a relative 2^-40, far beyond the rounding of any one step.
inline Intervalle elargi(Intervalle i) {
  i.bas -= reels::fabs(i.bas) * 0x1p-40L;
  i.haut += reels::fabs(i.haut) * 0x1p-40L;
  return i;
}
inline Extended grand(Intervalle i) { return std::max(reels::fabs(i.bas), reels::fabs(i.haut)); }
inline Extended petit(Intervalle i) {
  return i.bas <= 0 && i.haut >= 0 ? 0 : std::min(reels::fabs(i.bas), reels::fabs(i.haut));
}
inline Intervalle coins(Extended a, Extended b, Extended c, Extended d) {
  return elargi({std::min({a, b, c, d}), std::max({a, b, c, d})});
}

}  // namespace intervalle
}  // namespace vorn
