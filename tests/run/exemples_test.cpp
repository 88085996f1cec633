// Every example problem of this program (the build's exemples/ folder), loaded
// as the program loads a file and run as a drawn run on the VGA screen of the
// gallery: to its end, without an evaluation error, without a point off the
// window (the "POINT HORS ECRAN!" menu of a run by hand) and without a
// coordinate beyond reason (the "ALERTE!!!" box).
#include "run/lancement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "problem/fichier_probleme.h"
#include "run/course_essai.h"
#include "simulation/course.h"

namespace vorn {
namespace {

const std::filesystem::path exemples = std::filesystem::path(VORN_BINARY_DIR) / "exemples";

// The files of this program's examples, from the index.
std::vector<std::string> fichiers() {
  std::vector<std::string> r;
  std::ifstream index(exemples / "index.txt");
  for (std::string ligne; std::getline(index, ligne);) {
    const std::string fichier = ligne.substr(0, ligne.find('\t'));
    if (fichier.ends_with(ExtensionProbleme)) r.push_back(fichier);
  }
  return r;
}

int trajectoires = 0;
bool toutes_au_bout = true;

class Exemple : public essais::AvecEcran, public ::testing::WithParamInterface<std::string> {};

TEST_P(Exemple, RunsToItsEndOnTheScreen) {
  ASSERT_EQ(LitFichierProbleme((exemples / GetParam()).string()), StatutProbleme::Correct);
  ForceGraphique(9, 2);  // VGA 640 x 480, as the gallery draws
  trajectoires = 0;
  toutes_au_bout = true;
  const auto fin = test::Sortie([] {
    EXPECT_TRUE(LanceCalculSansMain(-1, [](int, int, int, int) {
      ++trajectoires;
      toutes_au_bout = toutes_au_bout && Etat[0] > LeProbleme.TempsFinal;
    }, true));
  });
  ASSERT_FALSE(fin.has_value()) << test::DerniereLigne();
  const Probleme& p = LeProbleme;
  EXPECT_EQ(trajectoires, p.NbParametres * p.NbConditions * p.NbPas);
  EXPECT_TRUE(toutes_au_bout);
  EXPECT_FALSE(LaCourse.HorsEcran) << "a point falls off the window";
  EXPECT_FALSE(LaCourse.TropHorsEcran);
  EXPECT_EQ(LisErreur(), 0);
}

INSTANTIATE_TEST_SUITE_P(Exemples, Exemple, ::testing::ValuesIn(fichiers()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                           return i.param.substr(0, i.param.find('.'));
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Exemple);

}  // namespace
}  // namespace vorn
