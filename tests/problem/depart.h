// Start of the units a problem or simulation test needs, in start-up order:
// error service, expression language, Newtonian sources, integrators, then the
// problem reset. Each test starts from a fresh problem.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "errors/erreurs.h"
#include "formula/formule.h"
#include "problem/probleme.h"
#include "simulation/champs.h"
#include "simulation/integrateurs.h"

namespace vorn::essais {

inline void demarre_probleme() {
  InitErreurs();
  InitFormules();
  LeProbleme = Probleme{};
  InitChamps();
  InitIntegrateurs();
  InitProbleme();
}

class AvecProbleme : public ::testing::Test {
 protected:
  void SetUp() override { demarre_probleme(); }
  void TearDown() override { InitErreurs(); }
};

// Compiles texte into equation i of LeProbleme; the test fails when it does not compile.
inline void pose_equation(int i, const Chaine& texte) {
  LeProbleme.TexteEquation[i] = texte;
  PoseArretSurErreur(false);
  Definis_Fonction(VariablesFormules, texte, LeProbleme.FormuleEquation[i]);
  ASSERT_EQ(LisErreur(), 0) << texte;
  ASSERT_NE(LeProbleme.FormuleEquation[i].Racine, nullptr) << texte;
}

// A fresh empty directory for the running test, removed by the destructor.
struct DossierEssai {
  std::filesystem::path chemin;
  DossierEssai() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    chemin = std::filesystem::temp_directory_path() /
             ("vorn" + std::to_string(VORN_ORDRE) + "-" + info->name() + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(chemin);
    std::filesystem::create_directories(chemin);
  }
  ~DossierEssai() {
    std::error_code e;
    std::filesystem::remove_all(chemin, e);
  }
  DossierEssai(const DossierEssai&) = delete;
  DossierEssai& operator=(const DossierEssai&) = delete;
  std::string operator/(const std::string& nom) const { return (chemin / nom).string(); }
};

}  // namespace vorn::essais
