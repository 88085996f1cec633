// The raw screen dump: file sizes of every mode, the round trip, and the disk
// failures with their messages.
#include "graphics/vidage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "graphics/banc_graphique.h"
#include "graphics/graphique.h"

namespace vorn {
namespace {

// One graphics mode with the exact byte count its dump must have, so a change of file format shows
// even when the round trip still works.
struct CasVidage {
  int pilote;
  int mode;
  std::uintmax_t taille_fichier;
};

class VidageTest : public test::BancGraphique, public ::testing::WithParamInterface<CasVidage> {
 protected:
  // Bars of every colour of the mode, and a few lines.
  static void dessine_motif() {
    // Colour numbers run from 0 to MaxCouleur(), so the count is one more. In a two-colour mode
    // the remainder below turns the sixteen bars into alternating 0 and 1.
    const int couleurs = bgi::MaxCouleur() + 1;
    // Sixteen equal bars cover the width: at 640 pixels each is 40 wide and the last ends at 639.
    const int largeur = (bgi::MaxX() + 1) / 16;
    for (int c = 0; c < 16; ++c) {
      bgi::PoseStyleRemplissage(bgi::RemplissagePlein, c % couleurs);
      bgi::Barre(c * largeur, 0, c * largeur + largeur - 1, bgi::MaxY() / 2);
    }
    bgi::PoseCouleur(bgi::MaxCouleur());
    bgi::Ligne(0, bgi::MaxY(), bgi::MaxX(), bgi::MaxY() / 2 + 1);
    // Column 3 lies inside a byte where eight pixels share one, so a wrong bit order would move
    // this line.
    bgi::Ligne(3, bgi::MaxY() / 2 + 7, 3, bgi::MaxY());
  }
};

TEST_P(VidageTest, RoundTripRestoresEveryPixel) {
  const CasVidage c = GetParam();
  demarre(c.pilote, c.mode);
  dessine_motif();
  const std::vector<std::uint8_t> avant = ecran();
  SauveGraphique("image.tmp");
  ASSERT_EQ(LisErreur(), 0);
  EXPECT_EQ(std::filesystem::file_size(repertoire_ / "image.tmp"), c.taille_fichier);
  Efface();
  // Proves the clearing changed the picture. Otherwise a load that did nothing would pass the
  // comparison below.
  ASSERT_NE(ecran(), avant);
  // Set after the save, so a load that brought back the drawing colour would be noticed wherever
  // MaxCouleur() is above 1.
  bgi::PoseCouleur(1);
  ChargeGraphique("image.tmp");
  ASSERT_EQ(LisErreur(), 0);
  EXPECT_EQ(ecran(), avant);
  EXPECT_EQ(bgi::LisCouleur(), 1);  // settings untouched
}

// Sixteen-colour sizes are half a byte per pixel: 640 x 350 / 2 = 112000. The two-colour sizes are
// whole powers of two, larger than the visible pixels need: 640 x 200 / 8 is 16000, the file
// 16384.
INSTANTIATE_TEST_SUITE_P(Modes, VidageTest,
                         ::testing::Values(CasVidage{3, 0, 64000}, CasVidage{3, 1, 112000}, CasVidage{9, 0, 64000},
                                           CasVidage{9, 1, 112000}, CasVidage{9, 2, 153600}, CasVidage{1, 4, 16384},
                                           CasVidage{4, 1, 16384}, CasVidage{7, 0, 32768}, CasVidage{8, 5, 32768}));

class VidageEchecs : public test::BancGraphique {
 protected:
  // The mode is 640 x 350 in sixteen colours, whose dump is 112000 bytes. The file sizes in the
  // tests below are chosen around that number.
  void SetUp() override {
    BancGraphique::SetUp();
    demarre(bgi::PiloteEGA, 1);
  }
};

TEST_F(VidageEchecs, AnEmptyNameGivesTheMessageWithNothingAfterIt) {
  // With this on, a disk error ends the program, so the calls go through test::Sortie and are
  // judged by exit status.
  PoseArretSurErreur(true);
  EXPECT_EQ(test::Sortie([] { SauveGraphique(""); }), CodeSortieErreur);
  EXPECT_EQ(test::DerniereLigne(), "Erreur fatale 27: 'Erreur disque: impossible d'écrire dans ' détectée dans SauveGraphique.");
  EXPECT_EQ(test::Sortie([] { ChargeGraphique(""); }), CodeSortieErreur);
  EXPECT_EQ(test::DerniereLigne(), "Erreur fatale 27: 'Erreur disque: impossible de lire ' détectée dans ChargeGraphique.");
}

TEST_F(VidageEchecs, AFileThatCannotBeCreatedOrOpenedIsReported) {
  PoseArretSurErreur(true);
  EXPECT_EQ(test::Sortie([] { SauveGraphique("absent/image.tmp"); }), CodeSortieErreur);
  EXPECT_EQ(test::DerniereLigne(),
            "Erreur fatale 27: 'Erreur disque: impossible d'écrire dans absent/image.tmp' détectée dans SauveGraphique.");
  EXPECT_EQ(test::Sortie([] { ChargeGraphique("image.tmp"); }), CodeSortieErreur);
  EXPECT_EQ(test::DerniereLigne(), "Erreur fatale 27: 'Erreur disque: impossible de lire image.tmp' détectée dans ChargeGraphique.");
  EXPECT_FALSE(std::filesystem::exists("absent"));
}

TEST_F(VidageEchecs, AShortFileIsRefusedAndTheScreenStaysAsItWas) {
  {
    std::ofstream court("court.tmp", std::ios::binary);
    // One byte less than this mode needs. Filled with ones, so a partial copy would leave white
    // pixels.
    const std::vector<char> octets(112000 - 1, '\xFF');
    court.write(octets.data(), static_cast<std::streamsize>(octets.size()));
  }
  bgi::PoseStyleRemplissage(bgi::RemplissagePlein, 4);
  bgi::Barre(10, 10, 50, 50);
  const std::vector<std::uint8_t> avant = ecran();
  ChargeGraphique("court.tmp");
  EXPECT_EQ(LisErreur(), 27);
  EXPECT_EQ(ecran(), avant);
}

TEST_F(VidageEchecs, ADumpOfAnotherModeFillsTheScreenWithWhatItHolds) {
  {
    std::ofstream grand("grand.tmp", std::ios::binary);
    // The size of a 640 x 480 dump, more than this screen takes. The surplus is no error, and four
    // set bits make colour 15 everywhere.
    const std::vector<char> octets(153600, '\xFF');
    grand.write(octets.data(), static_cast<std::streamsize>(octets.size()));
  }
  ChargeGraphique("grand.tmp");
  EXPECT_EQ(LisErreur(), 0);
  for (const std::uint8_t p : ecran()) ASSERT_EQ(p, 15);
}

TEST_F(VidageEchecs, OutsideGraphicsModeTheDumpIsReported) {
  ModeTexte();
  SauveGraphique("image.tmp");
  EXPECT_EQ(LisErreur(), 21);
}

}  // namespace
}  // namespace vorn
