// Start and end of graphics mode, the adapter table, colours and the failures
// of graphics start.
#include "graphics/graphique.h"

#include <gtest/gtest.h>

#include <memory>

#include "formula/formule.h"
#include "graphics/monde.h"
#include "problem/probleme.h"
#include "graphics/banc_graphique.h"
#include "support/capture_erreurs.h"

namespace vorn {
namespace {

using test::BancGraphique;
using test::Capture;

// The pair put into Graphique, the verdict, then the pair and the plane size that VerifieCarte
// must leave there.
struct CasCarte {
  int pilote;
  int mode;
  bool acceptee;
  int pilote_retenu;
  int mode_retenu;
  int taille_plan;
};

class VerifieCarteTest : public BancGraphique {};

TEST_F(VerifieCarteTest, AcceptsTheAdaptersOfTheTableWithTheirAdjustments) {
  // Some accepted pairs are replaced: driver 4 becomes 1/4, 7/3 becomes 7/0 and 8/2 becomes 8/5.
  // Refused pairs stay as they were. A plane size may exceed what the pixels need: 1/4 gives
  // 16384, though 640 * 200 / 8 is 16000.
  const CasCarte cas[] = {
      {1, 0, true, 1, 0, 16384},      {1, 4, true, 1, 4, 16384},      {1, 5, false, 1, 5, 0},
      {3, 0, true, 3, 0, 16000},      {3, 1, true, 3, 1, 28000},      {3, 2, false, 3, 2, 0},
      {9, 0, true, 9, 0, 16000},      {9, 1, true, 9, 1, 28000},      {9, 2, true, 9, 2, 38400},
      {9, 3, false, 9, 3, 0},         {4, 0, true, 1, 4, 16384},      {4, 1, true, 1, 4, 16384},
      {7, 0, true, 7, 0, 32768},      {7, 3, true, 7, 0, 32768},      {8, 2, true, 8, 5, 32768},
      {2, 0, false, 2, 0, 0},         {10, 0, false, 10, 0, 0},       {bgi::GrNonDetecte, 0, false, bgi::GrNonDetecte, 0, 0},
  };
  for (const CasCarte& c : cas) {
    Graphique.PiloteGraphique = c.pilote;
    Graphique.ModeGraphique = c.mode;
    // Reset for each row, so that the size left by the row before can't pass for a result; a
    // refused pair must leave it at 0.
    Graphique.TaillePlan = 0;
    EXPECT_EQ(VerifieCarte(), c.acceptee) << c.pilote << "/" << c.mode;
    EXPECT_EQ(Graphique.PiloteGraphique, c.pilote_retenu) << c.pilote << "/" << c.mode;
    EXPECT_EQ(Graphique.ModeGraphique, c.mode_retenu) << c.pilote << "/" << c.mode;
    EXPECT_EQ(Graphique.TaillePlan, c.taille_plan) << c.pilote << "/" << c.mode;
  }
}

// The first two fields are the adapter the host reports; the others are what must be found once
// graphics has started, mode being the one really in use.
struct CasDemarrage {
  int pilote_hote;
  int mode_hote;
  int largeur;
  int hauteur;
  int mode;
  int couleur_defaut;
  int plans;
};

class InitGraphiqueTest : public BancGraphique, public ::testing::WithParamInterface<CasDemarrage> {};

// The detected adapter decides the screen; VGA runs as EGA 640 x 350.
TEST_P(InitGraphiqueTest, RunsTheDetectedAdapterInItsMode) {
  const CasDemarrage c = GetParam();
  // Calls detecte and not demarre, which would force the driver and mode, whereas here
  // InitGraphique has to choose them.
  detecte(c.pilote_hote, c.mode_hote);
  PoseArretSurErreur(false);
  InitGraphique();
  EXPECT_EQ(LisErreur(), 0);
  ASSERT_EQ(Graphique.EtatEcran, EcranGraphique);
  EXPECT_EQ(bgi::MaxX() + 1, c.largeur);
  EXPECT_EQ(bgi::MaxY() + 1, c.hauteur);
  EXPECT_EQ(bgi::ModeGraphiqueCourant(), c.mode);
  EXPECT_EQ(Graphique.CouleurDefaut, c.couleur_defaut);
  EXPECT_EQ(Graphique.NbPlans, c.plans);
  EXPECT_EQ(Graphique.CouleurCourante, c.couleur_defaut);
  EXPECT_FALSE(Graphique.ModeXor);
  EXPECT_EQ(bgi::LisCouleur(), c.couleur_defaut);
  for (int i = 0; i < 16; ++i) {
    // With four planes each colour maps to itself; with one, 0 stays 0 and the fifteen others
    // become 1, so no drawing colour turns into the background.
    EXPECT_EQ(Graphique.TableCouleurs[static_cast<std::size_t>(i)], c.plans == 4 ? i : (i == 0 ? 0 : 1)) << i;
  }
  EXPECT_TRUE(EnModeGraphique());
}

// Host 9/2 ends in mode 1 with 350 lines, and host 4/1 in mode 4 with 640 x 200, the same screen
// as host 1/4.
INSTANTIATE_TEST_SUITE_P(Cartes, InitGraphiqueTest,
                         ::testing::Values(CasDemarrage{9, 2, 640, 350, 1, 15, 4}, CasDemarrage{3, 1, 640, 350, 1, 15, 4},
                                           CasDemarrage{1, 4, 640, 200, 4, 1, 1}, CasDemarrage{4, 1, 640, 200, 4, 1, 1},
                                           CasDemarrage{7, 0, 720, 348, 0, 1, 1}, CasDemarrage{8, 5, 640, 400, 5, 1, 1}));

class ForceGraphiqueTest : public BancGraphique {};

TEST_F(ForceGraphiqueTest, ForcedVgaGivesTheFullScreenAndTheDefaultWindow) {
  // Forcing keeps mode 2 and its 480 lines, where InitGraphique would run the same adapter with
  // 350.
  demarre(bgi::PiloteVGA, 2);
  EXPECT_EQ(bgi::MaxX(), 639);
  EXPECT_EQ(bgi::MaxY(), 479);
  EXPECT_EQ(Monde.Fenetre.xmin, -1);
  EXPECT_EQ(Monde.Fenetre.ymax, 1);
  EXPECT_EQ(Monde.MarqueLargeurPixels, 8);
  EXPECT_EQ(Monde.MarqueHauteurPixels, 8);
  // The pen is at the centre of the window.
  EXPECT_EQ(bgi::PositionX(), 320);
  // The centre falls at 479 / 2 = 239.5, and halves round away from zero, hence 240; across, 319.5
  // gives 320 likewise.
  EXPECT_EQ(bgi::PositionY(), 240);
}

TEST_F(ForceGraphiqueTest, AnUnknownDriverIsReportedThenEndsTheProgram) {
  detecte(bgi::PiloteEGA, 1);
  PoseArretSurErreur(false);
  // Ends the program even in the recording regime set just above: the code is recorded, but the
  // caller doesn't get control back. Sortie gives the exit code asked for.
  EXPECT_EQ(test::Sortie([] { ForceGraphique(5, 0); }), CodeSortieErreur);
  EXPECT_EQ(LisErreur(), 21);
  EXPECT_EQ(test::DerniereLigne(), "Erreur fatale : driver non trouvé.");
  // The end must be asked for exactly once.
  ASSERT_EQ(Capture.Fins.size(), 1u);
  EXPECT_EQ(Capture.Fins[0], CodeSortieErreur);
  EXPECT_NE(Graphique.EtatEcran, EcranGraphique);
}

TEST_F(ForceGraphiqueTest, NoAdapterFoundEndsTheProgram) {
  // Takes the place of detecte, and must come before InitCoucheGraphique, which does the
  // detection.
  bgi::PoseAucuneCarte();
  InitCoucheGraphique();
  PoseArretSurErreur(false);
  EXPECT_EQ(test::Sortie([] { InitGraphique(); }), CodeSortieErreur);
  EXPECT_EQ(LisErreur(), 21);
  EXPECT_EQ(test::DerniereLigne(), "Erreur fatale : driver non trouvé.");
  EXPECT_EQ(Capture.Fins, std::vector<int>{CodeSortieErreur});
}

// A host without any display (no X server): the window cannot open.
class SansEcran : public Plateforme {
 public:
  // Both answers about the screen are refusals; the remaining methods do nothing or return a fixed
  // value, as no window ever exists to serve.
  bool EcranDisponible() override { return false; }
  bool OuvreEcran(int, int) override { return false; }
  void FermeEcran() override {}
  void Presente(const VueEcran&, const CurseurSouris&) override {}
  void Pompe(std::vector<EvenementHote>&) override {}
  void AttendsHote(int) override {}
  void Dors(int) override {}
  std::int64_t Millisecondes() override { return 0; }
  bool EntreeReelle() override { return false; }
  void Arrete() override {}
};

TEST_F(ForceGraphiqueTest, NoDisplayEndsAsAMissingDriver) {
  // The adapter is still detected as VGA below, so what fails is the opening of the window and not
  // the detection. The user sees the same message in both cases.
  InstallePlateforme(std::make_unique<SansEcran>());
  detecte(bgi::PiloteVGA, 2);
  EXPECT_EQ(test::Sortie([] { InitGraphique(); }), CodeSortieErreur);
  EXPECT_EQ(test::DerniereLigne(), "Erreur fatale : driver non trouvé.");
  EXPECT_EQ(Capture.Fins, std::vector<int>{CodeSortieErreur});
  // A failed opening must not leave the library active or the layer believing it is in graphics
  // mode.
  EXPECT_FALSE(bgi::GraphiqueActif());
  EXPECT_NE(Graphique.EtatEcran, EcranGraphique);
}

class ModeTexteTest : public BancGraphique {};

// Never started and closed again are two distinct states: a call before any start must not move to
// EcranTexteApresGraphique, nor report anything.
TEST_F(ModeTexteTest, DoesNothingWhenGraphicsNeverStarted) {
  detecte(bgi::PiloteEGA, 1);
  ModeTexte();
  EXPECT_EQ(Graphique.EtatEcran, EcranJamaisGraphique);
  EXPECT_TRUE(Capture.Lignes.empty());
}

TEST_F(ModeTexteTest, ClosesTheWindowAndGraphicsCanStartAgain) {
  demarre(bgi::PiloteEGA, 1);
  ModeTexte();
  EXPECT_EQ(Graphique.EtatEcran, EcranTexteApresGraphique);
  EXPECT_FALSE(EnModeGraphique());
  // A second call changes nothing, and the start that follows must work without going through
  // detection again.
  ModeTexte();
  EXPECT_EQ(Graphique.EtatEcran, EcranTexteApresGraphique);
  ForceGraphique(bgi::PiloteEGA, 1);
  EXPECT_EQ(Graphique.EtatEcran, EcranGraphique);
  EXPECT_TRUE(EnModeGraphique());
  EXPECT_EQ(LisErreur(), 0);
}

class DessinEnModeTexte : public BancGraphique {};

TEST_F(DessinEnModeTexte, IsReportedAndGoesOnInTheRecordingRegime) {
  detecte(bgi::PiloteEGA, 1);
  PoseArretSurErreur(false);
  // The error is recorded, yet the colour and the exclusive-or flag are still set, as the next
  // checks show.
  Couleur(-3);
  EXPECT_EQ(LisErreur(), 21);
  EXPECT_EQ(Graphique.CouleurCourante, 3);
  EXPECT_TRUE(Graphique.ModeXor);
  Point(0, 0);
  // Reading the code clears it, so this second 21 comes from Point.
  EXPECT_EQ(LisErreur(), 21);
}

TEST_F(DessinEnModeTexte, IsAFatalReportNamingTheRoutine) {
  detecte(bgi::PiloteEGA, 1);
  // Nothing selects the recording regime here, so the same mistake ends the program, and the
  // message names Trace, the routine called.
  EXPECT_EQ(test::Sortie([] { Trace(0, 0); }), CodeSortieErreur);
  EXPECT_EQ(test::DerniereLigne(),
            "Erreur fatale 21: 'Appel de procédure graphique en mode texte.' détectée dans Trace.");
}

class CouleurTest : public BancGraphique {};

TEST_F(CouleurTest, NegativeColoursDrawInExclusiveOr) {
  demarre(bgi::PiloteEGA, 1);
  // The sign selects the drawing mode and the magnitude the colour; the next positive colour
  // switches back to plain copying.
  Couleur(-14);
  EXPECT_EQ(Graphique.CouleurCourante, 14);
  EXPECT_TRUE(Graphique.ModeXor);
  EXPECT_EQ(bgi::LisCouleur(), 14);
  Couleur(2);
  EXPECT_EQ(Graphique.CouleurCourante, 2);
  EXPECT_FALSE(Graphique.ModeXor);
}

TEST_F(CouleurTest, EffaceClearsTheGraphicsScreen) {
  demarre(bgi::PiloteEGA, 1);
  bgi::PoseStyleRemplissage(bgi::RemplissagePlein, 5);
  bgi::Barre(0, 0, 100, 100);
  // Makes sure there is something to clear, otherwise the final count of 0 would prove nothing.
  ASSERT_GT(pixels_allumes(), 0);
  Efface();
  EXPECT_EQ(pixels_allumes(), 0);
}

// The default curve colours on every adapter the program starts on: they come
// through the colour table of the screen in use (and, in vorn1, from the mode
// number), so every curve is visible on the two-colour screens.
struct CasCouleurs {
  int pilote_hote;
  int mode_hote;
  // Colours expected for curves 1 to 5, one list for each value of VORN_ORDRE; the first is used
  // when it is 2.
  std::array<int, 5> vorn2;
  std::array<int, 5> vorn1;
};

class CouleursCourbesTest : public BancGraphique, public ::testing::WithParamInterface<CasCouleurs> {};

TEST_P(CouleursCourbesTest, DefaultCurveColoursAreVisible) {
  const CasCouleurs& c = GetParam();
  detecte(c.pilote_hote, c.mode_hote);
  PoseArretSurErreur(false);
  // Has to run before InitProbleme, since the default colours depend on the colour table and mode
  // of the screen in use.
  InitGraphique();
  ASSERT_EQ(Graphique.EtatEcran, EcranGraphique);
  InitFormules();
  // Starts from a fresh problem, so that no colour from an earlier adapter survives in the global.
  LeProbleme = Probleme{};
  InitProbleme();
  const std::array<int, 5>& attendues = VORN_ORDRE == 2 ? c.vorn2 : c.vorn1;
  // Curves count from 1 and the expected lists from 0, hence the i - 1.
  for (int i = 1; i <= MaxCourbes; ++i) {
    EXPECT_EQ(LeProbleme.CouleurCourbe[i], attendues[i - 1]) << "curve " << i;
    // Cleared for each curve, so that the one lit pixel counted below is its own.
    bgi::EffaceEcran();
    Couleur(LeProbleme.CouleurCourbe[i]);
    // The origin is the centre of the default window, so the point is sure to be on the screen.
    // Colour 3, the first curve's in vorn2, has to light it on a two-colour screen too.
    Point(0, 0);
    EXPECT_EQ(pixels_allumes(), 1) << "curve " << i;
  }
  ASSERT_EQ(LisErreur(), 0);
}

// The lists differ on the two-colour screens, and for EGA in mode 0, where vorn1 gives 7 to all
// five curves though sixteen colours are available.
INSTANTIATE_TEST_SUITE_P(
    Cartes, CouleursCourbesTest,
    ::testing::Values(CasCouleurs{bgi::PiloteEGA, 1, {3, 9, 10, 7, 6}, {3, 9, 10, 7, 6}},
                      CasCouleurs{bgi::PiloteVGA, 2, {3, 9, 10, 7, 6}, {3, 9, 10, 7, 6}},
                      CasCouleurs{bgi::PiloteEGA, 0, {3, 9, 10, 7, 6}, {7, 7, 7, 7, 7}},
                      CasCouleurs{bgi::PiloteCGA, 4, {3, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
                      CasCouleurs{bgi::PiloteCGA, 0, {3, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
                      CasCouleurs{bgi::PiloteEGA64, 1, {3, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
                      CasCouleurs{bgi::PiloteHercule, 0, {3, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
                      CasCouleurs{bgi::PiloteATT, 5, {3, 1, 1, 1, 1}, {1, 1, 1, 1, 1}}),
    [](const ::testing::TestParamInfo<CasCouleurs>& i) {
      // GoogleTest requires unique names made of letters, digits and underscores; the pair of
      // driver and mode differs in each row.
      return "Pilote" + std::to_string(i.param.pilote_hote) + "Mode" + std::to_string(i.param.mode_hote);
    });

}  // namespace
}  // namespace vorn
