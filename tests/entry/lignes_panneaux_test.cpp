// Panel texts and the exponent form of reals, without a screen.
#include <gtest/gtest.h>

#include <string>

#include "problem/ecriture.h"
#include "entry/lignes_panneaux.h"
#include "problem/depart.h"

namespace vorn {
namespace {

TEST(TexteReel, FieldWidthsAsTheOldRunTimeWroteThem) {
  struct Cas {
    // The width sets the decimals: 12 leaves 3 and 15 leaves 6, after the sign, the first digit,
    // the point and a six-character exponent. At least one decimal is kept, so widths 9 and 5 both
    // give ten characters. 9.9996 rounds up to 10.000 at three decimals and must be written again
    // as 1.000 with the exponent raised.
    Extended x;
    int largeur;
    const char* attendu;
  };
  const Cas cas[] = {
      {0, 9, " 0.0E+0000"},          {150, 9, " 1.5E+0002"},        {-0.001L, 9, "-1.0E-0003"},
      {150, 12, " 1.500E+0002"},     {0.1L, 12, " 1.000E-0001"},    {-2.5e-30L, 12, "-2.500E-0030"},
      {9.9996L, 12, " 1.000E+0001"}, {1e99L, 12, " 1.000E+0099"},   {1.25L, 15, " 1.250000E+0000"},
      {3, 5, " 3.0E+0000"},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteReel(c.x, c.largeur), c.attendu) << static_cast<double>(c.x);
}

TEST(TexteReel, DialogItemsAreCutToSixtyCharacters) {
  EXPECT_EQ(ArticleValeur("T0= ", 1), "T0=  1.000E+0000");
  // The value takes 12 characters, so a label of 55 would give 67; the end of the number is what
  // gets cut.
  EXPECT_EQ(ArticleValeur(std::string(55, 'a'), 1).size(), 60u);
}

class LignesPanneaux : public essais::AvecProbleme {};

TEST_F(LignesPanneaux, LongLinesAreShortenedToTwentyTwoAndTwoDots) {
  EXPECT_EQ(RaccourcitLigne(std::string(24, 'a')), std::string(24, 'a'));
  EXPECT_EQ(RaccourcitLigne(std::string(25, 'a')), std::string(22, 'a') + "..");
  // An equation of 30 characters: the line holds its prefix, then the start of the text.
  LeProbleme.TexteEquation[2] = std::string(30, 'x');
  const LignesPanneau lignes = LignesSysteme(LeProbleme);
  ASSERT_EQ(lignes.size(), 3u);
  const std::string prefixe = Ordre == 2 ? "d2y/dt2= " : "dy/dt= ";
  // The limit applies to the whole line, prefix included, so a longer prefix leaves less room for
  // the equation.
  EXPECT_EQ(lignes[1], (prefixe + std::string(30, 'x')).substr(0, 22) + "..");
  EXPECT_EQ(lignes[0], Ordre == 2 ? "d2x/dt2= 0" : "dx/dt= 0");
}

TEST_F(LignesPanneaux, SourcesAddAFourthSystemLineInVorn2) {
  LeProbleme.NbMasses = 2;
  const LignesPanneau lignes = LignesSysteme(LeProbleme);
  if constexpr (Ordre == 2) {
    ASSERT_EQ(lignes.size(), 4u);
    // The expected text is in code page 437, where 0x82 is the accented e, because panel lines are
    // held in the screen's own encoding.
    EXPECT_EQ(lignes[3], "+chp cr\x82\x82 par 2masse(s)");
  } else {
    EXPECT_EQ(lignes.size(), 3u);
  }
}

TEST_F(LignesPanneaux, CommentInLinesOfFortyFive) {
  struct Cas {
    std::size_t longueur;
    std::size_t lignes;
    std::size_t derniere;
  };
  // An empty comment still gives one empty line. Past 180 characters, which is 4 lines of 45, the
  // rest is dropped and the fourth line becomes 42 characters plus three dots, again 45.
  const Cas cas[] = {{0, 1, 0}, {45, 1, 45}, {46, 2, 1}, {180, 4, 45}, {181, 4, 45}, {200, 4, 45}};
  for (const Cas& c : cas) {
    std::string texte;
    // The letters change with the position, so a line cut at the wrong place would not compare
    // equal.
    for (std::size_t i = 0; i < c.longueur; ++i) texte += static_cast<char>('a' + i % 26);
    const LignesPanneau l = LignesCommentaire(texte);
    ASSERT_EQ(l.size(), c.lignes) << c.longueur;
    EXPECT_EQ(l.back().size(), c.derniere) << c.longueur;
    if (c.longueur > 180) {
      EXPECT_EQ(l[3], texte.substr(135, 42) + "...");
    } else if (c.longueur > 0) {
      EXPECT_EQ(l.back(), texte.substr(45 * (c.lignes - 1)));
    }
  }
}

TEST_F(LignesPanneaux, ValuesInStateOrderShownAsTXYZ) {
  Probleme& p = LeProbleme;
  // Each component holds its index plus one, so the number shown tells which index was read: 5.0
  // for x means index 4.
  for (int k = 0; k < NbComposantes; ++k) p.ConditionsInitiales[k] = k + 1;
  const LignesPanneau position = LignesPosition(p);
  ASSERT_EQ(position.size(), 4u);
  EXPECT_EQ(position[0], "t0= 1.0E+0000");
  // vorn2 keeps x at index 4 (after u, v, w), vorn1 at index 1.
  EXPECT_EQ(position[1], Ordre == 2 ? "x0= 5.0E+0000" : "x0= 2.0E+0000");
  if constexpr (Ordre == 2) {
    const LignesPanneau vitesse = LignesVitesse(p);
    ASSERT_EQ(vitesse.size(), 3u);
    EXPECT_EQ(vitesse[0], "u0= 2.0E+0000");
    EXPECT_EQ(vitesse[2], "w0= 4.0E+0000");
  }
  EXPECT_EQ(LignesParametres(p).size(), static_cast<std::size_t>(NbParametresProbleme));
  EXPECT_EQ(LignesMethode(p), (LignesPanneau{"Predicteur-Correcteur", "Pas:  1.000E-0001"}));
}

TEST_F(LignesPanneaux, CurvesPanelHoldsTheXQuantityAndOneLinePerCurve) {
  Probleme& p = LeProbleme;
  p.NbCourbes = 5;
  p.TexteOrdonnee[5] = "sin(x)*cos(y)+exp(-t*t/2)";
  const LignesPanneau lignes = LignesCourbes(p);
  ASSERT_EQ(lignes.size(), 6u);
  EXPECT_EQ(lignes[0], "Sur x: x");
  EXPECT_EQ(lignes[1], "Courbe 1: y");
  // The prefix "Courbe 5: " uses 10 of the 22 characters kept, leaving 12 for the expression
  // before the two dots.
  EXPECT_EQ(lignes[5], "Courbe 5: sin(x)*cos(y..");
  // A negative value puts its minus sign where a positive one has a blank, so the line shows no
  // gap after the equals sign.
  EXPECT_EQ(LignesFenetre(p)[0], "Xmin=-1.0E+0001");
}

}  // namespace
}  // namespace vorn
