// Whole-program tests of the main path: the real vorn2 and vorn1, run headless
// on scripts in a scratch directory: a system typed through the dialogs and
// run, the main menu and the leaving dialog, problem files saved and loaded,
// and one run in the SDL window under a virtual X server.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "banc_programmes.h"

namespace vorn {
namespace {

using banc::compte;
using banc::Execution;
using banc::lis_fichier;
using banc::couleur_autour;
using banc::pixel;
using banc::xvfb_run;
namespace fs = std::filesystem;

// The program under test and what differs between the two.
using banc::Variante;
using banc::variante1;
using banc::variante2;

using banc::quitte;
using banc::titres;
using banc::valeur;

std::string oscillateur(const Variante& v) { return banc::oscillateur(v.ordre); }

class Boucle : public banc::BancProgramme, public ::testing::WithParamInterface<Variante> {
 protected:
  Boucle() : BancProgramme("vorn_boucle_") {}

  const Variante& v() const { return GetParam(); }

  Execution lance(const std::string& script, bool fenetre = false) {
    return BancProgramme::lance(v().chemin, {}, {}, script, fenetre);
  }

  std::string fichier(const std::string& nom) { return lis_fichier(repertoire_ / (nom + v().extension)); }
};

// The circle of radius 8 in the window -10..10 of a 640 x 350 screen, in
// curve colour 3, away from the analysis menu in the top-left corner.
void verifie_cercle(const ImageLue& i) {
  ASSERT_EQ(i.largeur, 640);
  ASSERT_EQ(i.hauteur, 350);
  const auto colonne = [](double x) { return static_cast<int>(std::lround((x + 10) * 639 / 20)); };
  const auto rangee = [](double y) { return static_cast<int>(std::lround((10 - y) * 349 / 20)); };
  int vus = 0;
  for (int a = 0; a < 360; a += 5) {
    const double t = a * std::numbers::pi / 180;
    const int x = colonne(8 * std::cos(t));
    const int y = rangee(8 * std::sin(t));
    if (x < 200 && y < 90) continue;
    EXPECT_TRUE(couleur_autour(i, x, y, 3)) << a << " degrees: (" << x << ", " << y << ")";
    ++vus;
    // Radius 6 and 9.5: off the curve.
    EXPECT_NE(pixel(i, colonne(6 * std::cos(t)), rangee(6 * std::sin(t))), 3) << a;
    EXPECT_NE(pixel(i, colonne(9.5 * std::cos(t)), rangee(9.5 * std::sin(t))), 3) << a;
  }
  EXPECT_GT(vus, 50);
}

TEST_P(Boucle, HarmonicOscillatorTypedAndRunDrawsItsCircle) {
  const Execution e = lance(titres + oscillateur(v()) + "type l\nsnap trace.png\ntype r\n" + quitte);
  ASSERT_EQ(e.code, 0) << e.erreurs;
  EXPECT_EQ(e.trace.back(), "exit 0");
  EXPECT_GE(compte(e, "Votre choix:"), 1);
  // The panels of the second main menu show what was typed.
  EXPECT_GE(compte(e, v().ordre == 2 ? "d2x/dt2= -x" : "dx/dt= y"), 2);
  EXPECT_GE(compte(e, "x0= 8.0E+0000"), 2);
  verifie_cercle(image("trace.png"));
}

// A run that ends by itself is not cut when the script is used up: it runs to
// its end, the snap that follows shows the whole drawing, and the wait after
// the run ends the program.
TEST_P(Boucle, RunWithTheScriptUsedUpGoesToItsEnd) {
  const Execution e = lance(titres + oscillateur(v()) + "type l\nsnap trace.png\n");
  EXPECT_EQ(e.code, 3) << e.erreurs;
  EXPECT_NE(e.erreurs.find("script épuisé: le programme attend encore une entrée"), std::string::npos) << e.erreurs;
  verifie_cercle(image("trace.png"));
}

TEST_P(Boucle, EscapeIsIgnoredInTheMainMenu) {
  const Execution e = lance(titres + "key Esc\nkey Esc\nkey Esc\nsnap menu.png\n" + quitte);
  ASSERT_EQ(e.code, 0) << e.erreurs;
  EXPECT_EQ(compte(e, "Menu principal"), 1);
  EXPECT_EQ(compte(e, "Abandon du programme demandé"), 1);
  // The menu is still up, "Simulation" highlighted.
  const ImageLue i = image("menu.png");
  EXPECT_NE(pixel(i, 20, 10 + 8 * 2 + 11), pixel(i, 20, 10 + 8 * 1 + 11));
}

TEST_P(Boucle, LeavingDialogAnswers) {
  // "x" asks again, "n" goes back to the menu, "oui" ends.
  const Execution e = lance(titres + "type t\ntype x\nkey Enter\ntype n\nkey Enter\ntype t\ntype oui\nkey Enter\n");
  ASSERT_EQ(e.code, 0) << e.erreurs;
  EXPECT_EQ(compte(e, "Abandon du programme demandé"), 3);
  EXPECT_EQ(compte(e, "Menu principal"), 1);
  EXPECT_EQ(e.trace.back(), "exit 0");
}

// Save, change, load, save again: both files are the same bytes.
TEST_P(Boucle, SaveThenLoadRestoresEveryStoredField) {
  const std::string sauve = "type f\ntype s\ntype essai\nkey Enter\nkey Esc\ntype mon essai\nkey Enter\n";
  const std::string change = "type s\ntype m\ntype z\n" + valeur("x*y") + "key Esc\ntype o\ntype r\nkey Esc\n";
  const std::string charge = "type f\ntype c\nkey Enter\n";
  const std::string resauve = "type f\ntype s\ntype autre\nkey Enter\nkey Enter\n";
  const Execution e = lance(titres + oscillateur(v()) + sauve + change + charge + resauve + quitte);
  ASSERT_EQ(e.code, 0) << e.erreurs;
  const std::string premier = fichier("essai");
  ASSERT_EQ(premier.size(), v().taille);
  EXPECT_EQ(fichier("autre"), premier);
  // The panels after loading show the saved equation and comment again.
  EXPECT_GE(compte(e, v().ordre == 2 ? "d2z/dt2= 0" : "dz/dt= 0"), 2);
  EXPECT_GE(compte(e, "mon essai"), 2);
}

TEST_P(Boucle, RefusedShortFileLeavesTheProblemUnchanged) {
  // The same problem saved once after a refused load and once without it.
  const std::string sauve = "type f\ntype s\ntype NOM\nkey Enter\nkey Enter\n";
  const auto sauve_sous = [&](const std::string& nom) {
    return std::string(sauve).replace(sauve.find("NOM"), 3, nom);
  };
  const Execution reference = lance(titres + oscillateur(v()) + sauve_sous("reference") + quitte);
  ASSERT_EQ(reference.code, 0) << reference.erreurs;
  fs::rename(repertoire_ / (std::string("reference") + v().extension), repertoire_ / "reference.bin");
  std::ofstream(repertoire_ / (std::string("COURT") + (v().ordre == 2 ? ".PB2" : ".PB1")), std::ios::binary)
      << std::string(100, 'x');
  const Execution e =
      lance(titres + oscillateur(v()) + "type f\ntype c\nkey Enter\nkey Esc\n" + sauve_sous("apres") + quitte);
  ASSERT_EQ(e.code, 0) << e.erreurs;
  EXPECT_EQ(compte(e, "Helas..."), 1);
  EXPECT_EQ(compte(e, "Ce fichier n\\\"est pas un fichier de probleme."), 1);
  const std::string apres = fichier("apres");
  ASSERT_EQ(apres.size(), v().taille);
  EXPECT_EQ(apres, lis_fichier(repertoire_ / "reference.bin"));
}

// Reading the record as the layout tables give it.
struct Enregistrement {
  std::string octets;
  long double reel(std::size_t o) const {
    long double x = 0;
    std::memcpy(&x, octets.data() + o, 10);  // the x87 extended real is the file's format
    return x;
  }
  int entier(std::size_t o) const {
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(octets[o]) |
                                     (static_cast<std::uint8_t>(octets[o + 1]) << 8));
  }
  std::string chaine(std::size_t o) const {
    return octets.substr(o + 1, static_cast<std::uint8_t>(octets[o]));
  }
  int octet(std::size_t o) const { return static_cast<std::uint8_t>(octets[o]); }
};

TEST_P(Boucle, SavedFileFollowsTheLayoutTables) {
  // Parameter m = 2.5 and, in vorn2, one source of value 3 at (1, 2, -1).
  std::string script = titres + oscillateur(v()) + "type s\ntype a\ntype p\ntype m\n" + valeur("2.5") + "key Esc\n";
  if (v().ordre == 2) {
    script += "type m\ntype +\ntype r\n" + valeur("3") + valeur("1") + valeur("2") + valeur("-1") +
              "key Esc\nkey Esc\n";
  }
  script += "key Esc\ntype f\ntype s\ntype disposition\nkey Enter\nkey Esc\ntype commentaire\nkey Enter\n" + quitte;
  const Execution e = lance(script);
  ASSERT_EQ(e.code, 0) << e.erreurs;
  const Enregistrement r{fichier("disposition")};
  ASSERT_EQ(r.octets.size(), v().taille);
  EXPECT_EQ(r.octets.substr(0, 256), std::string(256, '\0'));
  if (v().ordre == 2) {
    EXPECT_EQ(r.chaine(256), "-x");
    EXPECT_EQ(r.chaine(512), "-y");
    EXPECT_EQ(r.chaine(768), "0");
    EXPECT_EQ(r.reel(1024), 0);     // t0
    EXPECT_EQ(r.reel(1034), 8);     // x0
    EXPECT_EQ(r.reel(1074), 8);     // v0
    EXPECT_EQ(r.entier(1094), 1);   // NbConditions
    EXPECT_EQ(r.reel(1096 + 400), 8);  // row x (k = 4), set 1
    EXPECT_EQ(r.reel(1096 + 200), 8);  // row v (k = 2), set 1
    EXPECT_EQ(r.reel(1796), 6.3L);
    EXPECT_EQ(r.chaine(1806), "x");
    EXPECT_EQ(r.chaine(2062), "y");
    EXPECT_EQ(r.reel(3342), 0.01L);
    EXPECT_EQ(r.entier(3352), 1);  // StyleCourbe[1]
    EXPECT_EQ(r.entier(3362), 1);  // ModeTrace
    EXPECT_EQ(r.entier(3364), 1);  // Vue
    EXPECT_EQ(r.entier(3366), 1);  // Methode
    EXPECT_EQ(r.reel(3368), -10);
    EXPECT_EQ(r.reel(3398), 10);
    EXPECT_EQ(r.reel(3408), 2.5L);      // m
    EXPECT_EQ(r.reel(3448), 2.5L);      // m, set 1
    EXPECT_EQ(r.entier(3848), 1);       // NbParametres
    EXPECT_EQ(r.chaine(3850), "commentaire");
    EXPECT_EQ(r.entier(4106), 1);       // NbCourbes
    EXPECT_EQ(r.reel(4108 + 10), 10);   // BorneSupX
    for (std::size_t o = 4198; o <= 4205; ++o) EXPECT_EQ(r.octet(o), o == 4202 ? 0 : 1) << o;
    EXPECT_EQ(r.entier(4206), 1);       // NbMasses
    EXPECT_EQ(r.reel(4208), 3);
    EXPECT_EQ(r.reel(4358), 1);
    EXPECT_EQ(r.reel(4508), 2);
    EXPECT_EQ(r.reel(4658), -1);
  } else {
    EXPECT_EQ(r.chaine(256), "y");
    EXPECT_EQ(r.chaine(512), "-x");
    EXPECT_EQ(r.reel(1034), 8);         // x0
    EXPECT_EQ(r.entier(1064), 1);       // NbConditions
    EXPECT_EQ(r.reel(1066 + 100), 8);   // row x (k = 1), set 1
    EXPECT_EQ(r.reel(1466), 6.3L);
    EXPECT_EQ(r.chaine(1476), "x");
    EXPECT_EQ(r.chaine(1732), "y");
    EXPECT_EQ(r.reel(3012), 0.01L);
    EXPECT_EQ(r.entier(3022), 1);
    EXPECT_EQ(r.entier(3034), 1);       // Vue
    EXPECT_EQ(r.entier(3036), 1);       // Methode
    EXPECT_EQ(r.reel(3038), -10);
    EXPECT_EQ(r.reel(3078), 2.5L);
    EXPECT_EQ(r.reel(3108), 2.5L);
    EXPECT_EQ(r.entier(3408), 1);
    EXPECT_EQ(r.chaine(3410), "commentaire");
    EXPECT_EQ(r.entier(3666), 1);
    EXPECT_EQ(r.reel(3668 + 10), 10);
    for (std::size_t o = 3758; o <= 3765; ++o) EXPECT_EQ(r.octet(o), o == 3762 ? 0 : 1) << o;
  }
}

// The same run in the SDL window on a virtual X server.
TEST_P(Boucle, RunInTheRealWindow) {
  if (xvfb_run.empty()) GTEST_SKIP() << "xvfb-run or the SDL backend is missing";
  const std::string script = titres + oscillateur(v()) + "type l\nsnap trace.png\ntype r\n" + quitte;
  const Execution sans_fenetre = lance(script);
  ASSERT_EQ(sans_fenetre.code, 0);
  fs::rename(repertoire_ / "trace.png", repertoire_ / "headless.png");
  const Execution fenetre = lance(script, true);
  ASSERT_EQ(fenetre.code, 0) << fenetre.erreurs;
  EXPECT_EQ(fenetre.trace, sans_fenetre.trace);
  const ImageLue i = image("trace.png");
  verifie_cercle(i);
  EXPECT_EQ(i.couleurs, image("headless.png").couleurs);
}

// Extended mode: "Plan de phase..." ends the analysis menu with --etendu
// only. vorn1's oscillator x' = y, y' = -x has its nullclines on the axes
// (dx/dt = 0 light red along y = 0, dy/dt = 0 light green along x = 0);
// vorn2's plane of x and y, u and v held at 0 and 8, has no nullcline
// (dx/dt = 0 everywhere is none, dy/dt = 8), and Newton there would need u
// and v as well: a box says so.
TEST_P(Boucle, ExtendedModeAddsThePhasePlane) {
  const std::string plan = v().ordre == 1 ? "type p\ntype i\nsnap phase.png\nkey Esc\n"
                                          : "type p\ntype i\nsnap phase.png\ntype e\nmouse 320 175 right\nmouse 320 175\nkey Esc\nkey Esc\n";
  const std::string script = titres + oscillateur(v()) + "type l\n" + plan + "type r\n" + quitte;
  // Without the option, p is no hot letter of the analysis menu.
  const Execution sans = BancProgramme::lance(v().chemin, {}, {}, titres + oscillateur(v()) + "type l\ntype p\nkey Esc\n" + quitte);
  ASSERT_EQ(sans.code, 0) << sans.erreurs;
  EXPECT_GE(compte(sans, "Votre choix:"), 1);
  EXPECT_EQ(compte(sans, "Plan de phase..."), 0);
  EXPECT_EQ(compte(sans, "Plan de phase"), 0);
  const Execution e = BancProgramme::lance(v().chemin, {"--etendu"}, {}, script);
  ASSERT_EQ(e.code, 0) << e.erreurs;
  EXPECT_GE(compte(e, "Plan de phase..."), 1);
  const ImageLue i = image("phase.png");
  EXPECT_GE(compte(e, "Plan de phase"), 1);
  if (v().ordre == 2) {
    EXPECT_EQ(compte(e, "Plus de trois variables d'état"), 1);
    for (int x = 0; x < 640; x += 7) {
      for (int y = 100; y < 350; y += 5) EXPECT_NE(pixel(i, x, y), 12) << x << ", " << y;
    }
    return;
  }
  for (const int x : {400, 500, 600}) EXPECT_TRUE(couleur_autour(i, x, 174, 12)) << x;
  for (const int y : {200, 250, 300}) EXPECT_TRUE(couleur_autour(i, 319, y, 10)) << y;
}

INSTANTIATE_TEST_SUITE_P(Programmes, Boucle, ::testing::Values(variante2, variante1),
                         [](const ::testing::TestParamInfo<Variante>& i) { return std::string(i.param.nom); });

}  // namespace
}  // namespace vorn
