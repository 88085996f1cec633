// The whole-screen save: in memory, through "image.tmp", and the ending when
// neither has room.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "banc_ui.h"
#include "platform/trace.h"

namespace vorn {
namespace {

using banc::capture;
using banc::differences;
using banc::dessine_motif;

// Fixture shared by the whole-screen save tests. Each test sets the host's memory and disk limits
// before calling SauveEcran, since those limits decide where the picture goes.
class SauvegardesEcran : public banc::BancUi {
 protected:
  // S for the 640 x 350 screen: the first strip is x 0..159.
  std::int64_t s() const { return bgi::TailleImage(0, 0, 159, bgi::MaxY()); }
  // Fills the screen with colour 0 between save and restore, so that a restore that draws nothing
  // cannot pass the pixel comparison.
  void efface() {
    bgi::PoseStyleRemplissage(bgi::RemplissagePlein, 0);
    bgi::Barre(0, 0, bgi::MaxX(), bgi::MaxY());
  }
};

TEST_F(SauvegardesEcran, InMemoryWhenTheLargestBlockIsLargerThanFourStrips) {
  // With s() at 28006, four strips need 112024 bytes. The limit here is 112025, the smallest that
  // keeps the picture in memory, because the largest block must be strictly larger than the four
  // strips.
  OptionsHote.memoire_octets = 4 * s() + 1;
  dessine_motif();
  const banc::Image avant = capture();
  SauveEcran();
  EXPECT_FALSE(EcranSurDisque());
  EXPECT_EQ(TailleBande(), s());
  EXPECT_EQ(TailleBande(), 28006);
  EXPECT_FALSE(std::filesystem::exists("image.tmp"));
  efface();
  RestaureEcran();
  EXPECT_EQ(differences(avant, capture()), 0);
}

TEST_F(SauvegardesEcran, ThroughImageTmpWhenTheLargestBlockIsExactlyFourStrips) {
  OptionsHote.memoire_octets = 4 * s();
  // Disk space follows the other rule: exactly 4 * s() is enough here, and the death test below
  // shows that one byte less is not.
  OptionsHote.disque_libre_octets = 4 * s();
  dessine_motif();
  const banc::Image avant = capture();
  SauveEcran();
  EXPECT_TRUE(EcranSurDisque());
  ASSERT_TRUE(std::filesystem::exists("image.tmp"));
  // Each strip takes 28000 bytes in the file, six fewer than TailleBande() reports, so the file
  // holds 112000 bytes and not 112024.
  EXPECT_EQ(std::filesystem::file_size("image.tmp"), 112000u);
  efface();
  RestaureEcran();
  EXPECT_EQ(differences(avant, capture()), 0);
  EXPECT_FALSE(std::filesystem::exists("image.tmp"));
}

TEST_F(SauvegardesEcran, AVanishedImageTmpLeavesTheScreenClearedAndTheProgramRunning) {
  OptionsHote.memoire_octets = 0;
  dessine_motif();
  SauveEcran();
  ASSERT_TRUE(EcranSurDisque());
  // Cutting the file to 1000 bytes makes the read come up short. RestaureEcran still deletes the
  // file and returns, leaving every pixel at 0.
  std::filesystem::resize_file("image.tmp", 1000);
  RestaureEcran();
  EXPECT_FALSE(std::filesystem::exists("image.tmp"));
  const banc::Image apres = capture();
  EXPECT_EQ(std::count(apres.begin(), apres.end(), 0), static_cast<std::ptrdiff_t>(apres.size()));
}

using SauvegardesEcranDeathTest = SauvegardesEcran;

TEST_F(SauvegardesEcranDeathTest, NeitherMemoryNorDiskEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string trace = (std::filesystem::current_path() / "trace.txt").string();
  OptionsHote.memoire_octets = 4 * s();
  OptionsHote.disque_libre_octets = 4 * s() - 1;
  // The trace is opened inside the statement so that the process that exits writes it. The empty
  // pattern accepts any stderr output, so the messages are checked in the trace file afterwards.
  EXPECT_EXIT(
      {
        OuvreTrace(trace);
        SauveEcran();
      },
      ::testing::ExitedWithCode(CodeSortieErreur), "");
  std::ifstream lu(trace);
  std::stringstream contenu;
  contenu << lu.rdbuf();
  for (const char* ligne : {"console \"Mémoire vive insuffisante et pas assez de place\"",
                            "console \"sur disque pour faire une sauvegarde temporaire\"",
                            "console \"d'écran. Libérez de la place en mémoire ou sur\"",
                            "console \"le disque.\"", "exit 1"}) {
    EXPECT_NE(contenu.str().find(ligne), std::string::npos) << ligne << "\n" << contenu.str();
  }
  EXPECT_FALSE(std::filesystem::exists("image.tmp"));
}

}  // namespace
}  // namespace vorn
