// Measured points over the drawing, and the directory of data files.
#include "analysis/confrontation.h"

#include <gtest/gtest.h>

#include "analysis/banc_analyse.h"

namespace vorn {
namespace {

// Starts each test from a cleared screen, so that pixels_allumes counts nothing but what the
// tested call drew.
class ConfrontationEssai : public essais::BancAnalyse {
 protected:
  void SetUp() override {
    BancAnalyse::SetUp();
    Efface();
  }
  // Whether a cross of logical colour 7 is centred on world point (x, y).
  static bool croix_en(Extended x, Extended y) {
    const PixelEcran p = VersPixel(x, y);
    // Samples the centre and the four tips two pixels away, enough to tell a cross from a stray
    // dot without reading all of its pixels.
    for (const auto& [dx, dy] : {std::pair{0, 0}, {2, 0}, {-2, 0}, {0, 2}, {0, -2}}) {
      if (bgi::LisPixel(p.x + dx, p.y + dy) != Graphique.TableCouleurs[7]) return false;
    }
    return true;
  }
  static int pixels_allumes() {
    int n = 0;
    for (const std::uint8_t c : ecran()) n += c != 0;
    return n;
  }
};

TEST_F(ConfrontationEssai, EveryPairOfNumbersBecomesACross) {
  std::string texte =
      "  1.5   2.25\r\n"
      "-3 4 mesure du 12 mai\r\n"
      "5\t6\r\n"
      "\r\n"
      "   -7.5 -8\r\n";
  // 19 and 17 share no factor, so these 495 lines run through all 323 pairs of remainders. Whole
  // abscissas go with ordinates in .5, and half a unit is about 8 pixels in height, so no
  // generated cross can cover (5, 6), which must stay empty.
  for (int i = 5; i < 500; ++i) texte += std::to_string(i % 19 - 9) + " " + std::to_string(i % 17 - 8) + ".5\r\n";
  ecris("mesures.asc", texte);
  script({"key Enter"});
  ConfronteExperience();
  EXPECT_TRUE(menu_en(180, 11, "Fichier ASCII", {"mesures"}));
  EXPECT_TRUE(croix_en(1.5L, 2.25L));
  EXPECT_TRUE(croix_en(-3, 4));
  EXPECT_TRUE(croix_en(-7.5L, -8));
  EXPECT_TRUE(croix_en(499 % 19 - 9, 499 % 17 - 8 + 0.5L));
  // The line holding a tab is one word: no point at (5, 6).
  EXPECT_FALSE(croix_en(5, 6));
  EXPECT_EQ(Graphique.CouleurCourante, Graphique.TableCouleurs[14]);
}

TEST_F(ConfrontationEssai, OneLineDrawsNothingTwoLinesDrawTwoCrosses) {
  ecris("un.asc", "1 1\r\n");
  script({"key Enter"});
  ConfronteExperience();
  EXPECT_EQ(pixels_allumes(), 0);
  // Leaves DEUX.ASC as the sole entry of the next menu, so Enter can pick nothing else; its
  // capitals also show that the extension is found in either case.
  std::filesystem::remove(dossier / "un.asc");
  ecris("DEUX.ASC", "1 1\r\n-2 -2\r\n");
  script({"key Enter"});
  ConfronteExperience();
  EXPECT_TRUE(croix_en(1, 1));
  EXPECT_TRUE(croix_en(-2, -2));
  // A cross is two strokes of five pixels sharing their centre, 5 + 5 - 1 = 9, and these two lie
  // too far apart to overlap.
  EXPECT_EQ(pixels_allumes(), 2 * 9);
}

TEST_F(ConfrontationEssai, MissingFilesAreToldInBoxes) {
  script({"key Esc"});
  ConfronteExperience();
  EXPECT_TRUE(message_en(40, 120, "Helas...",
                         {"Pas de fichier ASCII", "sur le repertoire specifie.", "Esc ou clic pour revenir au menu..."}));
  // A link to a missing target is listed by the directory but cannot be opened, which gives a file
  // that is offered and then not found.
  std::filesystem::create_symlink(dossier / "absent", dossier / "perdu.asc");
  script({"key Enter", "key Esc"});
  ConfronteExperience();
  EXPECT_TRUE(message_en(30, 100, "Helas...", {"Fichier non trouve.", "Esc ou clic pour revenir au menu precedent"}));
  EXPECT_EQ(pixels_allumes(), 0);
}

TEST_F(ConfrontationEssai, DirectoryGetsItsSlashAndMustExist) {
  std::filesystem::create_directory(dossier / "donnees");
  const std::string absent = (dossier / "absent").string();
  const std::string donnees = (dossier / "donnees").string();
  // Esc clears the offered text each time.
  script({"key Esc", "type " + absent, "key Enter", "key Esc", "key Esc", "type " + donnees, "key Enter"});
  // The second Esc closes the error box; the first and third empty the editor.
  RepertoireDonnees();
  EXPECT_EQ(VersUtf8(LeProbleme.RepertoireAscii), donnees + "/");
  EXPECT_TRUE(contient("Repertoire des fichiers ascii:"));
  EXPECT_TRUE(message_en(30, 120, "Helas...", {"Repertoire inexistant", "", "Esc ou clic pour recommencer..."}));
  // An empty answer is the current directory.
  script({"key Esc", "key Enter"});
  RepertoireDonnees();
  // No slash is added to the empty text, since "/" would name the root directory.
  EXPECT_EQ(LeProbleme.RepertoireAscii, "");
}

}  // namespace
}  // namespace vorn
