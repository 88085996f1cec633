// Whole-program tests of the start-up: the real vorn2 and vorn1, run headless
// on scripts in a scratch directory, checked through their exit status,
// console output, trace and screen snapshots. Positions of the 8 x 8 prompt
// are checked exactly; the stroked titles by their texts, their order and the
// centring of their pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "banc_programmes.h"

namespace vorn {
namespace {

using banc::Execution;
using banc::pixel;
using banc::xvfb_run;
namespace fs = std::filesystem;

const std::string vorn2 = VORN2_PATH;
const std::string vorn1 = VORN1_PATH;

const std::string invite = "Appuyer sur une touche pour continuer";
// After the title screens the main loop runs: the welcome window is dismissed
// and the leaving question confirmed (Esc is ignored by the main menu).
const std::string sortie_boucle = "key Esc\ntype t\ntype o\nkey Enter\n";
const std::string script_titres = "snap titre1.png\nkey Enter\nsnap titre2.png\nkey Enter\n" + sortie_boucle;

// A text line of the trace for `texte` at (x, y).
std::string ligne_texte(int x, int y, const std::string& texte) {
  return "text " + std::to_string(x) + " " + std::to_string(y) + " \"" + texte + "\"";
}

class Programme : public banc::BancProgramme {
 protected:
  Programme() : BancProgramme("vorn_programme_") {}

