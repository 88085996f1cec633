// The script parser: each kind of line, and the malformed lines that must stop
// a run before it starts.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/script.h"

namespace vorn {
namespace {

using Sorte = EvenementScript::Sorte;

// A compact image of the events of one line, for comparing tables: "k" a
// character, "x" an extended key (0 and its scan code handed over together);
// a repeated key and a typed text are written out one press at a time.
std::string resume(const std::vector<EvenementScript>& evenements) {
  std::string s;
  for (const EvenementScript& e : evenements) {
    if (!s.empty()) s += ' ';
    switch (e.sorte) {
      case Sorte::Touche:
        // One entry carries the whole repetition in fois, so the loop writes it out: "key Esc 3"
        // is a single entry that reads "k27 k27 k27". The separator goes before every press but
        // the first.
        for (long i = 0; i < e.fois; ++i) s += (i > 0 ? " " : "") + std::string(e.etendue ? "x" : "k") + std::to_string(e.code);
        break;
      case Sorte::Texte:
        for (std::size_t i = 0; i < e.texte.size(); ++i) {
          // The cast keeps bytes above 127 positive: é is byte 130 in code page 437, and where
          // char is signed it would otherwise print as -126.
          s += (i > 0 ? " k" : "k") + std::to_string(static_cast<unsigned char>(e.texte[i]));
        }
        break;
      case Sorte::Souris:
        s += "m" + std::to_string(e.x) + "," + std::to_string(e.y) + "," + std::to_string(e.boutons);
        break;
      case Sorte::Apres: s += "a" + std::to_string(e.nombre); break;
      // A bare "screenshot" line gives the same sort of event with an empty file name, hence "s[]"
      // in the table.
      case Sorte::Instantane: s += "s[" + e.fichier + "]"; break;
    }
  }
  return s;
}

// Pairs a line with the text resume() must give for its events; an empty text means the line is
// accepted but yields no event.
struct LigneBonne {
  const char* ligne;
  const char* evenements;
};

TEST(AnalyseLigneScript, GoodLinesGiveTheirEvents) {
  // After "type", one space is the separator and the rest is text, so "type" followed by two
  // spaces types one space (k32). Spaces after a snap name are dropped, and so is a final carriage
  // return. Button values add up as bits, left 1, right 2, middle 4: "both" is 3 and "left+middle"
  // is 5.
  const LigneBonne cas[] = {
      {"", ""},
      {"   ", ""},
      {"# a comment", ""},
      {"  # indented comment", ""},
      {"type ab", "k97 k98"},
      {"type a b", "k97 k32 k98"},
      {"type  ", "k32"},
      {"type \xC3\xA9\xC3\xA8\xC3\xA0\xC3\xA7\xC3\xAA\xC2\xB2\xC2\xB5", "k130 k138 k133 k135 k136 k253 k230"},
      {"type \"x\"", "k34 k120 k34"},
      {"type 1\r", "k49"},
      {"key Enter", "k13"},
      {"key Esc 3", "k27 k27 k27"},
      {"key Backspace", "k8"},
      {"key Tab", "k9"},
      {"key Del", "x83"},
      {"key Ins", "x82"},
      {"key Home", "x71"},
      {"key End", "x79"},
      {"key PgUp", "x73"},
      {"key PgDn", "x81"},
      {"key Up 2", "x72 x72"},
      {"key Down", "x80"},
      {"key Left", "x75"},
      {"key Right", "x77"},
      {"key F1", "x59"},
      {"key F10", "x68"},
      {"key enter", "k13"},
      {"mouse 10 20", "m10,20,0"},
      {"mouse 10 20 none", "m10,20,0"},
      {"mouse 0 0 left", "m0,0,1"},
      {"mouse 5 6 right", "m5,6,2"},
      {"mouse 5 6 middle", "m5,6,4"},
      {"mouse 5 6 both", "m5,6,3"},
      {"mouse 5 6 left+middle", "m5,6,5"},
      {"after 0", "a0"},
      {"after 250", "a250"},
      {"snap out/title 1.png", "s[out/title 1.png]"},
      {"snap a.png  ", "s[a.png]"},
      {"snap A.PNG", "s[A.PNG]"},
      {"screenshot", "s[]"},
      {"screenshot  ", "s[]"},
  };
  for (const LigneBonne& c : cas) {
    std::vector<EvenementScript> evenements;
    std::string erreur;
    EXPECT_TRUE(AnalyseLigneScript(c.ligne, 7, evenements, erreur)) << c.ligne << ": " << erreur;
    EXPECT_EQ(resume(evenements), c.evenements) << c.ligne;
    // The number passed in, here an arbitrary 7, must be stored in the events that come out.
    for (const EvenementScript& e : evenements) EXPECT_EQ(e.ligne, 7) << c.ligne;
  }
}

TEST(AnalyseLigneScript, MalformedLinesAreRefusedAndAddNothing) {
  // Key names ignore case ("key enter" is good above), but the command word does not: "Type abc"
  // is refused. A repeat count must be at least 1 and is bounded above: 999999999 is too many,
  // while 100000 passes in a later test.
  const char* const cas[] = {
      "type",
      "type \xE2\x82\xAC",  // euro sign: not in the code page
      "type \xC3",          // truncated UTF-8
      "key",
      "key Return",
      "key Enter 0",
      "key Enter -1",
      "key Enter two",
      "key Enter 2 3",
      "key Enter 999999999",
      "mouse",
      "mouse 10",
      "mouse -1 5",
      "mouse 10 x",
      "mouse 10 20 left+right",
      "mouse 10 20 left extra",
      "mouse 99999 0",
      "after",
      "after -3",
      "after 1.5",
      "after 2 3",
      "snap",
      "snap   ",
      "snap image.jpg",  // a snapshot is a PNG
      "snap png",
      "screenshot a.png",
      "press Enter",
      "Type abc",
  };
  for (const char* ligne : cas) {
    // The vector starts with one entry, so a final size of 1 shows that a refused line neither
    // appends to nor empties what earlier lines gave.
    std::vector<EvenementScript> evenements(1);
    std::string erreur;
    EXPECT_FALSE(AnalyseLigneScript(ligne, 1, evenements, erreur)) << ligne;
    EXPECT_FALSE(erreur.empty()) << ligne;
    EXPECT_EQ(evenements.size(), 1u) << ligne;
  }
}

TEST(AnalyseScript, ReportsTheLineNumberOfTheFirstBadLine) {
  std::istringstream entree("# title screens\nkey Enter\n\nmouse 1 2 sideways\nkey Esc\n");
  std::vector<EvenementScript> evenements;
  std::string erreur;
  EXPECT_FALSE(AnalyseScript(entree, evenements, erreur));
  // Searching backwards from position 0 can match at the very start or not at all, which makes
  // this a prefix test; the wording after the line number is left free.
  EXPECT_EQ(erreur.rfind("ligne 4: ", 0), 0u) << erreur;
}

TEST(AnalyseScript, KeepsTheOrderOfEventsAcrossLines) {
  // The first line ends in CR LF and the others in LF alone, so mixed line endings must parse
  // alike.
  std::istringstream entree("key Enter\r\nafter 3\nsnap x.png\ntype z\n");
  std::vector<EvenementScript> evenements;
  std::string erreur;
  ASSERT_TRUE(AnalyseScript(entree, evenements, erreur)) << erreur;
  EXPECT_EQ(resume(evenements), "k13 a3 s[x.png] k122");
  EXPECT_EQ(evenements.back().ligne, 4);
}

TEST(AnalyseScript, RepeatedKeysAndTypedTextStayOneEntryEach) {
  std::istringstream entree("key F10 100000\ntype abc\n");
  std::vector<EvenementScript> evenements;
  std::string erreur;
  ASSERT_TRUE(AnalyseScript(entree, evenements, erreur)) << erreur;
  ASSERT_EQ(evenements.size(), 2u);
  // The weight of an entry is the number of key presses it stands for, not the number of entries:
  // 100000 for the repeated key, 3 for "abc".
  EXPECT_EQ(PoidsEvenement(evenements[0]), 100000);
  EXPECT_EQ(PoidsEvenement(evenements[1]), 3);
}

// Scripts asking for more than the bounds are refused with the line that
// crosses them, and nothing of that line is kept.
TEST(AnalyseScript, OversizedScriptsAreRefusedWithTheirLine) {
  std::string beaucoup;
  for (int i = 0; i < 100; ++i) beaucoup += "key F10 100000\n";  // 10 000 000 presses: the bound itself
  beaucoup += "key Enter\n";
  struct Cas {
    std::string script;
    std::string debut_erreur;
  };
  // The second script's text alone fills the allowed length, so "type " puts that line over it.
  // The third shows that the length bound holds for comments too, even on a last line without a
  // newline.
  const Cas cas[] = {
      {beaucoup, "ligne 101: "},
      {"key Enter\ntype " + std::string(LongueurMaxLigneScript, 'a') + "\n", "ligne 2: "},
      {"# " + std::string(3 * LongueurMaxLigneScript, '#'), "ligne 1: "},
  };
  for (const Cas& c : cas) {
    std::istringstream entree(c.script);
    std::vector<EvenementScript> evenements;
    std::string erreur;
    EXPECT_FALSE(AnalyseScript(entree, evenements, erreur));
    EXPECT_EQ(erreur.rfind(c.debut_erreur, 0), 0u) << erreur;
  }
  // Cutting the final "key Enter" leaves 100 times 100000 presses, exactly the bound, which must
  // still be accepted.
  std::istringstream juste(beaucoup.substr(0, beaucoup.size() - std::string("key Enter\n").size()));
  std::vector<EvenementScript> evenements;
  std::string erreur;
  EXPECT_TRUE(AnalyseScript(juste, evenements, erreur)) << erreur;
  EXPECT_EQ(evenements.size(), 100u);
}

}  // namespace
}  // namespace vorn
