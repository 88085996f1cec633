// How a script is handed over: only when the program waits (AttendsEntree),
// or after N key tests with `after`; snaps at the moment of waiting; what
// happens when it is used up.
#include <gtest/gtest.h>

#include <filesystem>

#include "bgi/bgi.h"
#include "platform/instantane.h"
#include "platform/options.h"
#include "platform/plateforme.h"
#include "platform/script.h"

namespace vorn {
namespace {

std::vector<EvenementScript> script(const std::vector<std::string>& lignes) {
  std::vector<EvenementScript> evenements;
  std::string erreur;
  int numero = 0;
  for (const std::string& l : lignes) {
    EXPECT_TRUE(AnalyseLigneScript(l, ++numero, evenements, erreur)) << l << ": " << erreur;
  }
  return evenements;
}

class RemiseScript : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    InitPlateforme();
  }
  void TearDown() override { InitPlateforme(); }

  // Counts the key tests a computation loop makes before one says true.
  static int tests_avant_touche(int limite) {
    for (int n = 0; n < limite; ++n) {
      if (ToucheEnAttente()) return n;
    }
    return -1;
  }
};

TEST_F(RemiseScript, KeysComeOnlyWhenTheProgramWaits) {
  PoseScript(script({"key Esc"}));
  EXPECT_EQ(tests_avant_touche(1000), -1);  // a computation never sees it
  AttendsEntree();
  EXPECT_TRUE(ToucheEnAttente());
  EXPECT_EQ(LisTouche(), 27);
  EXPECT_FALSE(ToucheEnAttente());
}

TEST_F(RemiseScript, OneKeyPerWait) {
  PoseScript(script({"type ab", "key Enter"}));
  AttendsEntree();
  EXPECT_EQ(LisTouche(), 'a');
  EXPECT_FALSE(ToucheEnAttente());
  AttendsEntree();
  EXPECT_EQ(LisTouche(), 'b');
  EXPECT_EQ(LisTouche(), 13);  // reading waits for the next hand-over by itself
  EXPECT_FALSE(ScriptEnCours());
}

// An extended key puts 0 and its scan code in the buffer in one hand-over, as
// a real keyboard does: once the 0 is read, a key test sees the scan code
// without any further wait.
TEST_F(RemiseScript, ExtendedKeysBringBothCodesAtOnce) {
  const struct {
    const char* ligne;
    int code;
  } cas[] = {{"key Up", 72}, {"key Down", 80}, {"key Left", 75}, {"key Right", 77}, {"key Del", 83},
             {"key Home", 71}, {"key End", 79}, {"key F1", 59}, {"key F10", 68}};
  for (const auto& c : cas) {
    InitPlateforme();
    PoseScript(script({c.ligne, "key Esc"}));
    AttendsEntree();
    ASSERT_TRUE(ToucheEnAttente()) << c.ligne;
    EXPECT_EQ(LisTouche(), 0) << c.ligne;
    EXPECT_TRUE(ToucheEnAttente()) << c.ligne;
    EXPECT_EQ(LisTouche(), c.code) << c.ligne;
    EXPECT_FALSE(ToucheEnAttente()) << c.ligne;  // the next key waits for the next hand-over
    EXPECT_TRUE(ScriptEnCours()) << c.ligne;
  }
}

TEST_F(RemiseScript, AfterCountsFromAnExtendedKeyAsFromOneEvent) {
  PoseScript(script({"key Down", "after 2", "key Esc"}));
  AttendsEntree();
  EXPECT_EQ(LisTouche(), 0);
  EXPECT_EQ(LisTouche(), 80);
  EXPECT_EQ(tests_avant_touche(100), 0);  // the two tests made by the two reads were the two counted
  EXPECT_EQ(LisTouche(), 27);
}

TEST_F(RemiseScript, AfterCountsKeyTestsNotWaits) {
  const struct {
    long apres;
    int tests_faux;
  } cas[] = {{0, 0}, {1, 1}, {5, 5}, {250, 250}};
  for (const auto& c : cas) {
    InitPlateforme();
    PoseScript(script({"after " + std::to_string(c.apres), "key Esc"}));
    EXPECT_EQ(tests_avant_touche(1000), c.tests_faux) << "after " << c.apres;
    EXPECT_EQ(LisTouche(), 27);
  }
}

TEST_F(RemiseScript, AfterCountsFromTheEventBeforeIt) {
  PoseScript(script({"key Enter", "after 3", "key Esc"}));
  AttendsEntree();
  EXPECT_EQ(LisTouche(), 13);  // that test counted as the first of three
  EXPECT_EQ(tests_avant_touche(100), 2);
  EXPECT_EQ(LisTouche(), 27);
}

TEST_F(RemiseScript, WaitingDoesNotShortenAnAfter) {
  PoseScript(script({"after 4", "key Esc"}));
  for (int i = 0; i < 10; ++i) AttendsEntree();
  EXPECT_EQ(tests_avant_touche(100), 4);
}

