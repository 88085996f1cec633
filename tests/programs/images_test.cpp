// Whole-program tests of the work on a finished drawing: the real vorn2 and
// vorn1 draw the harmonic oscillator's circle, then save the screen, clear it
// and load it back; overlay measured points; and zoom, the run starting again
// in the new window.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "banc_programmes.h"

namespace vorn {
namespace {

using banc::Execution;
using banc::pixel;
namespace fs = std::filesystem;

using banc::Variante;
using banc::variante1;
using banc::variante2;

class Images : public banc::BancProgramme, public ::testing::WithParamInterface<Variante> {
 protected:
  Images() : BancProgramme("vorn_images_") {}

  const Variante& v() const { return GetParam(); }

  // The circle drawn, then `analyse` in the analysis menu, back to the main
  // menu and the end.
  Execution dessine_puis(const std::string& analyse) {
    return lance(v().chemin, {}, {}, banc::titres + banc::oscillateur(v().ordre) + "type l\n" + analyse + "type r\n" + banc::quitte);
  }
};

TEST_P(Images, SavedScreenComesBackAfterClearing) {
  const Execution e = dessine_puis(
      "snap avant.png\n"
      "type t\ntype s\ntype cercle\nkey Enter\n"  // saved
      "type t\ntype f\n"                          // cleared
      "snap efface.png\n"
      "type t\ntype c\ntype e\nkey Enter\n"       // loaded over the screen
      "snap apres.png\n");
  ASSERT_EQ(e.code, 0) << e.erreurs;
  EXPECT_EQ(fs::file_size(repertoire_ / "cercle.pic"), 112024u);
  const ImageLue avant = image("avant.png"), efface = image("efface.png"), apres = image("apres.png");
  int differences = 0, allumes = 0;
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (x < 200 && y < 90) continue;  // the analysis menu
      differences += pixel(avant, x, y) != pixel(apres, x, y);
      allumes += pixel(efface, x, y) != 0;
    }
  }
  EXPECT_EQ(differences, 0);
  EXPECT_EQ(allumes, 0);
}

TEST_P(Images, MeasuredPointsAreDrawnAsCrosses) {
  std::ofstream(repertoire_ / "mesures.asc", std::ios::binary) << "  4 -4\r\n-4\t4\r\n5 5 note\r\n";
  const Execution e = dessine_puis("type a\ntype c\nkey Enter\nsnap points.png\n");
  ASSERT_EQ(e.code, 0) << e.erreurs;
  const ImageLue i = image("points.png");
  const auto colonne = [](double x) { return static_cast<int>(std::lround((x + 10) * 639 / 20)); };
  const auto rangee = [](double y) { return static_cast<int>(std::lround((10 - y) * 349 / 20)); };
  EXPECT_EQ(pixel(i, colonne(4) + 2, rangee(-4)), 7);
  EXPECT_EQ(pixel(i, colonne(5), rangee(5) - 2), 7);
  EXPECT_NE(pixel(i, colonne(-4) + 2, rangee(4)), 7);  // the tab makes one word
}

TEST_P(Images, ZoomStartsTheRunAgainInTheNewWindow) {
  // Corners clicked at pixels (100, 50) and (300, 200): the first point of
  // the circle, (8, 0), lies outside the new window: the off-screen menu,
  // "Continuer", then the analysis menu again at the end of the restarted run.
  // vorn1 explains first (Esc) and warns after (closed by the held click).
  const std::string coins =
      "mouse 100 50\nmouse 100 50 left\nmouse 100 50\nmouse 300 200\nmouse 300 200 left\nmouse 300 200\n";
  const Execution e = dessine_puis("type t\ntype l\n" + std::string(v().ordre == 1 ? "key Esc\n" : "") + coins +
                                   "type c\nsnap fin.png\n");
  ASSERT_EQ(e.code, 0) << e.erreurs;
  EXPECT_EQ(compte(e, "Votre choix:"), 2);
  EXPECT_EQ(compte(e, "POINT HORS ECRAN!"), 1);
  EXPECT_EQ(compte(e, "Fonction zoom:"), v().ordre == 1 ? 1 : 0);
  // The circle x = 8 cos t, y = 8 sin t crosses the new window at x = -4,
  // y = sqrt(48), drawn where the window maps it.
  const double xmin = -10 + 100 * 20.0 / 639, xmax = -10 + 300 * 20.0 / 639;
  const double ymin = 10 - 200 * 20.0 / 349, ymax = 10 - 50 * 20.0 / 349;
  const int x = static_cast<int>(std::lround((-4 - xmin) * 639 / (xmax - xmin)));
  const int y = static_cast<int>(std::lround((ymax - std::sqrt(48.0)) * 349 / (ymax - ymin)));
  const ImageLue i = image("fin.png");
  bool vu = false;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) vu = vu || pixel(i, x + dx, y + dy) == 3;
  }
  EXPECT_TRUE(vu) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Variantes, Images, ::testing::Values(variante2, variante1),
                         [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
}  // namespace vorn
