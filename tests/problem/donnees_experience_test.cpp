// The measured-data reader: word positions, numbers, lines and their ends.
#include "problem/donnees_experience.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vorn {
namespace {

// Checks the reader from the smallest piece upwards: ChercheMots finds where the first two words
// of a line lie, LisNombreMot turns a word into a number, and LisPointsExperience applies both
// ideas to a whole text. Positions count from 1, with 0 for a word that is absent. A line without
// two usable numbers still yields a point, whose coordinates are NaN, so point i always matches
// line i + 1.
struct CasMots {
  std::string ligne;
  MotsLigne mots;
};

TEST(DonneesExperience, WordPositionsStayWithinTheLine) {
  // In the fourth case 1.5 fills positions 3 to 5 and 2.25 positions 9 to 12. A tab does not
  // separate words, so "1.5\t2.25" is one word of 8 characters. Words after the second are
  // ignored.
  const CasMots cas[] = {
      {"", {0, 0, 0, 0}},
      {"   ", {0, 0, 0, 0}},
      {"1.5", {1, 3, 0, 0}},
      {"  1.5   2.25", {3, 5, 9, 12}},
      {"  1.5   2.25 comment here", {3, 5, 9, 12}},
      {"1.5\t2.25", {1, 8, 0, 0}},
      {"1 2   ", {1, 1, 3, 3}},
      {"1    ", {1, 1, 0, 0}},
  };
  for (const CasMots& c : cas) {
    const MotsLigne m = ChercheMots(c.ligne);
    EXPECT_EQ(m.DebutMot1, c.mots.DebutMot1) << '"' << c.ligne << '"';
    EXPECT_EQ(m.FinMot1, c.mots.FinMot1) << '"' << c.ligne << '"';
    EXPECT_EQ(m.DebutMot2, c.mots.DebutMot2) << '"' << c.ligne << '"';
    EXPECT_EQ(m.FinMot2, c.mots.FinMot2) << '"' << c.ligne << '"';
  }
}

TEST(DonneesExperience, NumbersInTheUsualNotation) {
  const std::pair<std::string, Extended> nombres[] = {
      {"0", 0},        {"12", 12},       {"-3.5", -3.5L}, {"+2", 2},        {".5", 0.5L},
      {"5.", 5},       {"1E3", 1000},    {"2.5e-2", 0.025L}, {"-1.25E+2", -125}, {"007", 7},
  };
  for (const auto& [mot, attendu] : nombres) {
    // A marker value that no entry of the list contains, so an output left unwritten shows.
    Extended v = -99;
    EXPECT_TRUE(LisNombreMot(mot, v)) << mot;
    EXPECT_EQ(v, attendu) << mot;
  }
  // Several of these, such as 0x10, inf and nan, would be accepted by strtold, so the notation is
  // narrower than the C library's.
  for (const std::string mot : {"", "+", "-", ".", "e5", "1e", "1e+", "1.5\t2.25", "0x10", "inf", "nan", "1,5", "1.2.3",
                                "--1", "1e99999", "12a"}) {
    Extended v = -99;
    EXPECT_FALSE(LisNombreMot(mot, v)) << mot;
    // A refused word must leave the caller's variable untouched.
    EXPECT_EQ(v, -99) << mot;
  }
}

TEST(DonneesExperience, EveryLineIsAPointAndOnlyPairsOfNumbersAreNumbers) {
  const std::string texte =
      "  1.5   2.25\r\n"
      "  1.5   2.25 a comment\r\n"
      "1.5\t2.25\n"
      "\r\n"
      "3 4\n"
      "7\n"
      "x 1\n"
      "-1e2 5e-1";
  const PointsExperience p = LisPointsExperience(texte);
  // Asserted first, since the indexing below would run past the vectors if lines were missing.
  ASSERT_EQ(p.NbPointsExperience, 8u);
  ASSERT_EQ(p.Abscisses.size(), 8u);
  ASSERT_EQ(p.Ordonnees.size(), 8u);
  // False rows: a tab instead of a space, an empty line, a single number, and a word that is not a
  // number. In "x 1" the valid second word is dropped too.
  const bool nombres[] = {true, true, false, false, true, false, false, true};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(!std::isnan(p.Abscisses[i]), nombres[i]) << "line " << i + 1;
    EXPECT_EQ(!std::isnan(p.Ordonnees[i]), nombres[i]) << "line " << i + 1;
  }
  EXPECT_EQ(p.Abscisses[0], 1.5L);
  EXPECT_EQ(p.Ordonnees[0], 2.25L);
  EXPECT_EQ(p.Abscisses[1], 1.5L);
  EXPECT_EQ(p.Ordonnees[1], 2.25L);
  EXPECT_EQ(p.Abscisses[4], 3);
  EXPECT_EQ(p.Ordonnees[4], 4);
  EXPECT_EQ(p.Abscisses[7], -100);
  EXPECT_EQ(p.Ordonnees[7], 0.5L);
}

TEST(DonneesExperience, LineEndsAndTheEndOfText) {
  struct Cas {
    std::string texte;
    std::size_t points;
  };
  // A line end closes a line and does not open another, so "1 2\n" is one point while "\n" alone
  // is one empty line. The literal is split after \x1a because the following 3 would otherwise be
  // read as part of the hexadecimal escape.
  const Cas cas[] = {
      {"", 0},
      {"1 2", 1},
      {"1 2\n", 1},
      {"1 2\r\n3 4\r\n", 2},
      {"1 2\n\n", 2},
      {"\n", 1},
      {"1 2\r\n3 4\r\n\x1a", 2},      // the DOS end mark
      {"1 2\x1a" "3 4\n5 6\n", 1},  // nothing after it is read
  };
  for (const Cas& c : cas) EXPECT_EQ(LisPointsExperience(c.texte).NbPointsExperience, c.points) << c.texte;
  // A CR that ends the last line goes with it.
  const PointsExperience p = LisPointsExperience("1 2\r");
  // With the CR left in, the second word would not be a number and this would be NaN.
  EXPECT_EQ(p.Ordonnees[0], 2);
}

TEST(DonneesExperience, OnlyTheFirst255CharactersOfALineAreRead) {
  // The second word starts at position 251 and is cut after position 255.
  const std::string ligne = "1" + std::string(249, ' ') + "123456789";
  PointsExperience p = LisPointsExperience(ligne + "\n2 3\n");
  ASSERT_EQ(p.NbPointsExperience, 2u);
  // One digit and 249 spaces put the 1 of the second word at position 251, so 12345 fills
  // positions 251 to 255.
  EXPECT_EQ(p.Ordonnees[0], 12345);
  // The cut-off digits 6789 are skipped and do not become a line of their own.
  EXPECT_EQ(p.Abscisses[1], 2);
  // A second word that starts beyond position 255 is not there.
  p = LisPointsExperience("1" + std::string(300, ' ') + "5");
  // The 5 stands at position 302, so the line has one word and its point is NaN.
  EXPECT_TRUE(std::isnan(p.Ordonnees[0]));
}

TEST(DonneesExperience, ManyLinesAreAllKept) {
  std::string texte;
  for (int i = 0; i < 500; ++i) texte += std::to_string(i) + " " + std::to_string(2 * i) + "\r\n";
  const PointsExperience p = LisPointsExperience(texte);
  ASSERT_EQ(p.NbPointsExperience, 500u);
  // Checking the last point shows that the order is kept as well as the count.
  EXPECT_EQ(p.Abscisses[499], 499);
  EXPECT_EQ(p.Ordonnees[499], 998);
}

}  // namespace
}  // namespace vorn
