// Fixture of the graphics layer tests: the units a graphics test needs, in
// start-up order (platform, error service with a capturing host, graphics
// library told what adapter the host has, graphics layer), in the recording
// regime so that reports are read with LisErreur; and a scratch directory
// as the current directory for files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bgi/bgi.h"
#include "errors/erreurs.h"
#include "graphics/graphique.h"
#include "platform/plateforme.h"
#include "support/capture_erreurs.h"

namespace vorn::test {

class BancGraphique : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPlateforme();
    InstalleCapture();
    bgi::InitBgi();
    ancien_repertoire_ = std::filesystem::current_path();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string nom = std::string("vorn_graphique_") + info->test_suite_name() + "_" + info->name() + "_" +
                      std::to_string(VORN_ORDRE) + "_" + std::to_string(getpid());
    for (char& c : nom) {
      if (c == '/') c = '_';  // parameterised test names
    }
    repertoire_ = std::filesystem::temp_directory_path() / nom;
    std::filesystem::remove_all(repertoire_);
    std::filesystem::create_directories(repertoire_);
    std::filesystem::current_path(repertoire_);
  }

  void TearDown() override {
    std::filesystem::current_path(ancien_repertoire_);
    std::filesystem::remove_all(repertoire_);
    bgi::FermeGraphique();
    InitPlateforme();
    InitErreurs();
  }

  // The host has `pilote`, `mode`; the layer starts and detects it.
  void detecte(int pilote, int mode) {
    bgi::PoseCarteDetectee(pilote, mode);
    InitCoucheGraphique();
  }

  // Graphics started in `pilote`, `mode`, recording regime.
  void demarre(int pilote, int mode) {
    detecte(pilote, mode);
    PoseArretSurErreur(false);
    ForceGraphique(pilote, mode);
    ASSERT_EQ(Graphique.EtatEcran, EcranGraphique);
    ASSERT_EQ(LisErreur(), 0);
  }

  // Every pixel of the screen, row by row.
  static std::vector<std::uint8_t> ecran() {
    const bgi::VueEcran vue = bgi::LisVueEcran();
    return std::vector<std::uint8_t>(vue.pixels, vue.pixels + static_cast<std::size_t>(vue.largeur) * vue.hauteur);
  }

  // Number of pixels of the screen that are not colour 0.
  static int pixels_allumes() {
    int n = 0;
    for (const std::uint8_t p : ecran()) n += p != 0;
    return n;
  }

  std::filesystem::path repertoire_;

 private:
  std::filesystem::path ancien_repertoire_;
};

}  // namespace vorn::test
