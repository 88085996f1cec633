// Bench of the image, data and zoom tests: the screen of a run (EGA
// 640 x 350) with the window (-10, 10, -10, 10) set and drawn over, and a
// private directory that is both the working directory of images and the
// directory of data files.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run/course_essai.h"

namespace vorn::essais {

class BancAnalyse : public AvecEcran {
 protected:
  std::filesystem::path dossier;

  void SetUp() override {
    AvecEcran::SetUp();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string nom = std::string("vorn_analyse_") + info->test_suite_name() + "_" + info->name() + "_" +
                      std::to_string(VORN_ORDRE) + "_" + std::to_string(getpid());
    for (char& c : nom) {
      if (c == '/') c = '_';
    }
    dossier = std::filesystem::temp_directory_path() / nom;
    std::filesystem::remove_all(dossier);
    std::filesystem::create_directories(dossier);
    Chaine repertoire;
    ASSERT_TRUE(DepuisUtf8(dossier.string() + "/", repertoire));
    LeProbleme.RepertoireProblemes = repertoire;
    LeProbleme.RepertoireAscii = repertoire;
    Fenetre(-10, 10, -10, 10);
    LaCourse.DemiX = 10;
    LaCourse.DemiY = 10;
  }
  void TearDown() override {
    std::filesystem::remove_all(dossier);
    AvecEcran::TearDown();
  }

  static void avec_souris() { AvecSouris = SourisPresente(); }

  void ecris(const std::string& nom, const std::string& octets) const {
    std::ofstream f(dossier / nom, std::ios::binary);
    f << octets;
  }
  std::vector<std::string> fichiers() const {
    std::vector<std::string> noms;
    for (const auto& e : std::filesystem::directory_iterator(dossier)) noms.push_back(e.path().filename().string());
    std::sort(noms.begin(), noms.end());
    return noms;
  }

  // A drawing where neighbouring pixels differ, in all sixteen colours.
  static void motif(int graine) {
    for (int y = 0; y <= bgi::MaxY(); ++y) {
      for (int x = 0; x <= bgi::MaxX(); ++x) bgi::PosePixel(x, y, (x * 7 + y * 3 + x / 5 + graine * (x / 3 + y)) % 16);
    }
  }
};

}  // namespace vorn::essais
