// Whole-program tests of what is drawn: the real vorn2 and vorn1 on the
// harmonic oscillator (a circle of radius 8 in the x, y plane) with a second
// curve y = x / 2 added through the representation menu, run in the plane
// view, then switched to the perspective view in the box -10..10 and run
// again; headless, and once in the SDL window under a virtual X server with
// its snapshots compared to the headless ones.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "banc_programmes.h"

namespace vorn {
namespace {

using banc::Execution;
using banc::couleur_autour;
using banc::pixel;
using banc::xvfb_run;
namespace fs = std::filesystem;

using banc::Variante;
using banc::variante1;
using banc::variante2;

using banc::oscillateur;
using banc::quitte;
using banc::titres;
using banc::valeur;

// Representation, Grandeurs, "rajouter une courbe" (item 3 with one curve):
// its quantity at once; then back to the main menu.
const std::string deuxieme_courbe =
    "type r\ntype g\nkey Down\nkey Down\nkey Enter\n" + valeur("x/2") + "key Esc\nkey Esc\n";

// The two runs: plane, then perspective in the box -10..10 on every axis.
std::string script(const Variante& v) {
  std::string s = titres + oscillateur(v.ordre) + deuxieme_courbe;
  s += "type l\nsnap plane.png\ntype r\n";
  s += std::string("type r\n") + (v.ordre == 2 ? "type t\n" : "type b\n");  // switch to perspective
  s += "type r\n";                                                          // the perspective menu
  s += "type b\n" + valeur("-10") + "type o\n" + valeur("-10") + "type e\n" + valeur("-10");
  s += "type x\n" + valeur("10") + "type y\n" + valeur("10") + "type z\n" + valeur("10") + "key Esc\n";
  s += "type l\nsnap perspective.png\ntype r\n";
  return s + quitte;
}

// Plane: curve 1 (colour 3) on the circle, curve 2 (colour 9) on the line
// y = x / 2 for x in -8..8, in the window -10..10 of a 640 x 350 screen.
void verifie_plan(const ImageLue& i) {
  ASSERT_EQ(i.largeur, 640);
  ASSERT_EQ(i.hauteur, 350);
  const auto colonne = [](double x) { return static_cast<int>(std::lround((x + 10) * 639 / 20)); };
  const auto rangee = [](double y) { return static_cast<int>(std::lround((10 - y) * 349 / 20)); };
  for (int a = 0; a < 360; a += 15) {
    const double t = a * std::numbers::pi / 180;
    const int x = colonne(8 * std::cos(t)), y = rangee(8 * std::sin(t));
    if (x < 200 && y < 90) continue;  // under the analysis menu
    EXPECT_TRUE(couleur_autour(i, x, y, 3)) << a << " degrees";
  }
  for (double x = 1; x <= 7.5; x += 1.3) EXPECT_TRUE(couleur_autour(i, colonne(x), rangee(x / 2), 9)) << x;
  EXPECT_FALSE(couleur_autour(i, colonne(4), rangee(-2), 9));
}

// Perspective: the circle (curve 1 alone) where the box -10..10 with no
// angle projects it: U = (y + 10) s - (x + 10) k sin 30, V = 10 - (x + 10) k cos 30,
// with k = 1 / cos 30 and s = tan 30, in the window U in +-20 s, V in +-20.
void verifie_perspective(const ImageLue& i) {
  ASSERT_EQ(i.largeur, 640);
  const double s = std::tan(std::numbers::pi / 6), k = 1 / std::cos(std::numbers::pi / 6);
  const auto colonne = [&](double u) { return static_cast<int>(std::lround((u + 20 * s) * 639 / (40 * s))); };
  const auto rangee = [](double v) { return static_cast<int>(std::lround((20 - v) * 349 / 40)); };
  int vus = 0;
  for (int a = 0; a < 360; a += 15) {
    const double t = a * std::numbers::pi / 180;
    const double x = 8 * std::cos(t), y = 8 * std::sin(t);
    const double u = (y + 10) * s - (x + 10) * k * 0.5, v = 10 - (x + 10) * k * std::cos(std::numbers::pi / 6);
    const int c = colonne(u), r = rangee(v);
    if (c < 200 && r < 90) continue;
    EXPECT_TRUE(couleur_autour(i, c, r, 3)) << a << " degrees: (" << c << ", " << r << ")";
    ++vus;
  }
  EXPECT_GT(vus, 15);
  // Curve 2 (x / 2) is not drawn in this view.
  int bleus = 0;
  for (int y = 0; y < i.hauteur; ++y)
    for (int x = 0; x < i.largeur; ++x) bleus += pixel(i, x, y) == 9;
  EXPECT_EQ(bleus, 0);
}

class Representation : public banc::BancProgramme, public ::testing::WithParamInterface<Variante> {
 protected:
  Representation() : BancProgramme("vorn_representation_") {}
  const Variante& v() const { return GetParam(); }
  Execution lance(bool fenetre = false) { return BancProgramme::lance(v().chemin, {}, {}, script(v()), fenetre); }
};

bool dessine(const Execution& e, const std::string& texte) {
  const std::string fin = " \"" + texte + "\"";
  for (const std::string& l : e.trace)
    if (l.size() > fin.size() && l.compare(l.size() - fin.size(), fin.size(), fin) == 0) return true;
  return false;
}

TEST_P(Representation, TwoCurvesInThePlaneThenThePerspectiveView) {
  const Execution e = lance();
  ASSERT_EQ(e.code, 0) << e.erreurs;
  EXPECT_EQ(e.trace.back(), "exit 0");
  EXPECT_TRUE(dessine(e, "Courbe 2: x/2"));
  EXPECT_TRUE(dessine(e, "*   Limites   *"));
  EXPECT_TRUE(dessine(e, "Xmin=-1.0E+0001"));
  EXPECT_FALSE(dessine(e, "POINT HORS ECRAN!"));
  verifie_plan(image("plane.png"));
  verifie_perspective(image("perspective.png"));
}

TEST_P(Representation, BothViewsInTheRealWindow) {
  if (xvfb_run.empty()) GTEST_SKIP() << "xvfb-run or the SDL backend is missing";
  const Execution sans_fenetre = lance();
  ASSERT_EQ(sans_fenetre.code, 0);
  fs::rename(repertoire_ / "plane.png", repertoire_ / "plane_headless.png");
  fs::rename(repertoire_ / "perspective.png", repertoire_ / "perspective_headless.png");
  const Execution fenetre = lance(true);
  ASSERT_EQ(fenetre.code, 0) << fenetre.erreurs;
  EXPECT_EQ(fenetre.trace, sans_fenetre.trace);
  const ImageLue plan = image("plane.png");
  const ImageLue perspective = image("perspective.png");
  verifie_plan(plan);
  verifie_perspective(perspective);
  EXPECT_EQ(plan.couleurs, image("plane_headless.png").couleurs);
  EXPECT_EQ(perspective.couleurs, image("perspective_headless.png").couleurs);
}

INSTANTIATE_TEST_SUITE_P(Programmes, Representation, ::testing::Values(variante2, variante1),
                         [](const ::testing::TestParamInfo<Variante>& i) { return std::string(i.param.nom); });

}  // namespace
}  // namespace vorn
