// Where the window puts the picture: whole factors when they fill the
// drawable well enough, else the largest rectangle of the area's shape.
#include <gtest/gtest.h>

#include <array>

#include "platform/zone.h"

namespace vorn {
namespace {

TEST(ZoneImage, WholeFactorsWhenTheyFillTheDrawableElseTheLargestFit) {
  struct Cas {
    int sortie_l, sortie_h, aire_l, aire_h;
    std::array<int, 4> zone;  // x, y, width, height
  };
  const Cas cas[] = {
      {640, 480, 640, 480, {0, 0, 640, 480}},
      {1280, 1024, 640, 480, {0, 32, 1280, 960}},     // twice, bars above and below
      {2560, 1920, 640, 480, {0, 0, 2560, 1920}},     // a high-DPI drawable: four times
      {1920, 1080, 640, 480, {320, 60, 1280, 960}},   // twice fills 8/9 of 1440 x 1080
      {1366, 768, 640, 480, {171, 0, 1024, 768}},     // once would leave it small
      {1000, 500, 640, 480, {180, 10, 640, 480}},
      {320, 240, 640, 480, {0, 0, 320, 240}},         // smaller than the area
      {1280, 1024, 720, 540, {0, 32, 1280, 960}},     // Hercules
      {1440, 1080, 720, 540, {0, 0, 1440, 1080}},
      {0, 0, 640, 480, {0, 0, 0, 0}},
      {800, 600, 0, 0, {0, 0, 800, 600}},
  };
  for (const Cas& c : cas) {
    const Zone z = ZoneImage(c.sortie_l, c.sortie_h, c.aire_l, c.aire_h);
    EXPECT_EQ((std::array{z.x, z.y, z.largeur, z.hauteur}), c.zone)
        << c.sortie_l << "x" << c.sortie_h << " for " << c.aire_l << "x" << c.aire_h;
  }
}

}  // namespace
}  // namespace vorn
