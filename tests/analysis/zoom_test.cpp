// The zoom: the rubber band, the corners by keyboard and by mouse, the window
// they give, and the run started again in it.
#include "analysis/zoom.h"

#include <gtest/gtest.h>

#include "analysis/banc_analyse.h"
#include "analysis/curseur.h"
#include "analysis/menu_analyse.h"
#include "simulation/integrateurs.h"
#include "run/lancement.h"

namespace vorn {
namespace {

class ZoomEssai : public essais::BancAnalyse {
 protected:
  std::vector<std::uint8_t> dessin;

  void SetUp() override {
    BancAnalyse::SetUp();
    motif(0);
    dessin = ecran();
  }
  // The script of a zoom, with vorn1's two boxes closed.
  static void zoom(std::vector<std::string> lignes) {
    if constexpr (Ordre == 1) {
      lignes.insert(lignes.begin(), "key Esc");
      lignes.push_back("key Esc");
    }
    script(lignes);
    ZoomFenetre();
  }
  static void fenetre_attendue(Extended xmin, Extended xmax, Extended ymin, Extended ymax) {
    const Probleme& p = LeProbleme;
    EXPECT_NEAR(static_cast<double>(p.Xmin), static_cast<double>(xmin), 1e-12);
    EXPECT_NEAR(static_cast<double>(p.Xmax), static_cast<double>(xmax), 1e-12);
    EXPECT_NEAR(static_cast<double>(p.Ymin), static_cast<double>(ymin), 1e-12);
    EXPECT_NEAR(static_cast<double>(p.Ymax), static_cast<double>(ymax), 1e-12);
  }
  // A run of a system at rest, t from 0 to 2 against y quantity `ordonnee`.
  static void lance_course(const Chaine& ordonnee, const std::vector<std::string>& lignes) {
    Probleme& p = LeProbleme;
    for (int i = 1; i <= 3; ++i) essais::pose_equation(i, "0");
    grandeurs("t", {ordonnee});
    p.Methode = MethodeRungeKutta;
    p.Pas = 0.5L;
    p.ReseauPas[1] = 0.5L;
    p.TempsFinal = 2;
    script(lignes);
    LanceCalcul();
  }
  static void fenetre_initiale() {
    Probleme& p = LeProbleme;
    p.Xmin = p.Ymin = -10;
    p.Xmax = p.Ymax = 10;
  }
};

TEST_F(ZoomEssai, RubberBandComplementsEachOutlinePixelOnce) {
  // World points of pixels (64, 35) and (319, 174) in the window (-10, 10, -10, 10).
  const Extended xa = -10 + 64 * 20.0L / 639 + 1e-9L, ya = 10 - 35 * 20.0L / 349 - 1e-9L;
  const Extended xb = -10 + 319 * 20.0L / 639 + 1e-9L, yb = 10 - 174 * 20.0L / 349 - 1e-9L;
  RectangleInverse(xa, ya, xb, yb);
  const std::vector<std::uint8_t> trace = ecran();
  int changes = 0;
  for (int y = 0; y <= bgi::MaxY(); ++y) {
    for (int x = 0; x <= bgi::MaxX(); ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x);
      const bool bord = ((y == 35 || y == 174) && x >= 64 && x <= 319) || ((x == 64 || x == 319) && y >= 35 && y <= 174);
      ASSERT_EQ(trace[i], bord ? (~dessin[i] & 15) : dessin[i]) << x << ", " << y;
      changes += bord;
    }
  }
  EXPECT_EQ(changes, 2 * 256 + 2 * 138);
  // Corners in any order draw the same outline; drawing it again erases it.
  for (const auto& [x1, y1, x2, y2] : {std::tuple{xb, yb, xa, ya}, {xa, yb, xb, ya}, {xb, ya, xa, yb}}) {
    RectangleInverse(xa, ya, xb, yb);
    ASSERT_EQ(ecran(), dessin);
    RectangleInverse(x1, y1, x2, y2);
    EXPECT_EQ(ecran(), trace);
  }
  RectangleInverse(xa, ya, xb, yb);
  // A band of one row is still drawn once.
  RectangleInverse(xa, ya, xb, ya);
  EXPECT_EQ(bgi::LisPixel(100, 35), ~dessin[35 * 640 + 100] & 15);
  RectangleInverse(xa, ya, xb, ya);
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(ZoomEssai, KeyboardCornersFromLowerRightToUpperLeft) {
  // The first corner is held at the window's lower right corner (10, -10).
  // The second starts beyond it, (11, -11); its first move brings it back
  // into the window, the other 29 move it 5 pixels each.
  zoom({"key Right 70", "key Down 70", "key Enter", "key Left 30", "key Up 30", "key Enter"});
  const Extended pas_x = 10 * 10.0L / 639, pas_y = 10 * 10.0L / 349;
  fenetre_attendue(10 - 29 * pas_x, 10, -10, -10 + 30 * pas_y);
  EXPECT_EQ(LeProbleme.Xmax, 10);
  EXPECT_EQ(LeProbleme.Ymin, -10);
  // Only the band and the second cross are on the screen.
  const Probleme nouveau = LeProbleme;
  fenetre_initiale();
  CroixInverse(nouveau.Xmin, nouveau.Ymax);
  RectangleInverse(10, -10, nouveau.Xmin, nouveau.Ymax);
  EXPECT_EQ(ecran(), dessin);
  if constexpr (Ordre == 1) {
    EXPECT_TRUE(message_en(11, 11, "Fonction zoom:",
                           {"Positionner le curseur dans un coin", "du rectangle sur lequel se fera le",
                            "zoom, puis appuyer sur enter.", "Un deuxieme curseur apparait alors",
                            "Le positionner de telle façon que ", "le rectangle visualise soit celui",
                            "choisi, puis faire enter. Le trace ", "repart alors depuis le debut, dans",
                            "la nouvelle fenetre.", "Esc ou clic pour poursuivre..."}));
    EXPECT_TRUE(message_en(100, 40, "ATTENTION!",
                           {"Patience: le calcul reprend", "depuis le debut.", "Si un trace hors ecran est",
                            "signale, continuer le trace...", "", "Esc ou clic pour continuer"}));
  } else {
    EXPECT_FALSE(contient("Fonction zoom:"));
  }
}

TEST_F(ZoomEssai, SecondCornerLeftWhereItStartsGivesATwentiethOfTheWindow) {
  // Other keys change nothing.
  zoom({"type x", "key Enter", "type z", "key Enter"});
  fenetre_attendue(1, 2, 0, 1);
}

TEST_F(ZoomEssai, MouseCornersInEitherOrderGiveTheSameWindow) {
  avec_souris();
  const std::vector<std::string> ordres[] = {
      {"mouse 600 300", "mouse 600 300 left", "mouse 600 300", "mouse 100 50", "mouse 100 50 left", "mouse 100 50"},
      {"mouse 100 50", "mouse 100 50 left", "mouse 100 50", "mouse 600 300", "mouse 600 300 left", "mouse 600 300"},
  };
  for (const auto& o : ordres) {
    fenetre_initiale();
    zoom(o);
    fenetre_attendue(-10 + 100 * 20.0L / 639, -10 + 600 * 20.0L / 639, 10 - 300 * 20.0L / 349, 10 - 50 * 20.0L / 349);
  }
}

TEST_F(ZoomEssai, ACornerIsFixedByAClickOfItsOwn) {
  avec_souris();
  // "Loupe" chosen with the left button: the button still held does not fix
  // the first corner (in vorn1 it closes the box), nor does the first
  // corner's click fix the second.
  script({"type t", "mouse 60 127", "mouse 60 127 left", "mouse 120 60 left", "mouse 120 60", "mouse 120 60 left",
          "mouse 300 200 left", "mouse 300 200", "mouse 300 200 left", "mouse 300 200"});
  bool retour = false;
  MenuAnalyse(retour);
  EXPECT_TRUE(LaCourse.RelanceLoupe);
  fenetre_attendue(-10 + 120 * 20.0L / 639, -10 + 300 * 20.0L / 639, 10 - 200 * 20.0L / 349, 10 - 60 * 20.0L / 349);
}

TEST_F(ZoomEssai, FlatRectangleKeepsTheWindow) {
  avec_souris();
  zoom({"mouse 100 50", "mouse 100 50 left", "mouse 100 50", "mouse 100 200", "mouse 100 200 left", "mouse 100 200"});
  fenetre_attendue(-10, 10, -10, 10);
}

TEST_F(ZoomEssai, RectangleTooNarrowToBeDrawnKeepsTheWindow) {
  // A window 6.39E-96 wide: a rectangle one pixel wide would be 1E-98 wide,
  // too narrow for the window routine's scale.
  avec_souris();
  Probleme& p = LeProbleme;
  p.Xmin = 0;
  p.Xmax = 6.39E-96L;
  LaCourse.DemiX = p.Xmax / 2;
  zoom({"mouse 100 50", "mouse 100 50 left", "mouse 100 50", "mouse 101 200", "mouse 101 200 left", "mouse 101 200"});
  EXPECT_EQ(p.Xmin, 0);
  EXPECT_EQ(p.Xmax, 6.39E-96L);
  fenetre_attendue(0, 6.39E-96L, -10, 10);
  EXPECT_EQ(LisErreur(), 0);
}

TEST_F(ZoomEssai, RunStartsAgainInTheNewWindow) {
  // After the run, the analysis menu: "Traiter image...", "Loupe", both
  // corners where they start; the window (1, 2, 0, 1) does not hold the
  // first point: "Continuer"; the restarted run ends in the menu again.
  if constexpr (Ordre == 1) {
    lance_course("t", {"type t", "type l", "key Esc", "key Enter", "key Enter", "key Esc", "type c", "key Esc"});
  } else {
    lance_course("t", {"type t", "type l", "key Enter", "key Enter", "type c", "key Esc"});
  }
  fenetre_attendue(1, 2, 0, 1);
  EXPECT_EQ(Monde.Fenetre.xmin, 1);
  EXPECT_EQ(Monde.Fenetre.ymax, 1);
  EXPECT_EQ(LaCourse.DemiX, 0.5L);
  EXPECT_EQ(compte("Votre choix:"), 2);
  EXPECT_FALSE(LaCourse.RelanceLoupe);
}

TEST_F(ZoomEssai, RunStartsAgainAfterAZoomFromTheAlert) {
  // A plotted quantity beyond reason. Each pass: "Continuer" in the
  // off-screen menu, Esc in the alert, then the analysis menu: the zoom the
  // first time, back to the main menu the second.
  if constexpr (Ordre == 1) {
    lance_course("2E99", {"type c", "key Esc", "type t", "type l", "key Esc", "key Enter", "key Enter", "key Esc",
                          "type c", "key Esc", "type r"});
  } else {
    lance_course("2E99", {"type c", "key Esc", "type t", "type l", "key Enter", "key Enter", "type c", "key Esc",
                          "type r"});
  }
  fenetre_attendue(1, 2, 0, 1);
  EXPECT_EQ(Monde.Fenetre.xmin, 1);
  EXPECT_EQ(compte("ALERTE!!!"), 2);
  EXPECT_TRUE(LaCourse.RetourMenuPrincipal);
}

}  // namespace
}  // namespace vorn
