// Snapshots: written as palette PNGs in the colours shown, read back exactly.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/instantane.h"

namespace vorn {
namespace {

TEST(Instantane, WritesColourNumbersAndTheirColours) {
  const std::filesystem::path chemin = std::filesystem::path(VORN_BINARY_DIR) / "tests-plateforme-instantane.png";
  std::vector<std::uint8_t> pixels(40 * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 16);
  VueEcran ecran{40, 3, pixels.data()};
  std::string erreur;
  ASSERT_TRUE(EcritInstantane(ecran, chemin.string(), erreur)) << erreur;
  EXPECT_FALSE(std::filesystem::exists(chemin.string() + ".part"));
  ImageLue image;
  ASSERT_TRUE(LisInstantane(chemin.string(), image, erreur)) << erreur;
  EXPECT_EQ(image.largeur, 40);
  EXPECT_EQ(image.hauteur, 3);
  EXPECT_EQ(image.couleurs, pixels);
  EXPECT_EQ(image.rgb[1], 0x0000AAu);
  EXPECT_EQ(image.rgb[6], 0xAA5500u);
  EXPECT_EQ(image.rgb[14], 0xFFFF55u);
  EXPECT_EQ(image.rgb[15], 0xFFFFFFu);

  std::vector<std::uint8_t> deux = {0, 1, 1, 0};
  VueEcran monochrome{2, 2, deux.data()};
  monochrome.palette[1] = 0xFFFFFF;  // as the two-colour modes show colour 1
  ASSERT_TRUE(EcritInstantane(monochrome, chemin.string(), erreur)) << erreur;
  ASSERT_TRUE(LisInstantane(chemin.string(), image, erreur)) << erreur;
  EXPECT_EQ(image.couleurs, deux);
  EXPECT_EQ(image.rgb[1], 0xFFFFFFu);
  std::filesystem::remove(chemin);
}

TEST(Instantane, FailuresLeaveNoFile) {
  std::string erreur;
  std::vector<std::uint8_t> pixels(4);
  const std::filesystem::path chemin = std::filesystem::path(VORN_BINARY_DIR) / "no-such-dir" / "x.png";
  EXPECT_FALSE(EcritInstantane(VueEcran{2, 2, pixels.data()}, chemin.string(), erreur));
  EXPECT_FALSE(erreur.empty());
  EXPECT_FALSE(EcritInstantane(VueEcran{}, "never.png", erreur));
  EXPECT_FALSE(std::filesystem::exists("never.png"));
  ImageLue image;
  EXPECT_FALSE(LisInstantane((std::filesystem::path(VORN_SOURCE_DIR) / "CMakeLists.txt").string(), image, erreur));
}

}  // namespace
}  // namespace vorn
