// Snapshots: written as palette PNGs in the colours shown, read back exactly.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "platform/instantane.h"

namespace vorn {
namespace {

TEST(Instantane, WritesColourNumbersAndTheirColours) {
  const std::filesystem::path chemin = std::filesystem::path(VORN_BINARY_DIR) / "tests-plateforme-instantane.png";
  // 120 pixels counting through 0 to 15, so each of the sixteen colours occurs and a shifted row
  // would be noticed.
  std::vector<std::uint8_t> pixels(40 * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 16);
  VueEcran ecran{40, 3, pixels.data()};
  std::string erreur;
  ASSERT_TRUE(EcritInstantane(ecran, chemin.string(), erreur)) << erreur;
  // The temporary name must be gone once the write has succeeded.
  EXPECT_FALSE(std::filesystem::exists(chemin.string() + ".part"));
  ImageLue image;
  ASSERT_TRUE(LisInstantane(chemin.string(), image, erreur)) << erreur;
  EXPECT_EQ(image.largeur, 40);
  EXPECT_EQ(image.hauteur, 3);
  EXPECT_EQ(image.couleurs, pixels);
  EXPECT_EQ(image.rgb[1], 0x0000AAu);
  // Colour 6 is the brown of the standard palette, with half the green that a plain dark yellow
  // would have.
  EXPECT_EQ(image.rgb[6], 0xAA5500u);
  EXPECT_EQ(image.rgb[14], 0xFFFF55u);
  EXPECT_EQ(image.rgb[15], 0xFFFFFFu);

  // The second picture goes to the same path, so it also shows that an existing file is replaced.
  std::vector<std::uint8_t> deux = {0, 1, 1, 0};
  VueEcran monochrome{2, 2, deux.data()};
  monochrome.palette[1] = 0xFFFFFF;  // as the two-colour modes show colour 1
  ASSERT_TRUE(EcritInstantane(monochrome, chemin.string(), erreur)) << erreur;
  ASSERT_TRUE(LisInstantane(chemin.string(), image, erreur)) << erreur;
  EXPECT_EQ(image.couleurs, deux);
  EXPECT_EQ(image.rgb[1], 0xFFFFFFu);
  std::filesystem::remove(chemin);
}

TEST(Instantane, FourThirdsLayoutOfEveryMode) {
  struct Cas {
    int largeur, hauteur;
    Format43 attendu;  // factors, picture size, bars
  };
  // For 640 x 200, factors 2 and 5 give 1280 x 1000. The 4:3 frame around it is 1336 x 1002,
  // leaving bars of (1336 - 1280) / 2 = 28 at each side and 1 above and below. For 720 x 348 the
  // bars are above and below: (1080 - 1044) / 2 = 18.
  const Cas cas[] = {
      {640, 200, {2, 5, 1336, 1002, 28, 1}},
      {640, 350, {2, 3, 1400, 1050, 60, 0}},
      {640, 480, {2, 2, 1280, 960, 0, 0}},
      {720, 348, {2, 3, 1440, 1080, 0, 18}},
      {1280, 960, {1, 1, 1280, 960, 0, 0}},
  };
  for (const Cas& c : cas) {
    const Format43 f = Format43De(c.largeur, c.hauteur);
    const std::string mode = std::to_string(c.largeur) + "x" + std::to_string(c.hauteur);
    EXPECT_EQ((std::array{f.facteur_x, f.facteur_y, f.largeur, f.hauteur, f.marge_x, f.marge_y}),
              (std::array{c.attendu.facteur_x, c.attendu.facteur_y, c.attendu.largeur, c.attendu.hauteur,
                          c.attendu.marge_x, c.attendu.marge_y}))
        << mode;
    // Cross-multiplied, so the ratio is checked exactly, without rounding.
    EXPECT_EQ(f.largeur * 3, f.hauteur * 4) << mode;
    // The minimum applies to the enlarged image itself, without its bars.
    EXPECT_GE(f.facteur_x * c.largeur, LargeurMin43) << mode;
    EXPECT_GE(f.facteur_y * c.hauteur, HauteurMin43) << mode;
  }
}

TEST(Instantane, PixelAspectOfEachModeOnAFourThirdsScreen) {
  // The aspect is 3 x width over 4 x height in lowest terms. 640 x 200 gives 1920 / 800 = 12 / 5,
  // and 720 x 348 gives 2160 / 1392 = 45 / 29.
  const std::array<std::array<std::uint32_t, 4>, 4> cas = {{
      {640, 480, 1, 1}, {640, 200, 12, 5}, {640, 350, 48, 35}, {720, 348, 45, 29},
  }};
  for (const auto& c : cas) {
    const AspectPixels a = AspectEcran43(static_cast<int>(c[0]), static_cast<int>(c[1]));
    EXPECT_EQ((std::array{a.x, a.y}), (std::array{c[2], c[3]})) << c[0] << "x" << c[1];
  }
}

TEST(Instantane, FourThirdsPictureRepeatsPixelsBetweenBlackBarsAndRawCopyCarriesItsAspect) {
  const std::filesystem::path dossier = std::filesystem::path(VORN_BINARY_DIR) / "tests-plateforme-43";
  std::filesystem::create_directories(dossier);
  // Colour 1 everywhere except the first and last pixels, which serve as marks for finding the
  // image's corners inside the bars.
  std::vector<std::uint8_t> pixels(640 * 200, 1);
  pixels[0] = 14;
  pixels[640 * 200 - 1] = 0;
  VueEcran ecran{640, 200, pixels.data()};
  // With colour 0 shown blue, bars painted as colour 0 would not come out black and the test would
  // see it.
  ecran.palette[0] = 0x0000AA;  // a palette whose colour 0 is not black
  std::string erreur;
  Format43 f;
  ASSERT_TRUE(EcritInstantane43(ecran, (dossier / "a.png").string(), erreur, f)) << erreur;
  ASSERT_TRUE(EcritInstantane(ecran, (dossier / "b.png").string(), erreur, AspectEcran43(640, 200))) << erreur;
  ImageLue image;
  ASSERT_TRUE(LisInstantane((dossier / "a.png").string(), image, erreur)) << erreur;
  EXPECT_EQ((std::array{image.largeur, image.hauteur}), (std::array{1336, 1002}));
  // The enlarged picture already has its 4:3 shape, so its own pixels are square.
  EXPECT_EQ((std::array{image.aspect.x, image.aspect.y}), (std::array{1u, 1u}));
  EXPECT_EQ(image.rgb[0], 0x000000u);  // bar
  // Valid for the 1336-wide picture only, since the row length is fixed here while `image` is
  // reused for the raw copy later.
  const auto rgb = [&](int x, int y) { return image.rgb[static_cast<std::size_t>(y) * 1336 + x]; };
  EXPECT_EQ(rgb(27, 1), 0x000000u);
  for (int y = 1; y < 6; ++y) {
    EXPECT_EQ(rgb(28, y), 0xFFFF55u);  // pixel (0, 0): 2 across, 5 down
    EXPECT_EQ(rgb(29, y), 0xFFFF55u);
  }
  EXPECT_EQ(rgb(30, 1), 0x0000AAu);
  EXPECT_EQ(rgb(28, 6), 0x0000AAu);
  // Column 28 + 640 x 2 - 1 and row 1 + 200 x 5 - 1 are the far corner of the enlarged image. One
  // column further the bar begins.
  EXPECT_EQ(rgb(28 + 1279, 1000), 0x0000AAu);  // the last pixel, colour 0 as shown
  EXPECT_EQ(rgb(28 + 1280, 1000), 0x000000u);
  ASSERT_TRUE(LisInstantane((dossier / "b.png").string(), image, erreur)) << erreur;
  EXPECT_EQ((std::array{image.largeur, image.hauteur}), (std::array{640, 200}));
  EXPECT_EQ((std::array{image.aspect.x, image.aspect.y}), (std::array{12u, 5u}));
  // The raw copy keeps the colour numbers, not just the colours they show.
  EXPECT_EQ(image.couleurs, pixels);
  std::filesystem::remove_all(dossier);
}

TEST(Instantane, FailuresLeaveNoFile) {
  std::string erreur;
  std::vector<std::uint8_t> pixels(4);
  const std::filesystem::path chemin = std::filesystem::path(VORN_BINARY_DIR) / "no-such-dir" / "x.png";
  EXPECT_FALSE(EcritInstantane(VueEcran{2, 2, pixels.data()}, chemin.string(), erreur));
  EXPECT_FALSE(erreur.empty());
  // A default view has no picture to write and must be refused before a file appears.
  EXPECT_FALSE(EcritInstantane(VueEcran{}, "never.png", erreur));
  EXPECT_FALSE(std::filesystem::exists("never.png"));
  ImageLue image;
  // A file that exists but is not a PNG must fail to load as well.
  EXPECT_FALSE(LisInstantane((std::filesystem::path(VORN_SOURCE_DIR) / "CMakeLists.txt").string(), image, erreur));
}

}  // namespace
}  // namespace vorn
