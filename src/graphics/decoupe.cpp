// Clipping by bisection. Every loop halves a segment, so it ends after at most
// a few thousand steps even for ends near the limits of the extended range; the
// "no progress" tests stop it when the two ends are adjacent values, which
// happens when the box is narrower than the spacing of the values around it.
#include "graphics/decoupe.h"

#include <cmath>

namespace vorn {

namespace {

PointMonde milieu(const PointMonde& a, const PointMonde& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

bool meme_point(const PointMonde& a, const PointMonde& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

void Affine(const BoiteMonde& boite, Extended tx, Extended ty, PointMonde& p, PointMonde i) {
  PointMonde m = i;
  while (reels::fabs(i.x - p.x) > tx || reels::fabs(i.y - p.y) > ty) {
    m = milieu(p, i);
    if (meme_point(m, p) || meme_point(m, i)) break;
    if (CodeHors(boite, m.x, m.y) == 0) {
      i = m;
    } else {
      p = m;
    }
  }
  p = m;
}

bool Decoupe(const BoiteMonde& boite, Extended tx, Extended ty, PointMonde& p1, std::uint8_t c1,
             PointMonde& p2, std::uint8_t c2) {
  bool trouve = false;
  PointMonde m;
  if (c1 == 0) {
    m = p1;
    trouve = true;
  }
  if (c2 == 0) {
    m = p2;
    trouve = true;
  }
  while ((c1 & c2) == 0 && !trouve) {
    const PointMonde milieu_segment = milieu(p1, p2);
    if (meme_point(milieu_segment, p1) || meme_point(milieu_segment, p2)) break;
    const std::uint8_t cm = CodeHors(boite, milieu_segment.x, milieu_segment.y);
    if (cm == 0) {
      m = milieu_segment;
      trouve = true;
    } else if ((cm & c1) != 0) {
      p1 = milieu_segment;
      c1 = cm;
    } else {
      p2 = milieu_segment;
      c2 = cm;
    }
  }
  if (trouve) {
    if (c1 != 0) Affine(boite, tx, ty, p1, m);
    if (c2 != 0) Affine(boite, tx, ty, p2, m);
  }
  return trouve;
}

}  // namespace vorn
