// Screen image files: the round trip and the byte layout in every mode, files
// of another mode, short and corrupted files refused, and a failed save that
// leaves the older image in place.
#include "graphics/fichier_image.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "graphics/banc_graphique.h"
#include "platform/options.h"

namespace vorn {
namespace {

// A file that can't be opened gives an empty vector, since the iterator of a failed stream is
// already at the end; the size and content checks of the callers then fail instead of crashing.
std::vector<std::uint8_t> lis(const std::filesystem::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Opening this way truncates, so the same name can be rewritten for case after case, and an empty
// vector leaves a file of zero bytes.
void ecris(const std::filesystem::path& chemin, const std::vector<std::uint8_t>& octets) {
  std::ofstream f(chemin, std::ios::binary);
  f.write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
}

// A drawing where neighbouring pixels differ, in every colour of the mode.
void dessine_motif() {
  for (int y = 0; y <= bgi::MaxY(); ++y) {
    // A step right adds 7, or 8 where x / 5 moves on, and a step down adds 3. In sixteen colours
    // (4, 0) gets 28 % 16 = 12 and (5, 0) gets 36 % 16 = 4.
    for (int x = 0; x <= bgi::MaxX(); ++x) bgi::PosePixel(x, y, (x * 7 + y * 3 + x / 5) % (bgi::MaxCouleur() + 1));
  }
}

// Driver and mode to start, then what is expected: the width in pixels of one of the four vertical
// strips, and the bytes of the whole file, all four records together.
struct CasMode {
  int pilote;
  int mode;
  int largeur_bande;
  std::uint64_t taille_fichier;
};

class FichierImageModes : public test::BancGraphique, public ::testing::WithParamInterface<CasMode> {};

// The bytes are checked against the layout before the file is loaded back, because a writer and a
// reader that were wrong in the same way would still pass the round trip.
TEST_P(FichierImageModes, SaveThenLoadRestoresEveryPixelInTheBlockLayout) {
  const CasMode c = GetParam();
  demarre(c.pilote, c.mode);
  dessine_motif();
  const std::vector<std::uint8_t> avant = ecran();
  ASSERT_EQ(EcritFichierImage("essai.pic"), StatutImage::Correct);
  const std::vector<std::uint8_t> octets = lis(repertoire_ / "essai.pic");
  ASSERT_EQ(octets.size(), c.taille_fichier);
  EXPECT_EQ(TailleFichierImage(), c.taille_fichier);

  // Four records of S bytes, each the block of its strip: header, rows of
  // planes, leftmost pixel in the high bit.
  const std::size_t s = c.taille_fichier / 4;
  // One plane for each bit of a colour number: 15 needs four, 3 needs two, 1 needs one.
  const int plans = bgi::MaxCouleur() == 15 ? 4 : bgi::MaxCouleur() == 3 ? 2 : 1;
  // Rows are rounded up to whole bytes: a strip of 180 pixels takes (180 + 7) / 8 = 23, the last
  // one half used.
  const std::size_t rang = static_cast<std::size_t>(c.largeur_bande + 7) / 8;
  for (int b = 0; b < 4; ++b) {
    const std::size_t debut = static_cast<std::size_t>(b) * s;
    // The header holds width - 1 and then height - 1, low byte first: 159 and 349 for a strip of
    // the 640 x 350 screen.
    EXPECT_EQ(octets[debut] | octets[debut + 1] << 8, c.largeur_bande - 1) << "strip " << b;
    EXPECT_EQ(octets[debut + 2] | octets[debut + 3] << 8, bgi::MaxY()) << "strip " << b;
    // The strip's first pixel, one inside a byte, and its last pixel, which for a width of 180
    // lies in the partly used byte 22.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{3, 1}, std::pair{c.largeur_bande - 1, bgi::MaxY()}}) {
      const int couleur = avant[static_cast<std::size_t>(y) * (bgi::MaxX() + 1) + b * c.largeur_bande + x];
      for (int p = 0; p < plans; ++p) {
        // The planes of a row follow one another, lowest colour bit first. On the 640 x 350 screen
        // pixel (3, 1) of strip 0 has colour 24 % 16 = 8, so its bit is set in plane 3 alone, at
        // byte 4 + (1 * 4 + 3) * 20 = 144.
        const std::uint8_t octet = octets[debut + 4 + (static_cast<std::size_t>(y) * plans + p) * rang + x / 8];
        EXPECT_EQ((octet >> (7 - x % 8)) & 1, (couleur >> p) & 1) << "strip " << b << " x " << x << " plane " << p;
      }
    }
  }

  // Without clearing, a load that drew nothing would pass the comparison.
  Efface();
  ASSERT_EQ(ChargeFichierImage("essai.pic", bgi::Copie), StatutImage::Correct);
  EXPECT_EQ(ecran(), avant);
}

TEST_P(FichierImageModes, ShortLongOrCorruptedFilesAreRefused) {
  const CasMode c = GetParam();
  demarre(c.pilote, c.mode);
  dessine_motif();
  const std::vector<std::uint8_t> avant = ecran();
  const std::vector<std::uint8_t> bon = ImageEcran();
  std::vector<std::vector<std::uint8_t>> mauvais;
  // Wrong lengths first: one byte short, one byte too long, then empty.
  mauvais.emplace_back(bon.begin(), bon.end() - 1);
  mauvais.emplace_back(bon);
  mauvais.back().push_back(0);
  mauvais.emplace_back();
  // Then right lengths with one header bit flipped: the width's low byte and the height's high
  // byte in the first record, the width's high byte and the height's low byte in the last. A check
  // of the first header alone would let the last two through.
  for (const std::size_t octet : {std::size_t{0}, std::size_t{3}, 3 * bon.size() / 4 + 1, 3 * bon.size() / 4 + 2}) {
    mauvais.emplace_back(bon);
    mauvais.back()[octet] ^= 0x10;
  }
  for (std::size_t i = 0; i < mauvais.size(); ++i) {
    ecris(repertoire_ / "mauvais.pic", mauvais[i]);
    // Filled beforehand, so that finding it empty shows that a refused read clears it.
    std::vector<std::uint8_t> contenu{1, 2, 3};
    EXPECT_EQ(LitFichierImage("mauvais.pic", contenu), StatutImage::Incompatible) << "case " << i;
    EXPECT_TRUE(contenu.empty());
    EXPECT_EQ(ChargeFichierImage("mauvais.pic", bgi::Copie), StatutImage::Incompatible) << "case " << i;
    // The damage may sit in the fourth record, so the whole file has to be checked before the
    // first strip is drawn.
    EXPECT_EQ(ecran(), avant);
  }
  EXPECT_EQ(ChargeFichierImage("absent.pic", bgi::Copie), StatutImage::Absent);
  // A directory under the image's name is reported like a missing file.
  std::filesystem::create_directory(repertoire_ / "rep.pic");
  EXPECT_EQ(ChargeFichierImage("rep.pic", bgi::Copie), StatutImage::Absent);
}

// Each size is 4 * (row bytes * planes * rows + 6), four of the six extra bytes being the header.
// For {3, 1} that is 4 * (20 * 4 * 350 + 6) = 112024; for {7, 0}, 4 * (23 * 348 + 6) = 32040.
INSTANTIATE_TEST_SUITE_P(
    Modes, FichierImageModes,
    ::testing::Values(CasMode{3, 1, 160, 112024}, CasMode{9, 2, 160, 153624}, CasMode{1, 4, 160, 16024},
                      CasMode{1, 0, 80, 16024}, CasMode{3, 0, 160, 64024}, CasMode{9, 1, 160, 112024},
                      CasMode{7, 0, 180, 32040}, CasMode{8, 5, 160, 32024}));

class FichierImage : public test::BancGraphique {};

TEST_F(FichierImage, ImagesOfTheSixteenColourModesAreRefusedInEachOther) {
  demarre(9, 2);
  dessine_motif();
  ASSERT_EQ(EcritFichierImage("vga.pic"), StatutImage::Correct);
  demarre(3, 1);
  dessine_motif();
  const std::vector<std::uint8_t> ega = ecran();
  ASSERT_EQ(EcritFichierImage("ega.pic"), StatutImage::Correct);
  EXPECT_EQ(ChargeFichierImage("vga.pic", bgi::Copie), StatutImage::Incompatible);
  EXPECT_EQ(ecran(), ega);
  demarre(9, 2);
  // Taken after the restart, since the change of mode replaces the screen the comparison is made
  // with.
  const std::vector<std::uint8_t> vga = ecran();
  EXPECT_EQ(ChargeFichierImage("ega.pic", bgi::Copie), StatutImage::Incompatible);
  EXPECT_EQ(ecran(), vga);
}

TEST_F(FichierImage, FourColourImageOfTheSameSizeIsRefusedInTwoColours) {
  // 320 x 200 in four colours and 640 x 200 in two make records of the same
  // size; the headers tell them apart.
  demarre(1, 0);
  dessine_motif();
  ASSERT_EQ(EcritFichierImage("cga.pic"), StatutImage::Correct);
  demarre(1, 4);
  // Makes sure that the length, 16024 bytes in both modes, can't be the reason for the refusal;
  // the headers say 79 against 159.
  ASSERT_EQ(std::filesystem::file_size(repertoire_ / "cga.pic"), TailleFichierImage());
  EXPECT_EQ(ChargeFichierImage("cga.pic", bgi::Copie), StatutImage::Incompatible);
}

TEST_F(FichierImage, SuperposingOrsTheColourBits) {
  demarre(3, 1);
  bgi::PosePixel(10, 10, 1);
  bgi::PosePixel(11, 10, 6);
  ASSERT_EQ(EcritFichierImage("a.pic"), StatutImage::Correct);
  Efface();
  bgi::PosePixel(10, 10, 2);
  bgi::PosePixel(11, 10, 3);
  bgi::PosePixel(600, 300, 9);
  // Bit by bit: 1 | 2 = 3 and 6 | 3 = 7, while (600, 300), where the image holds 0, keeps its 9.
  ASSERT_EQ(ChargeFichierImage("a.pic", bgi::Ou), StatutImage::Correct);
  EXPECT_EQ(bgi::LisPixel(10, 10), 3);
  EXPECT_EQ(bgi::LisPixel(11, 10), 7);
  EXPECT_EQ(bgi::LisPixel(600, 300), 9);
}

TEST_F(FichierImage, FailedWriteLeavesTheOlderImageAndNoTemporaryFile) {
  demarre(3, 1);
  dessine_motif();
  ASSERT_EQ(EcritFichierImage("garde.pic"), StatutImage::Correct);
  const std::vector<std::uint8_t> ancien = lis(repertoire_ / "garde.pic");
  Efface();

  // A file size limit below one image makes the write fail half way.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limite{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limite), 0);
  // 50000 lies between one record (28006) and the file (112024). Only the soft limit is lowered,
  // so the process may raise it again; with the signal ignored, the write returns an error instead
  // of killing the test.
  const rlimit petite{50000, limite.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &petite), 0);
  const StatutImage statut = EcritFichierImage("garde.pic");
  // Restored before any check, because the limit holds for the whole process.
  setrlimit(RLIMIT_FSIZE, &limite);
  std::signal(SIGXFSZ, SIG_DFL);

