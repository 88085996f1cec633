// Test bench of the data dialogs, panels and file services: a headless screen
// in EGA 640 x 350, a fresh problem whose directory is a private empty folder,
// no panel on the screen, scripted keys.
#pragma once

#include <string>

#include "entry/panneaux.h"
#include "errors/cp437.h"
#include "problem/depart.h"
#include "problem/probleme.h"
#include "simulation/course_essai.h"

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

  DossierEssai dossier;
};

}  // namespace vorn::essais
