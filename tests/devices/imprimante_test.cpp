// Printer bytes written out by hand: the bands of the screen copy (full and
// partial), the line blocks, and the title, commentary and listing texts of
// both programs.
#include "devices/imprimante.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/ecran_essai.h"

namespace vorn {
namespace {

// Joins all the sends into one string. It is built from iterators, so a zero byte, which every
// blank column produces, does not cut it short.
std::string octets(const EnvoisImprimante& e) { return {e.octets.begin(), e.octets.end()}; }

using essais::Ecran;

const std::string entete_bande("\x1b*\x06\x80\x02", 5);  // 640 columns: nL = 128, nH = 2

// A band covers eight rows and sends one byte per column, the top row in bit 7. 480 rows make
// exactly 60 bands.
TEST(CopieEcran, VgaSixtyStripsNoRemainder) {
  Ecran e(640, 480);
  // Row 9 is in band 9 / 8 = 1, at row 1 of it, hence bit 7 - 1 = 6, or 0x40. The colour number
  // plays no part: 5, 1 and 15 each light a single bit.
  e.pose(3, 9, 5);     // band 1, second row: bit 6
  e.pose(639, 479, 1);  // last band, last row: bit 0
  e.pose(0, 0, 15);     // first band, first row: bit 7
  const EnvoisImprimante envois = EnvoisCopieEcran(e.vue());
  const std::string flux = octets(envois);
  // Header, columns and CR LF: 647 bytes per band. With 5 bytes of spacing before and 4 of reset
  // after, the stream is 38829 bytes long.
  const std::size_t bande = 5 + 640 + 2;
  ASSERT_EQ(flux.size(), 5 + 60 * bande + 4);
  EXPECT_EQ(flux.substr(0, 5), "\x1b\x33\x15\r\n");
  for (int b = 0; b < 60; ++b) {
    EXPECT_EQ(flux.substr(5 + b * bande, 5), entete_bande) << b;
    EXPECT_EQ(flux.substr(5 + b * bande + 645, 2), "\r\n") << b;
  }
  // The offset of a column is 5 for the spacing, the whole bands before it, 5 for the header, then
  // x. The cast is needed where char is signed, or 0x80 would compare as a negative number.
  EXPECT_EQ(static_cast<unsigned char>(flux[5 + 5 + 0]), 0x80);
  EXPECT_EQ(static_cast<unsigned char>(flux[5 + bande + 5 + 3]), 0x40);
  EXPECT_EQ(static_cast<unsigned char>(flux[5 + 59 * bande + 5 + 639]), 0x01);
  EXPECT_EQ(flux.substr(flux.size() - 4), "\x1b@\r\n");
  // Lit bits are exactly the three pixels.
  int allumes = 0;
  for (int b = 0; b < 60; ++b) {
    for (int x = 0; x < 640; ++x) allumes += __builtin_popcount(static_cast<unsigned char>(flux[5 + b * bande + 5 + x]));
  }
  EXPECT_EQ(allumes, 3);
  // One write for the spacing, per band the header, each column and CR LF, and the reset.
  EXPECT_EQ(envois.NombreEnvois(), 1u + 60u * (1u + 640u + 1u) + 1u);
  // Send 0 is the spacing, so send 1 is the first band's header and send 2 its first column, lit
  // by the pixel at (0, 0).
  EXPECT_EQ(envois.Envoi(1), entete_bande);
  EXPECT_EQ(envois.Envoi(2), std::string(1, '\x80'));
}

TEST(CopieEcran, EgaFortyThreeStripsAndSixRows) {
  // 350 is 43 x 8 + 6, so the partial band starts at row 344 and its two lowest bits stay 0.
  Ecran e(640, 350);
  for (int x = 0; x < 640; ++x) e.pose(x, 349, 2);  // last row: the 6th of the partial band
  e.pose(7, 344, 1);                                // first row of the partial band
  const std::string flux = octets(EnvoisCopieEcran(e.vue()));
  const std::size_t bande = 5 + 640 + 2;
  ASSERT_EQ(flux.size(), 5 + 43 * bande + 5 + 640 + 4);
  const std::size_t partielle = 5 + 43 * bande;
  EXPECT_EQ(flux.substr(partielle, 5), entete_bande);
  // Row 349 is at index 5 of its band: bit 2, or 0x04. Column 7 also has row 344, bit 7, which
  // makes 0x84.
  EXPECT_EQ(static_cast<unsigned char>(flux[partielle + 5 + 0]), 0x04);
  EXPECT_EQ(static_cast<unsigned char>(flux[partielle + 5 + 7]), 0x84);
  // No CR LF after the partial band: the reset follows its last column.
  EXPECT_EQ(flux.substr(partielle + 5 + 640), "\x1b@\r\n");
}

TEST(CopieEcran, HerculesSetteCentVingtColonnes) {
  // The header's count is 208 + 2 x 256 = 720. The screen is black, yet the size shows that blank
  // bands are still sent in full.
  const Ecran e(720, 348);  // 43 bands and 4 rows; nL = 208, nH = 2
  const std::string flux = octets(EnvoisCopieEcran(e.vue()));
  EXPECT_EQ(flux.substr(5, 5), std::string("\x1b*\x06\xd0\x02", 5));
  EXPECT_EQ(flux.size(), 5 + 43 * (5 + 720 + 2) + 5 + 720 + 4);
}

TEST(ImprimeLignesOctets, ResetLetterQualityThenLines) {
  // Two set-up sends come first, then one send per line with its CR LF. An empty line is therefore
  // a lone CR LF, and bytes above 0x7F go through unchanged.
  const EnvoisImprimante envois = EnvoisLignes({"Essai", "", "fin \x82t\x82"});
  EXPECT_EQ(octets(envois), "\x1b@\r\n\x1bx1\r\nEssai\r\n\r\nfin \x82t\x82\r\n");
  ASSERT_EQ(envois.NombreEnvois(), 5u);
  EXPECT_EQ(envois.Envoi(0), "\x1b@\r\n");
  EXPECT_EQ(envois.Envoi(3), "\r\n");
  // With no lines the two set-up sends remain, while a commentary line goes out without them.
  EXPECT_EQ(octets(EnvoisLignes({})), "\x1b@\r\n\x1bx1\r\n");
  EXPECT_EQ(octets(EnvoisCommentaire("Lorenz")), "Lorenz\r\n");
}

// An empty title gives no lines at all, even when the heading for the problem's data is asked for.
TEST(BlocTitre, EmptyOrEightOrTenLines) {
  EXPECT_TRUE(LignesTitre("", false).empty());
  EXPECT_TRUE(LignesTitre("", true).empty());
  const std::string etoiles(79, '*');
  const std::vector<Chaine> huit = {etoiles, etoiles, "", "Lorenz", "", etoiles, etoiles, ""};
  EXPECT_EQ(LignesTitre("Lorenz", false), huit);
  std::vector<Chaine> dix = huit;
  // The literal is split because the e after \x82 is a hexadecimal digit and would be read as part
  // of the escape.
  dix.push_back("Donn\x82" "es du probl\x82me:");
  dix.push_back("");
  EXPECT_EQ(LignesTitre("Lorenz", true), dix);
}

// A small problem shared by the tests below, each of which fills in the rest. Lists such as
// TexteEquation count from 1, so their entry 0 is left empty.
class BlocsProbleme : public ::testing::Test {
 protected:
  Probleme p;
  void SetUp() override {
    p.ChiffresAffichage = 12;
    p.TexteEquation = {"", "-x", "-y", "-z"};
    p.NomMethode = "Runge-Kutta";
    p.Pas = 0.01L;
  }
};

// A number takes 12 characters after its label and one space. -1.000E+0001 fills them exactly, and
// a positive value has a leading blank in place of the sign.
TEST_F(BlocsProbleme, CommentairePlan) {
  p.Vue = VuePlane;
  p.NomVue = "plane";
  p.Xmin = -10;
  p.Xmax = 10;
  p.Ymin = -1.5L;
  p.Ymax = 200;
  p.NbCourbes = 2;
  p.TexteOrdonnee = {"", "y", "z"};
  p.NomStyle = {"", "Trait continu", "Points"};
  p.TexteAbscisse = "t";
  p.GraduationX = 1;
  // A zero graduation is still listed, not skipped.
  p.GraduationY = 0;
  const std::vector<Chaine> attendu = {
      "Xmin= -1.000E+0001   Xmax=  1.000E+0001",
      "Ymin= -1.500E+0000   Ymax=  2.000E+0002",
      "Choix repres.: plane",
      "Courbe 1: y",
      "Courbe 2: z",
      "Style courbe 1: Trait continu",
      "Style courbe 2: Points",
      "Sur x: t",
      "Graduation sur x:  1.000E+0000",
      "Graduation sur y:  0.000E+0000",
  };
  EXPECT_EQ(LignesGraphiqueCommente(p), attendu);
}

TEST_F(BlocsProbleme, PerspectiveComment) {
  p.Vue = VuePerspective;
  // Differs from the fixture's 12 so that the two programs can be told apart: width 15 shows six
  // decimals, width 12 only three.
  p.ChiffresAffichage = 15;
  p.BorneInfX = -1;
  p.BorneSupX = 1;
  p.BorneInfY = -2;
  p.BorneSupY = 2;
  p.BorneInfZ = 0;
  p.BorneSupZ = 50;
  p.Precession = 30;
  p.Nutation = 45;
  p.RotationPropre = -0.5L;
  const std::vector<Chaine> lignes = LignesGraphiqueCommente(p);
  // Three lines of bounds, then one for each of the three angles.
  ASSERT_EQ(lignes.size(), 6u);
  if constexpr (Ordre == 2) {
    // vorn2 writes this block at width 12 whatever the settings.
    EXPECT_EQ(lignes[0], "Xmin= -1.000E+0000   Xmax=  1.000E+0000");
    EXPECT_EQ(lignes[2], "Zmin=  0.000E+0000   Zmax=  5.000E+0001");
    EXPECT_EQ(lignes[3], "Pr\x82" "cession=  3.000E+0001");
    EXPECT_EQ(lignes[5], "Rotation propre= -5.000E-0001");
  } else {
    EXPECT_EQ(lignes[0], "Xmin= -1.000000E+0000   Xmax=  1.000000E+0000");
    EXPECT_EQ(lignes[3], "Pr\x82" "cession=  3.000000E+0001");
  }
  EXPECT_EQ(lignes[4].substr(0, 10), "Nutation= ");
}

TEST_F(BlocsProbleme, ListingOneConditionSet) {
  p.NbConditions = 1;
  p.NbParametres = 1;
  // Each component holds its own index, so the printed values reveal which one was read. When
  // Ordre is 2, x0 shows 4 and vx0 shows 1: components 4 to 6 are listed before 1 to 3.
  for (int k = 0; k < NbComposantes; ++k) p.ReseauConditions[k][1] = k;
  for (int i = 1; i <= NbParametresProbleme; ++i) p.ReseauParametres[i][1] = 10 * i;
  p.NbMasses = 0;
  const auto blocs = BlocsDonnees(p);
  // Conditions, equations and parameters. With NbMasses at 0 there is no mass block.
  ASSERT_EQ(blocs.size(), 3u);
  std::vector<Chaine> conditions, parametres;
  if constexpr (Ordre == 2) {
    conditions = {"t0=  0.000E+0000",     "x0=  4.000E+0000",     "y0=  5.000E+0000",     "z0=  6.000E+0000",
                  "vx0=u0=  1.000E+0000", "vy0=v0=  2.000E+0000", "vz0=w0=  3.000E+0000", ""};
    parametres = {"m=  1.000E+0001", "n=  2.000E+0001", "p=  3.000E+0001", "q=  4.000E+0001", ""};
    EXPECT_EQ(blocs[1][0], "d2x/dt2= -x");
    EXPECT_EQ(blocs[1][2], "d2z/dt2= -z");
  } else {
    conditions = {"t0=  0.000E+0000", "x0=  1.000E+0000", "y0=  2.000E+0000", "z0=  3.000E+0000", ""};
    parametres = {"m=  1.000E+0001", "n=  2.000E+0001", "p=  3.000E+0001", ""};
    EXPECT_EQ(blocs[1][0], "dx/dt= -x");
    EXPECT_EQ(blocs[1][2], "dz/dt= -z");
  }
  EXPECT_EQ(blocs[0], conditions);
  // Three equations, the method and the integration step, with no closing line.
  EXPECT_EQ(blocs[1].size(), 5u);
  EXPECT_EQ(blocs[1][3], "Methode: Runge-Kutta");
  EXPECT_EQ(blocs[1][4], "Pas d\"integration:  1.000E-0002");
  EXPECT_EQ(blocs[2], parametres);
}

TEST_F(BlocsProbleme, ListingThreeSetsAndMasses) {
  p.NbConditions = 3;
  p.NbParametres = 2;
  p.NbMasses = Ordre == 2 ? 2 : 0;
  // Only t0 differs from set to set, which is enough to check the order of the blocks.
  for (int j = 1; j <= 3; ++j) p.ReseauConditions[0][j] = j;
  if constexpr (Ordre == 2) {
    p.ValeurMasse[2] = 1e6L;
    p.AbscisseMasse[2] = 1;
    p.OrdonneeMasse[2] = -1;
    p.CoteMasse[2] = 0.5L;
  }
  p.ChiffresAffichage = 15;  // masses stay at width 12
  const auto blocs = BlocsDonnees(p);
  // Three condition blocks, one of equations, the masses, then two of parameters: 8 blocks when
  // Ordre is 2, otherwise 6.
  ASSERT_EQ(blocs.size(), 3u + 1u + (Ordre == 2 ? 2u : 0u) + 2u);
  // t0, then six values or three, then the closing line.
  const std::size_t lignes_conditions = Ordre == 2 ? 8 : 5;
  for (int j = 0; j < 3; ++j) {
    ASSERT_EQ(blocs[j].size(), lignes_conditions);
    EXPECT_EQ(blocs[j][0], "t0=  " + std::to_string(j + 1) + ".000000E+0000");
    // A block closes with "Puis..." when another set follows it and with an empty line when it is
    // the last.
    EXPECT_EQ(blocs[j].back(), j < 2 ? "Puis..." : "");
  }
  // Index of the first parameter block: conditions take 0 to 2 and equations 3. Two mass blocks at
  // 4 and 5 push it to 6.
  std::size_t suivant = 4;
  if constexpr (Ordre == 2) {
    const std::vector<Chaine> masse2 = {"Masse/charge n\xf8" "2", "Valeur:  1.000E+0006", "Abscisse:  1.000E+0000",
                                        "Ordonn\x82" "e: -1.000E+0000", "Cote:  5.000E-0001"};
    EXPECT_EQ(blocs[5], masse2);
    EXPECT_EQ(blocs[4][0], "Masse/charge n\xf8" "1");
    suivant = 6;
  }
  EXPECT_EQ(blocs[suivant].back(), "Puis...");
  EXPECT_EQ(blocs[suivant + 1].back(), "");
  // One line per parameter plus the closing line.
  EXPECT_EQ(blocs[suivant].size(), static_cast<std::size_t>(NbParametresProbleme + 1));
}

}  // namespace
}  // namespace vorn
