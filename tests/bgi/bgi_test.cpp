// Adapters, modes, detection and the settings read back.
#include "outils.h"

#include <tuple>

namespace vorn::bgi::essai {
namespace {

using Modes = Ecran;

// Each row gives an adapter, a mode, the expected size and the highest colour number. A new mode
// also starts with that highest colour as the drawing colour and with a screen of zeros.
TEST_F(Modes, EachModeHasItsSizeAndColours) {
  struct Cas {
    int pilote, mode, largeur, hauteur, max_couleur;
  };
  const Cas cas[] = {
      {PiloteCGA, 0, 320, 200, 3},   {PiloteCGA, 4, 640, 200, 1},    {PiloteEGA, 0, 640, 200, 15},
      {PiloteEGA, 1, 640, 350, 15},  {PiloteEGA64, 0, 640, 200, 15}, {PiloteEGA64, 1, 640, 350, 3},
      {PiloteHercule, 0, 720, 348, 1}, {PiloteATT, 5, 640, 400, 1},  {PiloteVGA, 0, 640, 200, 15},
      {PiloteVGA, 1, 640, 350, 15},  {PiloteVGA, 2, 640, 480, 15},
  };
  for (const Cas& c : cas) {
    // SetUp runs once per test, not once per row, so each row resets the library itself.
    InitBgi();
    demarre(c.pilote, c.mode);
    // MaxX and MaxY are the last valid coordinates, not the size: 320 columns give 319.
    EXPECT_EQ(MaxX(), c.largeur - 1) << c.pilote << "/" << c.mode;
    EXPECT_EQ(MaxY(), c.hauteur - 1) << c.pilote << "/" << c.mode;
    EXPECT_EQ(MaxCouleur(), c.max_couleur) << c.pilote << "/" << c.mode;
    EXPECT_EQ(ModeGraphiqueCourant(), c.mode);
    EXPECT_EQ(PiloteGraphiqueCourant(), c.pilote);
    EXPECT_EQ(LisCouleur(), c.max_couleur);
    VueEcran v = LisVueEcran();
    EXPECT_EQ(v.largeur, c.largeur);
    EXPECT_EQ(v.hauteur, c.hauteur);
    EXPECT_EQ(allumes(), 0);
  }
}

// The driver argument is passed by reference and comes back holding the error code, which
// ResultatGraphique also reports.
TEST_F(Modes, UnknownDriverOrModeFailsWithNegativeDriver) {
  const std::tuple<int, int, int> cas[] = {
      {2, 0, GrPiloteInvalide}, {12, 0, GrPiloteInvalide}, {-3, 0, GrPiloteInvalide},
      {PiloteEGA, 2, GrModeInvalide}, {PiloteVGA, 3, GrModeInvalide}, {PiloteCGA, 5, GrModeInvalide},
      {PiloteHercule, 1, GrModeInvalide},
  };
  for (auto [pilote, mode, attendu] : cas) {
    // Working copies, because the call overwrites its arguments and the messages below still need
    // the values asked for.
    int p = pilote, m = mode;
    InitialiseGraphique(p, m, "");
    EXPECT_EQ(p, attendu) << pilote << "/" << mode;
    EXPECT_EQ(ResultatGraphique(), attendu);
    EXPECT_EQ(ResultatGraphique(), GrOk) << "the result is reset once read";
    EXPECT_FALSE(GraphiqueActif());
  }
}

// Without a PoseCarteDetectee call, the host after InitBgi reports a VGA in mode 2.
TEST_F(Modes, DetectionAnswersWhatTheHostSays) {
  int p = -1, m = -1;
  DetecteGraphique(p, m);
  EXPECT_EQ(p, PiloteVGA);
  EXPECT_EQ(m, 2);

  PoseCarteDetectee(PiloteHercule, 0);
  // PiloteDetection asks the opening call to choose the adapter. m still holds 2 from the
  // detection above and must come back as 0, the mode given for the Hercules.
  p = PiloteDetection;
  InitialiseGraphique(p, m, "");
  EXPECT_EQ(p, PiloteHercule);
  EXPECT_EQ(m, 0);
  EXPECT_EQ(MaxX(), 719);

  PoseAucuneCarte();
  DetecteGraphique(p, m);
  EXPECT_LT(p, 0);
  p = PiloteDetection;
  InitialiseGraphique(p, m, "");
  EXPECT_EQ(p, GrNonDetecte);
  // A named adapter still starts.
  p = PiloteEGA;
  m = 1;
  InitialiseGraphique(p, m, "");
  EXPECT_EQ(p, PiloteEGA);
}

// The fixture's pixel() reads through the view's pointer, which is null after closing, so the last
// check uses LisPixel, which answers 0.
TEST_F(Modes, CloseStopsDrawingAndTheView) {
  demarre(PiloteEGA, 1);
  FermeGraphique();
  EXPECT_FALSE(GraphiqueActif());
  EXPECT_EQ(LisVueEcran().pixels, nullptr);
  Ligne(0, 0, 10, 10);  // nothing to draw into: no crash
  PosePixel(1, 1, 3);
  EXPECT_EQ(LisPixel(1, 1), 0);
}

using Reglages = Ecran;

TEST_F(Reglages, ColoursAreReducedToTheMode) {
  demarre(PiloteCGA, 4);
  // With a highest colour of 1, the results match keeping the lowest bit: 15 gives 1, 14 gives 0
  // and ~0 gives 1.
  PoseCouleur(15);
  EXPECT_EQ(LisCouleur(), 1);
  PosePixel(3, 3, 14);
  EXPECT_EQ(LisPixel(3, 3), 0);
  PosePixel(3, 3, ~0);
  EXPECT_EQ(LisPixel(3, 3), 1);
  InitBgi();
  demarre(PiloteEGA, 1);
  // With sixteen colours the low four bits remain: 19 is 16 + 3, so 3 is stored. ~7 ends in binary
  // 1000, so it gives 8.
  PosePixel(5, 5, 9 + 10);  // a sum of two colours
  EXPECT_EQ(LisPixel(5, 5), 3);
  PosePixel(5, 5, ~7);
  EXPECT_EQ(LisPixel(5, 5), 8);
}

TEST_F(Reglages, SettingsReadBack) {
  demarre(PiloteEGA, 1);
  PoseStyleTrait(TraitTirete, 0, TraitEpais);
  EXPECT_EQ(LisStyleTrait().style, TraitTirete);
  EXPECT_EQ(LisStyleTrait().epaisseur, TraitEpais);
  PoseStyleTrait(TraitUtilisateur, 0x1234, TraitNormal);
  EXPECT_EQ(LisStyleTrait().motif, 0x1234);
  // An unknown style is refused with GrErreur, and the style set before it stays.
  PoseStyleTrait(9, 0, TraitNormal);
  EXPECT_EQ(ResultatGraphique(), GrErreur);
  EXPECT_EQ(LisStyleTrait().style, TraitUtilisateur);

  PoseStyleRemplissage(RemplissagePointsSerres, 1);
  EXPECT_EQ(LisStyleRemplissage().motif, RemplissagePointsSerres);
  EXPECT_EQ(LisStyleRemplissage().couleur, 1);
  // Setting a pattern also selects it as the current fill style. Index 7 is the last of its eight
  // rows.
  PoseMotifRemplissage({1, 2, 3, 4, 5, 6, 7, 8}, 4);
  EXPECT_EQ(LisStyleRemplissage().motif, RemplissageUtilisateur);
  EXPECT_EQ(LisMotifRemplissage()[7], 8);

  PoseZoneAffichage(10, 20, 100, 200, false);
  ZoneAffichage z = LisZoneAffichage();
  EXPECT_EQ(std::tie(z.x1, z.y1, z.x2, z.y2, z.decoupe), std::make_tuple(10, 20, 100, 200, false));
  // The last column is 639, so x2 = 640 is refused, and the earlier x2 of 100 remains.
  PoseZoneAffichage(10, 20, 640, 200, true);  // beyond the screen
  EXPECT_EQ(ResultatGraphique(), GrErreur);
  EXPECT_EQ(LisZoneAffichage().x2, 100);

  // The background changes what palette entry 0 shows.
  PoseFond(1);
  EXPECT_EQ(LisFond(), 1);
  EXPECT_EQ(PaletteCourante()[0], 0x0000AAu);
  // The one view of the screen carries the colours as shown.
  EXPECT_EQ(LisVueEcran().palette, PaletteCourante());
  EXPECT_EQ(LisVueEcran().Couleur(0, 0), LisPixel(0, 0));
  PoseModeEcriture(OuExclusif);
  ReglagesParDefaut();
  EXPECT_EQ(LisStyleTrait().style, TraitPlein);
  EXPECT_EQ(LisZoneAffichage().x2, 639);
  EXPECT_EQ(LisReglagesTexte().fonte, FonteDefaut);

  int xasp = 0, yasp = 0;
  RapportAspect(xasp, yasp);
  EXPECT_EQ(yasp, 10000);
  // A pixel is 4/640 wide and 3/350 high, a ratio of about 0.72917. Against 10000 that is 7291.67,
  // so the tolerance of 1 accepts it rounded or truncated.
  EXPECT_NEAR(xasp, 7292, 1);  // 640 x 350 on a 4:3 screen
}

TEST_F(Reglages, PenMovesAndTheViewCountsChanges) {
  demarre(PiloteVGA, 2);
  DeplaceEn(10, 20);
  DeplaceDe(5, -5);
  EXPECT_EQ(PositionX(), 15);
  EXPECT_EQ(PositionY(), 15);
  // A relative line also moves the pen to its end: 15 + 10 = 25.
  LigneDe(10, 0);
  EXPECT_EQ(PositionX(), 25);
  // Read before drawing, since only growth of the counter is checked, not its step.
  std::uint64_t avant = LisVueEcran().generation;
  PosePixel(0, 0, 1);
  EXPECT_GT(LisVueEcran().generation, avant);
  // Clearing also sends the pen home, from x = 25 to 0.
  EffaceEcran();
  EXPECT_EQ(PositionX(), 0);
  EXPECT_EQ(allumes(), 0);
}

}  // namespace
}  // namespace vorn::bgi::essai