  // A colour settings record: nine little-endian words.
  void ecris_couleurs(const std::string& nom, std::vector<int> mots, std::size_t octets = 18) {
    std::string s;
    mots.resize(9, 0);
    for (const int m : mots) {
      s += static_cast<char>(m & 0xFF);
      s += static_cast<char>((m >> 8) & 0xFF);
    }
    std::ofstream(repertoire_ / nom, std::ios::binary) << s.substr(0, octets);
  }
};

// The colours a title screen was drawn in, as palette indices of the snapshot.
struct Couleurs {
  int fond;
  int texte;
  int cadre;
};
constexpr Couleurs couleurs_defaut{1, 14, 14};
constexpr Couleurs blanc_sur_noir{0, 1, 1};

// Lit pixels of colour `c` in the rectangle, and their horizontal extent.
struct Etendue {
  int nombre = 0;
  int gauche = 1 << 30;
  int droite = -1;
};
Etendue etendue(const ImageLue& i, int x1, int y1, int x2, int y2, int c) {
  Etendue e;
  for (int y = std::max(y1, 0); y <= std::min(y2, i.hauteur - 1); ++y) {
    for (int x = std::max(x1, 0); x <= std::min(x2, i.largeur - 1); ++x) {
      if (pixel(i, x, y) != c) continue;
      ++e.nombre;
      e.gauche = std::min(e.gauche, x);
      e.droite = std::max(e.droite, x);
    }
  }
  return e;
}

// A centred stroked text: its trace line, then its pixels between the traced
// top and the anchor's mirror, centred on the anchor column.
void verifie_texte_centre(const ImageLue& i, const std::string& ligne, const std::string& texte, int ancre_y,
                          int couleur) {
  int x = 0;
  int y = 0;
  char guillemet = 0;
  std::istringstream l(ligne);
  std::string mot;
  l >> mot >> x >> y >> guillemet;
  ASSERT_EQ(mot, "text") << ligne;
  EXPECT_EQ(ligne.substr(ligne.find('"')), "\"" + texte + "\"");
  const int centre_x = static_cast<int>((i.largeur - 1) / 2.0);
  EXPECT_LT(x, centre_x) << ligne;
  EXPECT_LT(y, ancre_y) << ligne;
  // Inside the inner frame only: on the small screens the big titles overlap it.
  const Etendue e = etendue(i, 11, std::max(y, 11), i.largeur - 12, std::min(2 * ancre_y - y, i.hauteur - 12), couleur);
  EXPECT_GT(e.nombre, 20) << texte;
  EXPECT_NEAR((e.gauche + e.droite) / 2.0, centre_x, 4.0) << texte;
  EXPECT_GE(e.gauche, x - 1) << texte;
}

// Frame rectangles at the given insets, the fill between them.
void verifie_cadres(const ImageLue& i, const std::vector<int>& retraits, const std::vector<int>& fonds,
                    const Couleurs& c) {
  const int mx = i.largeur - 1;
  const int my = i.hauteur - 1;
  for (const int r : retraits) {
    EXPECT_EQ(pixel(i, r, r), c.cadre) << r;
    EXPECT_EQ(pixel(i, mx - r, my - r), c.cadre) << r;
    EXPECT_EQ(pixel(i, mx / 3, r), c.cadre) << r;
    EXPECT_EQ(pixel(i, r, my / 3), c.cadre) << r;
    EXPECT_EQ(pixel(i, mx - r, 2 * my / 3), c.cadre) << r;
    EXPECT_EQ(pixel(i, 2 * mx / 3, my - r), c.cadre) << r;
  }
  for (const int f : fonds) {
    EXPECT_EQ(pixel(i, f, f), c.fond) << f;
    EXPECT_EQ(pixel(i, mx - f, my - f), c.fond) << f;
  }
  EXPECT_EQ(pixel(i, 40, my / 4 + 1), c.fond);
}

// The prompt in the 8 x 8 font, centred at x = Trunc(GetMaxX / 2.0), its
// vertical centre `ancre_y`.
void verifie_invite(const ImageLue& i, const std::string& ligne, int ancre_y, int couleur) {
  const int x = static_cast<int>((i.largeur - 1) / 2.0) - 37 * 8 / 2;
  const int y = ancre_y - 4;
  EXPECT_EQ(ligne, ligne_texte(x, y, invite));
  EXPECT_GT(etendue(i, x, y, x + 37 * 8 - 1, y + 7, couleur).nombre, 200);
  EXPECT_EQ(etendue(i, 11, y - 6, i.largeur - 12, y - 1, couleur).nombre, 0);
}

void verifie_premier_titre(const ImageLue& i, const std::vector<std::string>& trace, const Couleurs& c) {
  ASSERT_GE(trace.size(), 3u);
  const int my = i.hauteur - 1;
  verifie_cadres(i, {0, 5, 10}, {2, 7, 12}, c);
  verifie_texte_centre(i, trace[0], "Systemes", static_cast<int>(my / 6.7), c.texte);
  verifie_texte_centre(i, trace[1], "Differentiels", static_cast<int>(my / 2.0), c.texte);
  verifie_invite(i, trace[2], my - 17, c.texte);
}

void verifie_second_titre(const ImageLue& i, const std::vector<std::string>& trace, const Couleurs& c) {
  ASSERT_GE(trace.size(), 8u);
  const int my = i.hauteur - 1;
  verifie_cadres(i, {0, 10}, {2, 5, 7, 12}, c);
  verifie_texte_centre(i, trace[3], "Logiciel de resolution", static_cast<int>(my / 7.0), c.texte);
  verifie_texte_centre(i, trace[4], "numerique d\\\"un systeme", static_cast<int>(my / 3.0), c.texte);
  verifie_texte_centre(i, trace[5], "differentiel et de trace", static_cast<int>(my / 2.0), c.texte);
  verifie_texte_centre(i, trace[6], "des solutions.", static_cast<int>(my / 1.5), c.texte);
  verifie_invite(i, trace[7], my - 20, c.texte);
}

// The farewell text, then the end.
void verifie_fin_normale(const Execution& e) {
  ASSERT_GE(e.trace.size(), 10u);
  const std::size_t n = e.trace.size();
  EXPECT_NE(e.trace[n - 2].find(" \"A bientôt...\""), std::string::npos) << e.trace[n - 2];
  EXPECT_EQ(e.trace[n - 1], "exit 0");
  EXPECT_EQ(e.code, 0) << e.erreurs;
}

struct CasEcran {
  const char* nom;
  const char* programme;
  std::vector<std::string> options;
  std::vector<std::string> arguments;
  int largeur;
  int hauteur;
  Couleurs couleurs;
};

void PrintTo(const CasEcran& c, std::ostream* os) { *os << c.nom; }

class TitresTest : public Programme, public ::testing::WithParamInterface<CasEcran> {};

TEST_P(TitresTest, BothTitleScreensThenTheFarewell) {
  const CasEcran& c = GetParam();
  const Execution e = lance(c.programme, c.options, c.arguments, script_titres);
  verifie_fin_normale(e);
  const ImageLue premier = image("titre1.png");
  ASSERT_EQ(premier.largeur, c.largeur);
  ASSERT_EQ(premier.hauteur, c.hauteur);
  verifie_premier_titre(premier, e.trace, c.couleurs);
  const ImageLue second = image("titre2.png");
  ASSERT_EQ(second.largeur, c.largeur);
  verifie_second_titre(second, e.trace, c.couleurs);
  EXPECT_EQ(e.sortie, "");
}

INSTANTIATE_TEST_SUITE_P(
    Ecrans, TitresTest,
    ::testing::Values(CasEcran{"ega", VORN2_PATH, {"--adapter=ega"}, {}, 640, 350, couleurs_defaut},
                      CasEcran{"vgaDetecte", VORN2_PATH, {"--adapter=vga"}, {}, 640, 350, couleurs_defaut},
                      CasEcran{"vgaForce", VORN1_PATH, {}, {"vga"}, 640, 480, couleurs_defaut},
                      CasEcran{"cga", VORN2_PATH, {"--adapter=cga"}, {}, 640, 200, blanc_sur_noir},
                      CasEcran{"hercules", VORN1_PATH, {"--adapter=hercules"}, {}, 720, 348, blanc_sur_noir},
                      CasEcran{"ega64", VORN2_PATH, {"--adapter=ega64"}, {}, 640, 200, blanc_sur_noir},
                      CasEcran{"att", VORN1_PATH, {"--adapter=att"}, {}, 640, 400, blanc_sur_noir}),
    [](const ::testing::TestParamInfo<CasEcran>& i) { return std::string(i.param.nom); });

// Which display and colours the two arguments give.
struct CasLigne {
  const char* nom;
  std::vector<std::string> arguments;
  bool fichier_couleurs;  // "couleurs.sav" and "vga.sav" hold 0, 15, 15, 7
  int largeur;
  int hauteur;
  Couleurs couleurs;
};

void PrintTo(const CasLigne& c, std::ostream* os) { *os << c.nom; }

class LigneCommandeTest : public Programme, public ::testing::WithParamInterface<CasLigne> {};

TEST_P(LigneCommandeTest, ColourFileFirstThenDisplayNames) {
  const CasLigne& c = GetParam();
  if (c.fichier_couleurs) {
    ecris_couleurs("couleurs.sav", {0, 15, 15, 7});
    ecris_couleurs("vga.sav", {0, 15, 15, 7});
  }
  const Execution e = lance(vorn2, {}, c.arguments, script_titres);
  verifie_fin_normale(e);
  const ImageLue premier = image("titre1.png");
  EXPECT_EQ(premier.largeur, c.largeur);
  EXPECT_EQ(premier.hauteur, c.hauteur);
  verifie_premier_titre(premier, e.trace, c.couleurs);
}

constexpr Couleurs couleurs_fichier{0, 15, 15};

INSTANTIATE_TEST_SUITE_P(
    Arguments, LigneCommandeTest,
    ::testing::Values(CasLigne{"aucun", {}, false, 640, 350, couleurs_defaut},
                      CasLigne{"premierVga", {"vga"}, false, 640, 480, couleurs_defaut},
                      CasLigne{"premierHercules", {"hercules", "toto"}, false, 720, 348, blanc_sur_noir},
                      CasLigne{"secondGagne", {"ega", "cga"}, false, 640, 200, blanc_sur_noir},
                      CasLigne{"nomExact", {"VGA"}, false, 640, 350, couleurs_defaut},
                      CasLigne{"fichierPuisVga", {"couleurs", "vga"}, true, 640, 480, couleurs_fichier},
                      CasLigne{"fichierSeul", {"couleurs"}, true, 640, 350, couleurs_fichier},
                      CasLigne{"fichierNommeVga", {"vga"}, true, 640, 350, couleurs_fichier},
                      CasLigne{"fichierEtCga", {"couleurs", "cga"}, true, 640, 200, blanc_sur_noir}),
    [](const ::testing::TestParamInfo<CasLigne>& i) { return std::string(i.param.nom); });

TEST_F(Programme, ShortColourFileIsReportedAndTheDefaultsApply) {
  ecris_couleurs("court.sav", {0, 15, 15, 7}, 17);
  Execution e = lance(vorn2, {}, {"court"}, script_titres);
  EXPECT_EQ(e.sortie, "Fichier de couleurs court.sav trop court (moins de 18 octets): couleurs par défaut.\n");
  ASSERT_GE(e.trace.size(), 11u);
  EXPECT_EQ(e.trace[0], "console \"Fichier de couleurs court.sav trop court (moins de 18 octets): couleurs par défaut.\"");
  e.trace.erase(e.trace.begin());
  verifie_fin_normale(e);
  verifie_premier_titre(image("titre1.png"), e.trace, couleurs_defaut);
}

// Both buttons, the right one, or the left with the middle do not pass a title
// screen; the left one alone does (and, held, passes the second one too).
TEST_F(Programme, OnlyTheLeftButtonAlonePassesATitleScreen) {
  const Execution clavier = lance(vorn2, {}, {}, "snap reference.png\nkey Enter\nkey Enter\n" + sortie_boucle);
  ASSERT_EQ(clavier.code, 0);
  const Execution e = lance(vorn2, {}, {},
                            "mouse 100 100 both\nsnap deux.png\nmouse 100 100 right\n"
                            "mouse 100 100 left+middle\nsnap milieu.png\nmouse 100 100 left\n" + sortie_boucle);
  verifie_fin_normale(e);
  const ImageLue reference = image("reference.png");
  EXPECT_EQ(image("deux.png").couleurs, reference.couleurs);
  EXPECT_EQ(image("milieu.png").couleurs, reference.couleurs);
}

TEST_F(Programme, WithoutAMouseDriverClicksDoNotPass) {
  const Execution e = lance(vorn2, {"--no-mouse"}, {}, "mouse 100 100 left\nsnap encore.png\nkey Esc\nkey Enter\n" + sortie_boucle);
  verifie_fin_normale(e);
  verifie_premier_titre(image("encore.png"), e.trace, couleurs_defaut);
}

TEST_F(Programme, AnExtendedKeyPassesOneScreenOnly) {
  const Execution e = lance(vorn1, {}, {}, "key F1\nsnap second.png\nkey Up\n" + sortie_boucle);
  verifie_fin_normale(e);
  verifie_second_titre(image("second.png"), e.trace, couleurs_defaut);
}

TEST_F(Programme, MissingFontsEndTheProgramWithTheirMessage) {
  fs::create_directories(repertoire_ / "vide");
  const Execution e = lance(vorn2, {"--fonts=vide"}, {}, script_titres);
  EXPECT_EQ(e.code, 1);
  // The program's own line, then the host's: where it looked, what to install.
  EXPECT_EQ(e.erreurs, "Fichiers de fonte non trouvés...\n"
                       "vorn2: fontes vectorielles cherchées dans vide: installez le paquet Debian "
                       "hershey-fonts-data, ou donnez leur répertoire par --fonts=REP\n");
  EXPECT_EQ(e.trace, (std::vector<std::string>{"console \"Fichiers de fonte non trouvés...\"", "exit 1"}));
}

TEST_F(Programme, NoAdapterEndsAsAMissingDriver) {
  const Execution e = lance(vorn1, {"--adapter=none"}, {}, script_titres);
  EXPECT_EQ(e.code, 1);
  EXPECT_EQ(e.erreurs, "\nErreur fatale : driver non trouvé.\n");
  EXPECT_EQ(e.trace.back(), "exit 1");
}

// The same script in the SDL window on a virtual X server: the snapshots are
// those of the headless run, pixel for pixel.
TEST_F(Programme, TheWindowShowsWhatTheHeadlessRunShows) {
  if (xvfb_run.empty()) GTEST_SKIP() << "xvfb-run or the SDL backend is missing";
  const Execution sans_fenetre = lance(vorn2, {}, {}, script_titres);
  ASSERT_EQ(sans_fenetre.code, 0);
  fs::rename(repertoire_ / "titre1.png", repertoire_ / "headless1.png");
  fs::rename(repertoire_ / "titre2.png", repertoire_ / "headless2.png");
  const Execution fenetre = lance(vorn2, {}, {}, script_titres, true);
  ASSERT_EQ(fenetre.code, 0) << fenetre.erreurs;
  EXPECT_EQ(fenetre.trace, sans_fenetre.trace);
  const ImageLue h1 = image("headless1.png");
  const ImageLue f1 = image("titre1.png");
  ASSERT_EQ(f1.largeur, h1.largeur);
  ASSERT_EQ(f1.hauteur, h1.hauteur);
  EXPECT_EQ(f1.couleurs, h1.couleurs);
  EXPECT_EQ(f1.rgb, h1.rgb);
  EXPECT_EQ(image("titre2.png").couleurs, image("headless2.png").couleurs);
}

}  // namespace
}  // namespace vorn
