// The names the program calls on an Extended (reels::sin, reels::fabs, ...):
// the standard library's, written once; where Extended is the software real
// of the page, reel80_fonctions.h adds its own overloads beside them.
#pragma once

#include <cmath>

namespace vorn::reels {

using std::asinh;
using std::atan;
using std::ceil;
using std::cos;
using std::cosh;
using std::exp;
using std::fabs;
using std::floor;
using std::fmax;
using std::frexp;
using std::isfinite;
using std::isinf;
using std::isnan;
using std::ldexp;
using std::log;
using std::log10;
using std::lround;
using std::nextafter;
using std::signbit;
using std::sin;
using std::sinh;
using std::sqrt;
using std::tan;
using std::trunc;

}  // namespace vorn::reels
