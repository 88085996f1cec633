// Plotter bytes written out by hand: empty screen, a full row, lone pixels at
// the right edge, colour passes, pens, rounding and clamping, speeds.
#include "devices/traceur.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/ecran_essai.h"

namespace vorn {
namespace {

using essais::Ecran;

// Bytes that open a pass: pen 1, lifted, at the top left pixel, X = 603 and Y = 521 + 7200 = 7721.
constexpr const char* depart = "SP1;PU;PA 603 7721;";

// With nothing lit, the prelude and the closing SP0 are still sent. The initialisation bytes are a
// separate constant, put in front here.
TEST(TraceEcran, BlackMonochromeScreen) {
  const Ecran e(640, 480);
  EXPECT_EQ(std::string(InitialisationTraceur) + TraceEcran(e.vue(), true, 15), "IN;CA7;SP1;PU;PA 603 7721;SP0;");
}

TEST(TraceEcran, WholeRowIsOneStroke) {
  Ecran e(640, 480);
  // Colour 3 still draws with pen 1 in monochrome. The 640 pixels make one stroke, ending at 603 +
  // 639 * 10000 / 639 = 10603.
  for (int x = 0; x < 640; ++x) e.pose(x, 10, 3);
  // Row 10 is y = 469: 521 + 469 * 7200 / 479 = 7570.69.
  EXPECT_EQ(TraceEcran(e.vue(), true, 15), std::string(depart) + "SP1;PU;PA 603 7571;PD;PA 10603 7571;SP0;");
}

TEST(TraceEcran, LonePixelsAtTheRightEdge) {
  // Bottom row (Y = 521); column 638 is X = 603 + 638 * 10000 / 639 = 10587.35.
  Ecran avant_bord(640, 480);
  avant_bord.pose(638, 479, 1);
  EXPECT_EQ(TraceEcran(avant_bord.vue(), true, 15),
            std::string(depart) + "SP1;PU;PA 10587 521;PD;PA 10587 521;SP0;");
  Ecran au_bord(640, 480);
  // In the last column the run closes as a bare point, PD then PU, without the PA to its own
  // position seen at column 638.
  au_bord.pose(639, 479, 9);
  EXPECT_EQ(TraceEcran(au_bord.vue(), true, 15), std::string(depart) + "SP1;PU;PA 10603 521;PD;PU;SP0;");
  // A run that stops one column before the edge ends there.
  Ecran deux(640, 480);
  // The run starts at 603 + 637 * 10000 / 639 = 10571.70, rounded to 10572.
  deux.pose(637, 479, 2);
  deux.pose(638, 479, 2);
  deux.pose(639, 479, 0);
  EXPECT_EQ(TraceEcran(deux.vue(), true, 15),
            std::string(depart) + "SP1;PU;PA 10572 521;PD;PA 10587 521;SP0;");
}

TEST(TraceEcran, FirstLitPixel) {
  Ecran e(640, 480);
  e.pose(0, 0, 4);
  // The run starts where the prelude already stands, so those bytes appear once instead of twice.
  EXPECT_EQ(TraceEcran(e.vue(), true, 15), "SP1;PU;PA 603 7721;PD;PA 603 7721;SP0;");
  // In colour the first pass of colour 4 starts with its own pen.
  const std::string couleur = TraceEcran(e.vue(), false, 15);
  EXPECT_NE(couleur.find("SP4;PU;PA 603 7721;PD;PA 603 7721;"), std::string::npos) << couleur;
}

TEST(TraceEcran, ColoursSevenAndFourteenWithPenOne) {
  Ecran e(640, 480);
  e.pose(5, 479, 7);   // X = 603 + 50000 / 639 = 681.25
  e.pose(9, 479, 14);  // X = 603 + 90000 / 639 = 743.85
  std::string attendu;
  // Each of the fifteen passes sends the prelude, even when its colour is absent. Colours 7 and 14
  // share pen 1 but stay in separate passes.
  for (int passe = 1; passe <= 15; ++passe) {
    attendu += depart;
    if (passe == 7) attendu += "SP1;PU;PA 681 521;PD;PA 681 521;";
    if (passe == 14) attendu += "SP1;PU;PA 744 521;PD;PA 744 521;";
  }
  attendu += "SP0;";
  EXPECT_EQ(TraceEcran(e.vue(), false, 15), attendu);
}

// The negative colours agree with their low four bits: -1 acts as 15, -16 as 0 and -10 as 6.
TEST(Traceur, PensOfTheColours) {
  const struct {
    int couleur, plume;
  } cas[] = {{0, 0}, {1, 1}, {6, 6}, {7, 1}, {8, 1}, {9, 2}, {13, 6}, {14, 1}, {15, 1}, {-1, 1}, {-16, 0}, {-10, 6}};
  for (const auto& c : cas) {
    EXPECT_EQ(PlumeDeCouleur(c.couleur), c.plume) << c.couleur;
    Traceur t;
    ChoisitPlume(t, c.couleur);
    EXPECT_EQ(t.Octets, "SP" + std::to_string(c.plume) + ";") << c.couleur;
  }
}

// Halves go away from zero, and the bounds are symmetric: -1e9 gives -32767, not -32768.
TEST(Traceur, CoordinatesRoundedAndBounded) {
  const struct {
    double valeur;
    int attendu;
  } cas[] = {{0.5, 1}, {-0.5, -1}, {2.4, 2}, {-2.6, -3}, {32766.4, 32766}, {32766.6, 32767},
             {32767.0, 32767}, {1e9, 32767}, {-32767.0, -32767}, {-1e9, -32767}};
  for (const auto& c : cas) EXPECT_EQ(CoordonneeTraceur(c.valeur), c.attendu) << c.valeur;
  Traceur t;
  t.MaxX = 639;
  t.MaxY = 479;
  // Y grows upwards here: 479 maps to 7721 and 0 to 521, the reverse of the screen rows in
  // TraceEcran.
  LeveEtPlace(t, 639, 479);
  BaisseEtTrace(t, 0, 0);
  MarquePoint(t, 1e7, -1e7);
  EXPECT_EQ(t.Octets, "PU;PA 10603 7721;PD;PA 603 521;PU;PA 32767 -32767;PD;PU;");
}

TEST(Traceur, SpeedsOfTheMenu) {
  const int bauds[] = {9600, 4800, 2400, 1200, 600, 300, 150};
  // The values fall by 32 because the top three bits carry the speed. The low five stay at 6: 7
  // data bits, 2 stop bits, no parity.
  const int parametres[] = {230, 198, 166, 134, 102, 70, 38};
  for (std::size_t i = 0; i < VitessesSerie.size(); ++i) {
    EXPECT_EQ(VitessesSerie[i].parametre, parametres[i]);
    EXPECT_EQ(BaudsSerie(VitessesSerie[i].parametre), bauds[i]);
    EXPECT_EQ(std::string(VitessesSerie[i].nom), std::to_string(bauds[i]) + " Bauds");
    EXPECT_EQ(BitsDonneesSerie(VitessesSerie[i].parametre), 7);
    EXPECT_EQ(BitsArretSerie(VitessesSerie[i].parametre), 2);
    EXPECT_EQ(PariteSerie(VitessesSerie[i].parametre), 'N');
  }
  EXPECT_EQ(BaudsSerie(0x03), 110);
  EXPECT_EQ(BitsDonneesSerie(0x03), 8);
  EXPECT_EQ(BitsArretSerie(0x03), 1);
  EXPECT_EQ(PariteSerie(0x08), 'O');
  EXPECT_EQ(PariteSerie(0x18), 'E');
  EXPECT_EQ(PariteSerie(0x10), 'N');
  // Starts from 150 bauds so that the reset to 0xE6, 9600 bauds, is visible.
  ParametreSerie = 0x26;
  InitTraceur();
  EXPECT_EQ(ParametreSerie, 0xE6);
}

}  // namespace
}  // namespace vorn
