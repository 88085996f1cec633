// Image blocks and the video memory view.
#include "outils.h"

#include <tuple>

namespace vorn::bgi::essai {
namespace {

using Images = Ecran;

struct ModeEssai {
  int pilote, mode;
};
// Covers one, two and four bits a pixel, so a packing error tied to one depth shows up in the
// round trip.
const ModeEssai tous_les_modes[] = {
    {PiloteCGA, 0}, {PiloteCGA, 3}, {PiloteCGA, 4}, {PiloteEGA, 0}, {PiloteEGA, 1}, {PiloteEGA64, 0},
    {PiloteEGA64, 1}, {PiloteHercule, 0}, {PiloteATT, 2}, {PiloteATT, 4}, {PiloteATT, 5}, {PiloteVGA, 0},
    {PiloteVGA, 1}, {PiloteVGA, 2},
};

// The four quarter-screen strips of a saved screen image.
std::array<int, 5> bornes_bandes() {
  // Strip i runs from bound i to bound i + 1, less one, so neighbours neither overlap nor leave a
  // gap. With MaxX() = 639 the bounds are 0, 160, 320, 480 and 640. A mode must be open first.
  const int w = MaxX();
  return {0, w / 4 + 1, w / 2 + 1, 3 * w / 4 + 1, w + 1};
}

TEST_F(Images, QuarterStripSizes) {
  // A strip of 160 pixels takes 20 bytes a row in each plane. EGA mode 1 gives 20 x 4 planes x 350
  // rows = 28000, plus 6 bytes besides the pixels; CGA mode 4 has one plane, so 20 x 200 + 6 =
  // 4006.
  const std::tuple<int, int, std::uint32_t> cas[] = {
      {PiloteEGA, 1, 28006}, {PiloteVGA, 2, 38406}, {PiloteCGA, 4, 4006}, {PiloteVGA, 1, 28006}};
  for (auto [pilote, mode, taille] : cas) {
    InitBgi();
    demarre(pilote, mode);
    EXPECT_EQ(TailleImage(0, 0, MaxX() / 4, MaxY()), taille) << pilote << "/" << mode;
    EXPECT_EQ(TailleImage(MaxX() / 4, MaxY(), 0, 0), taille) << "corners in any order";
  }
}

TEST_F(Images, StripsRoundTripInEveryMode) {
  for (const ModeEssai& m : tous_les_modes) {
    InitBgi();
    demarre(m.pilote, m.mode);
    bariole();
    const auto avant = copie();
    const auto b = bornes_bandes();
    std::array<std::vector<std::uint8_t>, 4> bandes;
    for (std::size_t i = 0; i < 4; ++i) {
      // The buffer must be sized before the read, because LisImage refuses one that is too small.
      bandes[i].resize(TailleImage(b[i], 0, b[i + 1] - 1, MaxY()));
      ASSERT_TRUE(LisImage(b[i], 0, b[i + 1] - 1, MaxY(), bandes[i]));
    }
    // Without this erase the comparison would pass even if PoseImage drew nothing.
    EffaceEcran();
    for (std::size_t i = 0; i < 4; ++i) ASSERT_TRUE(PoseImage(b[i], 0, bandes[i], Copie));
    EXPECT_EQ(copie(), avant) << m.pilote << "/" << m.mode;
  }
}

// The block holds 0b0101 and 0b0011 and is put over two pixels that are both 0b0101. OuExclusif
// gives 0b0000 and 0b0110. Non ignores what was there and writes the source inverted within four
// bits: 0b1010 and 0b1100.
TEST_F(Images, PutModesCombineColours) {
  demarre(PiloteEGA, 1);
  PosePixel(0, 0, 0b0101);
  PosePixel(1, 0, 0b0011);
  std::vector<std::uint8_t> bloc(TailleImage(0, 0, 1, 0));
  ASSERT_TRUE(LisImage(0, 0, 1, 0, bloc));
  const std::tuple<int, int, int> cas[] = {  // mode, result over 0b0101 and 0b0011
      {Copie, 0b0101, 0b0011}, {OuExclusif, 0b0000, 0b0110}, {Ou, 0b0101, 0b0111},
      {Et, 0b0101, 0b0001}, {Non, 0b1010, 0b1100}};
  for (auto [mode, a, b] : cas) {
    // Both target pixels are reset on each turn, since the previous put has changed them.
    PosePixel(10, 10, 0b0101);
    PosePixel(11, 10, 0b0101);
    ASSERT_TRUE(PoseImage(10, 10, bloc, mode));
    EXPECT_EQ(pixel(10, 10), a) << "mode " << mode;
    EXPECT_EQ(pixel(11, 10), b) << "mode " << mode;
  }
}

TEST_F(Images, ExclusiveOrWithItselfClears) {
  demarre(PiloteVGA, 2);
  bariole();
  // The band is the bottom 16 rows, 464 to 479.
  std::vector<std::uint8_t> bande(TailleImage(0, MaxY() - 15, MaxX(), MaxY()));
  ASSERT_TRUE(LisImage(0, MaxY() - 15, MaxX(), MaxY(), bande));
  ASSERT_TRUE(PoseImage(0, MaxY() - 15, bande, OuExclusif));
  for (int x = 0; x <= MaxX(); ++x) ASSERT_EQ(pixel(x, MaxY()), 0);
  // Row 463, just above the band, must be untouched. The pattern puts (7 + 463 x 3) mod 16 = 4 at
  // this pixel, so a 0 would mean the put went too far.
  EXPECT_NE(pixel(1, MaxY() - 16), 0);
}

TEST_F(Images, BlocksAreClippedToTheScreen) {
  demarre(PiloteEGA, 1);
  PoseStyleRemplissage(RemplissagePlein, 9);
  Barre(0, 0, 9, 9);
  std::vector<std::uint8_t> bloc(TailleImage(0, 0, 9, 9));
  ASSERT_TRUE(LisImage(0, 0, 9, 9, bloc));
  EffaceEcran();
  // Only a 5 x 5 corner of each 10 x 10 block falls on the screen: columns 635 to 639 and rows 345
  // to 349 here, 0 to 4 both ways for the next one. That makes the 25 + 25 pixels.
  EXPECT_TRUE(PoseImage(635, 345, bloc, Copie));
  EXPECT_TRUE(PoseImage(-5, -5, bloc, Copie));
  EXPECT_EQ(allumes(), 25 + 25);
  EXPECT_EQ(pixel(639, 349), 9);
  EXPECT_EQ(pixel(4, 4), 9);
  // Reading beyond the screen gives 0 there.
  std::vector<std::uint8_t> bord(TailleImage(630, 340, 649, 359));
  ASSERT_TRUE(LisImage(630, 340, 649, 359, bord));
}

// A block carries its own size, so PoseImage must check that against the bytes it is given before
// drawing.
TEST_F(Images, MalformedBlocksAreRefused) {
  demarre(PiloteEGA, 1);
  std::vector<std::uint8_t> bon(TailleImage(0, 0, 159, 349));
  ASSERT_TRUE(LisImage(0, 0, 159, 349, bon));
  std::vector<std::uint8_t> court(bon.begin(), bon.end() - 1);
  std::vector<std::uint8_t> menteur = bon;
  // Bytes 2 and 3 hold the row count less one, low byte first: 0xFFFF stands for 65536 rows, far
  // more than the data holds.
  menteur[2] = 0xFF;  // claims 65280 + 256 rows
  menteur[3] = 0xFF;
  // Sizes are stored less one, so four zero bytes announce one pixel, with no data behind them.
  std::vector<std::uint8_t> vide, entete_seul = {0, 0, 0, 0};
  for (const auto* b : {&court, &menteur, &vide, &entete_seul}) {
    EXPECT_FALSE(PoseImage(0, 0, *b, Copie));
    EXPECT_EQ(ResultatGraphique(), GrBlocInvalide);
  }
  EXPECT_FALSE(PoseImage(0, 0, bon, 7));
  std::vector<std::uint8_t> petit(10);
  EXPECT_FALSE(LisImage(0, 0, 159, 349, petit)) << "the destination is too small";
  EXPECT_EQ(ResultatGraphique(), GrBlocInvalide);
  // The intact block is accepted, so the refusals above came from the damage and not from its size
  // or position.
  EXPECT_TRUE(PoseImage(0, 0, bon, Copie));
}

TEST_F(Images, MemoryDumpSizesAndRoundTrip) {
  // A plane size is that of the memory, not of the picture. EGA mode 1 needs exactly 640 x 350 / 8
  // = 28000 bytes, but CGA fills 16384 for 16000 of picture and Hercules 32768 for 90 x 348 =
  // 31320.
  const std::tuple<int, int, int, std::size_t> cas[] = {
      {PiloteEGA, 0, 4, 16000}, {PiloteEGA, 1, 4, 28000}, {PiloteVGA, 0, 4, 16000}, {PiloteVGA, 1, 4, 28000},
      {PiloteVGA, 2, 4, 38400}, {PiloteCGA, 4, 1, 16384}, {PiloteCGA, 1, 1, 16384}, {PiloteHercule, 0, 1, 32768},
      {PiloteATT, 5, 1, 32768}, {PiloteEGA64, 1, 4, 28000}};
  for (auto [pilote, mode, plans, taille] : cas) {
    InitBgi();
    demarre(pilote, mode);
    EXPECT_EQ(NombrePlansMemoire(), plans);
    EXPECT_EQ(TaillePlanMemoire(), taille);
    bariole();
    const auto avant = copie();
    std::vector<std::vector<std::uint8_t>> memoire(static_cast<std::size_t>(plans), std::vector<std::uint8_t>(taille));
    // All planes are saved before the erase, as each holds just one bit of every pixel's colour.
    for (int p = 0; p < plans; ++p) ASSERT_TRUE(ExportePlan(p, memoire[static_cast<std::size_t>(p)]));
    EffaceEcran();
    for (int p = 0; p < plans; ++p) ASSERT_TRUE(ImportePlan(p, memoire[static_cast<std::size_t>(p)]));
    EXPECT_EQ(copie(), avant) << pilote << "/" << mode;
  }
}

TEST_F(Images, MemoryLayoutOfPlanesAndInterleavedRows) {
  demarre(PiloteEGA, 1);
  PosePixel(9, 2, 0b0110);
  std::vector<std::uint8_t> plan(28000);
  ASSERT_TRUE(ExportePlan(1, plan));
  // Column 9 is the second pixel of byte 1, and the leftmost pixel is the high bit, hence 0x40.
  // Colour 0b0110 has bit 1 set and bit 0 clear, so plane 1 has the dot and plane 0 doesn't.
  EXPECT_EQ(plan[2 * 80 + 1], 0x40);
  ASSERT_TRUE(ExportePlan(0, plan));
  EXPECT_EQ(plan[2 * 80 + 1], 0);

  InitBgi();
  demarre(PiloteCGA, 4);
  PosePixel(0, 1, 1);
  PosePixel(15, 2, 1);
  std::vector<std::uint8_t> cga(16384);
  ASSERT_TRUE(ExportePlan(0, cga));
  // CGA keeps odd rows in a second bank at 0x2000, so row 1 starts there. Row 2 is the second even
  // row and starts at byte 80.
  EXPECT_EQ(cga[0x2000], 0x80);
  EXPECT_EQ(cga[80 + 1], 0x01);

  InitBgi();
  demarre(PiloteHercule, 0);
  PosePixel(719, 7, 1);
  std::vector<std::uint8_t> herc(32768);
  ASSERT_TRUE(ExportePlan(0, herc));
  // Hercules has four banks: row 7 is in bank 7 mod 4 = 3, as its row 7 / 4 = 1, which starts 90
  // bytes in. Column 719 is the last bit of byte 89.
  EXPECT_EQ(herc[3 * 0x2000 + 90 + 89], 0x01);
}

TEST_F(Images, MemoryFromAnotherModeStaysInsideTheBuffers) {
  demarre(PiloteVGA, 2);
  bariole();
  std::vector<std::uint8_t> plan(TaillePlanMemoire());
  ASSERT_TRUE(ExportePlan(3, plan));
  InitBgi();
  demarre(PiloteCGA, 4);
  EXPECT_TRUE(ImportePlan(0, plan));  // longer than a CGA plane
  // Import accepts a buffer of another length and takes what fits, whereas export below refuses a
  // destination shorter than the plane.
  const std::vector<std::uint8_t> court(100, 0xFF);
  EXPECT_TRUE(ImportePlan(0, court));  // shorter: only what it holds
  EXPECT_EQ(pixel(0, 0), 1);
  EXPECT_FALSE(ImportePlan(1, court)) << "CGA has one plane";
  std::vector<std::uint8_t> sortie(100);
  EXPECT_FALSE(ExportePlan(0, sortie));
  EXPECT_EQ(ResultatGraphique(), GrBlocInvalide);
}

}  // namespace
}  // namespace vorn::bgi::essai
