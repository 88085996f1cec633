// Test bench of the data dialogs, panels and file services: a headless screen
// in EGA 640 x 350, a fresh problem whose directory is a private empty folder,
// no panel on the screen, scripted keys.
#pragma once

#include <string>
#include <vector>

#include "entry/panneaux.h"
#include "base/cp437.h"
#include "problem/depart.h"
#include "problem/probleme.h"
#include "run/course_essai.h"

namespace vorn::essais {

class BancSaisie : public AvecEcran {
 protected:
  void SetUp() override {
    AvecEcran::SetUp();
    InitPanneaux();
    Chaine repertoire;
    ASSERT_TRUE(DepuisUtf8(dossier.chemin.string() + "/", repertoire));
    LeProbleme.RepertoireProblemes = repertoire;
  }
  void TearDown() override {
    InitPanneaux();
    AvecEcran::TearDown();
  }

  // The script must be used up by the dialog under test: a dialog asking for
  // more input than the test gives would end the headless program.
  static void termine() { EXPECT_FALSE(ScriptEnCours()); }

  // A script from lines built at run time; "type " lines with no text are left out.
  static void script_de(const std::vector<std::string>& lignes) {
    std::vector<EvenementScript> evenements;
    int numero = 0;
    for (const auto& l : lignes) {
      if (l == "type ") continue;
      std::string erreur;
      ASSERT_TRUE(AnalyseLigneScript(l, ++numero, evenements, erreur)) << l << ": " << erreur;
    }
    PoseScript(evenements);
  }

  DossierEssai dossier;
};

}  // namespace vorn::essais