  EXPECT_EQ(statut, StatutImage::ErreurEcriture);
  EXPECT_EQ(lis(repertoire_ / "garde.pic"), ancien);
  // One entry in the scratch directory: the older image, with no temporary beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(repertoire_), std::filesystem::directory_iterator()), 1);
}

TEST_F(FichierImage, UncreatableTargetsWriteNothing) {
  demarre(3, 1);
  std::filesystem::create_directory(repertoire_ / "rep.pic");
  EXPECT_EQ(EcritFichierImage("rep.pic"), StatutImage::CreationImpossible);
  EXPECT_EQ(EcritFichierImage("absent/x.pic"), StatutImage::CreationImpossible);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(repertoire_), std::filesystem::directory_iterator()), 1);
  EXPECT_TRUE(std::filesystem::is_directory(repertoire_ / "rep.pic"));
}

TEST_F(FichierImage, TemporaryLeftByAKilledSaveGoesWithTheNextSave) {
  demarre(3, 1);
  // The target's name followed by a dot and six characters is the form of a leftover that the next
  // save removes.
  ecris(repertoire_ / "vieux.pic.ab12CD", {1, 2, 3});
  ASSERT_EQ(EcritFichierImage("vieux.pic"), StatutImage::Correct);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(repertoire_), std::filesystem::directory_iterator()), 1);
}

TEST_F(FichierImage, FreeSpaceIsComparedInSixtyFourBits) {
  demarre(3, 1);
  // Space equal to the file size is enough, one byte less is not. Cut to 32 bits, the last two
  // values would become 0 and 100 and be refused.
  for (const auto& [libre, place] : {std::pair<std::int64_t, bool>{112023, false}, {112024, true},
                                     {std::int64_t{1} << 32, true}, {(std::int64_t{1} << 32) + 100, true}}) {
    OptionsHote.disque_libre_octets = libre;
    EXPECT_EQ(PlacePourImage(""), place) << libre;
  }
}

}  // namespace
}  // namespace vorn