TEST_F(RemiseScript, MouseLinesHoldTheirButtonsUntilTheNext) {
  ASSERT_TRUE(SourisInitialise());
  ASSERT_TRUE(OuvreEcranGraphique(640, 350));
  PoseScript(script({"mouse 100 50 both", "mouse 700 400 left", "mouse 3 4"}));
  int x = 0, y = 0, b = 0;
  AttendsEntree();
  SourisLit(x, y, b);
  EXPECT_EQ((std::array{x, y, b}), (std::array{100, 50, 3}));
  SourisLit(x, y, b);
  EXPECT_EQ(b, 3);  // still held
  AttendsEntree();
  SourisLit(x, y, b);
  EXPECT_EQ((std::array{x, y, b}), (std::array{639, 349, 1}));  // clamped to the mode
  AttendsEntree();
  SourisLit(x, y, b);
  EXPECT_EQ((std::array{x, y, b}), (std::array{3, 4, 0}));
}

TEST_F(RemiseScript, UsedUpHeadlessEndsWithStatusThree) {
  PoseScript(script({"key Enter"}));
  AttendsEntree();
  EXPECT_EQ(LisTouche(), 13);
  EXPECT_EXIT(AttendsEntree(), ::testing::ExitedWithCode(3), "script");
  EXPECT_EXIT(LisTouche(), ::testing::ExitedWithCode(3), "script");
}

TEST_F(RemiseScript, WithoutScriptWaitingHeadlessEndsWithStatusThree) {
  EXPECT_EXIT(AttendsEntree(), ::testing::ExitedWithCode(3), "");
}

// The key tests of a computation: one that ends by itself is never cut,
// script used up or events queued; an endless one ends with status 3 at a
// key test no wait served, unless an `after` counts down for it.
TEST_F(RemiseScript, ComputationsNeverWaitForTheScript) {
  for (const std::vector<std::string>& lignes :
       {std::vector<std::string>{}, std::vector<std::string>{"key Esc"}}) {
    PoseScript(script(lignes));
    AnnonceCalcul(true);
    for (int n = 0; n < 1000; ++n) ASSERT_FALSE(ToucheEnCalcul());
    EXPECT_EQ(ScriptEnCours(), !lignes.empty());  // the queued event waits for the next wait
  }
  PoseScript(script({"key Esc", "key Enter"}));
  AnnonceCalcul(false);
  AttendsEntree();  // a wait within the computation took Esc: it goes on
  EXPECT_TRUE(ToucheEnCalcul());
  EXPECT_EQ(LisTouche(), 27);
  EXPECT_FALSE(ToucheEnCalcul());
  EXPECT_EXIT(ToucheEnCalcul(), ::testing::ExitedWithCode(3), "calcul sans fin: le script ne lui donne rien");
  PoseScript(script({"key Esc", "after 50", "key Enter"}));
  AnnonceCalcul(false);
  AttendsEntree();
  EXPECT_EQ(LisTouche(), 27);
  int tests = 0;
  while (!ToucheEnCalcul()) ++tests;
  EXPECT_EQ(tests, 49);  // the after's key tests (LisTouche's counts one), then the key reaches it
  EXPECT_EQ(LisTouche(), 13);
  EXPECT_FALSE(ToucheEnCalcul());  // the key the script gave counts as served
  EXPECT_EXIT(ToucheEnCalcul(), ::testing::ExitedWithCode(3), "script épuisé pendant un calcul sans fin");
}

TEST_F(RemiseScript, SnapsShowTheScreenAtTheMomentOfWaiting) {
  const std::filesystem::path dossier = std::filesystem::path(VORN_BINARY_DIR) / "tests-plateforme-snap";
  std::filesystem::remove_all(dossier);
  std::filesystem::create_directories(dossier);
  const std::string fichier = (dossier / "a.png").string();
  bgi::InitBgi();
  int pilote = bgi::PiloteEGA, mode = 1;
  bgi::InitialiseGraphique(pilote, mode, "");
  ASSERT_EQ(pilote, bgi::PiloteEGA);
  ASSERT_TRUE(OuvreEcranGraphique(640, 350));
  ASSERT_TRUE(SourisInitialise());
  SourisAffiche();  // the cursor is shown, but never photographed
  PoseScript(script({"key Enter", "snap " + fichier, "key Esc"}));
  AttendsEntree();
  EXPECT_EQ(LisTouche(), 13);
  bgi::PosePixel(3, 2, 14);
  EXPECT_FALSE(ToucheEnAttente());
  EXPECT_FALSE(std::filesystem::exists(fichier));  // not in the middle of a computation
  AttendsEntree();  // the snap, then the Esc
  bgi::PosePixel(4, 2, 12);  // after the snap: not in it
  EXPECT_EQ(LisTouche(), 27);
  ImageLue image;
  std::string erreur;
  ASSERT_TRUE(LisInstantane(fichier, image, erreur)) << erreur;
  ASSERT_EQ(image.largeur, 640);
  ASSERT_EQ(image.hauteur, 350);
  std::vector<std::uint8_t> attendu(640 * 350, 0);
  attendu[2 * 640 + 3] = 14;
  EXPECT_EQ(image.couleurs, attendu);
  EXPECT_EQ(image.rgb[2 * 640 + 3], 0xFFFF55u);
  bgi::InitBgi();
  std::filesystem::remove_all(dossier);
}

}  // namespace
}  // namespace vorn
