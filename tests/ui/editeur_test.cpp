// The line editor's key logic: limits, cursor moves, deletions, Esc, Enter.
#include <gtest/gtest.h>

#include <string>

#include "ui/editeur.h"

namespace vorn {
namespace {

// Types plain characters and drops each result, for tests that only look at the buffer. The cast
// keeps codes above 0x7F in 128..255 where char is signed.
void tape(EditeurLigne& e, const std::string& texte) {
  for (char c : texte) AppliqueTouche(e, false, static_cast<unsigned char>(c));
}

TEST(EditeurLigne, AcceptsExactlyTheListedCharacters) {
  const std::string acceptes =
      "azertyuiopqsdfghjklmwxcvbnAZERTYUIOPQSDFGHJKLMWXCVBN1234567890()'+-*/.^ \\_,;:!?[]"
      "\x82\x85\x87\x8A$\xFD&~#{}\x88\xE6=%<>";
  // Counts the accepted codes as a second check on the list: 52 letters, 10 digits, 19 signs on
  // the first line and 17 characters on the second make 98. A character listed twice would make
  // the count fall short of the list's length.
  int nombre = 0;
  for (int c = 0; c < 256; ++c) {
    const bool attendu = acceptes.find(static_cast<char>(c)) != std::string::npos && c != 0;
    EXPECT_EQ(CaractereAccepte(static_cast<unsigned char>(c)), attendu) << "code " << c;
    nombre += attendu;
  }
  EXPECT_EQ(nombre, 98);
  EXPECT_FALSE(CaractereAccepte('"'));
  EXPECT_FALSE(CaractereAccepte('@'));
  EXPECT_FALSE(CaractereAccepte(0x83));  // â is not on the list
}

TEST(EditeurLigne, OpensWithCursorAtTheEnd) {
  EditeurLigne e = OuvreEditeur("Titre:", "abc");
  EXPECT_EQ(e.Tampon, "Titre:abc");
  EXPECT_EQ(e.LongueurPrefixe, 6);
  EXPECT_EQ(e.Curseur, 9);
  EXPECT_EQ(TexteEdite(e), "abc");
}

// Prefix and text share one buffer of 237 characters, and the text gives way first. The prefix
// takes 18 here, so 219 of the 300 letters stay.
TEST(EditeurLigne, LongPrefixAndTextAreCutToTheBuffer) {
  const std::string prefixe = "Repertoire actuel:";
  const std::string repertoire(300, 'r');
  EditeurLigne e = OuvreEditeur(prefixe, repertoire);
  EXPECT_EQ(e.Tampon.size(), 237u);
  EXPECT_EQ(e.Curseur, 237);
  EXPECT_EQ(TexteEdite(e), repertoire.substr(0, 237 - prefixe.size()));

  // A prefix that is too long is cut as well, and LongueurPrefixe follows the cut to 237. That
  // leaves no room for text, and Backspace has nothing it may delete.
  EditeurLigne f = OuvreEditeur(std::string(250, 'p'), "x");
  EXPECT_EQ(f.Tampon.size(), 237u);
  EXPECT_EQ(f.LongueurPrefixe, 237);
  EXPECT_EQ(TexteEdite(f), "");
  EXPECT_EQ(AppliqueTouche(f, false, CaractereRetourArriere).Effet, EffetTouche::Aucun);
}

// Two limits apply: typing at the end is refused once the buffer holds 236 characters, while an
// insertion inside the text may fill it to 237.
TEST(EditeurLigne, TypingAtTheEndStopsAt236) {
  EditeurLigne e = OuvreEditeur("", "");
  for (int i = 0; i < 236; ++i) {
    ASSERT_EQ(AppliqueTouche(e, false, 'a').Effet, EffetTouche::AjouteFin);
  }
  EXPECT_EQ(AppliqueTouche(e, false, 'b').Effet, EffetTouche::Aucun);
  EXPECT_EQ(e.Tampon.size(), 236u);
  // Inside the text it reaches 237, then each insertion drops the last one.
  AppliqueTouche(e, true, ToucheGauche);
  EXPECT_EQ(AppliqueTouche(e, false, 'b').Effet, EffetTouche::Redessine);
  EXPECT_EQ(e.Tampon.size(), 237u);
  // Left puts the cursor at 235, so 'b' lands there and the last 'a' moves to index 236, the
  // cursor following to 236.
  EXPECT_EQ(e.Tampon.substr(234), "aba");
  AppliqueTouche(e, false, 'c');
  EXPECT_EQ(e.Tampon.size(), 237u);
  // 'c' goes in at 236 and pushes the last 'a' to index 237, where it is dropped. The size stays
  // 237 and the cursor ends after 'c'.
  EXPECT_EQ(e.Tampon.substr(233), "aabc");
  EXPECT_EQ(e.Curseur, 237);
}

// The cursor may go from LongueurPrefixe to the end of the buffer, here 6 to 8. At the lower bound
// both Left and Backspace are refused, which protects the prefix.
TEST(EditeurLigne, CursorStaysBetweenPrefixAndEnd) {
  EditeurLigne e = OuvreEditeur("Titre:", "ab");
  EXPECT_EQ(AppliqueTouche(e, true, ToucheDroite).Effet, EffetTouche::Aucun);
  AppliqueTouche(e, true, ToucheGauche);
  AppliqueTouche(e, true, ToucheGauche);
  EXPECT_EQ(e.Curseur, 6);
  EXPECT_EQ(AppliqueTouche(e, true, ToucheGauche).Effet, EffetTouche::Aucun);
  EXPECT_EQ(AppliqueTouche(e, false, CaractereRetourArriere).Effet, EffetTouche::Aucun);
  EXPECT_EQ(e.Tampon, "Titre:ab");
  tape(e, "x");
  EXPECT_EQ(e.Tampon, "Titre:xab");
  // After 'x' the cursor is at 7 of 9, so Right has room to move to 8 and the effect is a cursor
  // move, not a redraw.
  EXPECT_EQ(AppliqueTouche(e, true, ToucheDroite).Effet, EffetTouche::DeplaceCurseur);
  EXPECT_EQ(e.Curseur, 8);
}

TEST(EditeurLigne, DeleteAndBackspace) {
  EditeurLigne e = OuvreEditeur("", "abcd");
  // Del removes the character at the cursor, and at the end there is none.
  EXPECT_EQ(AppliqueTouche(e, true, ToucheSuppr).Effet, EffetTouche::Aucun);
  EXPECT_EQ(e.Tampon, "abcd");
  const ResultatTouche fin = AppliqueTouche(e, false, CaractereRetourArriere);
  // Deleting the last character has its own effect, and Efface carries the removed character. A
  // deletion inside the text reports Redessine instead, because the characters after it shift.
  EXPECT_EQ(fin.Effet, EffetTouche::EffaceFin);
  EXPECT_EQ(fin.Efface, 'd');
  EXPECT_EQ(e.Tampon, "abc");
  EXPECT_EQ(e.Curseur, 3);
  AppliqueTouche(e, true, ToucheGauche);
  // With the cursor at 2 in "abc", Backspace removes 'b' at index 1 and the cursor steps back to
  // 1. Del then removes 'c' at index 1 and the cursor stays.
  EXPECT_EQ(AppliqueTouche(e, false, CaractereRetourArriere).Effet, EffetTouche::Redessine);
  EXPECT_EQ(e.Tampon, "ac");
  EXPECT_EQ(e.Curseur, 1);
  EXPECT_EQ(AppliqueTouche(e, true, ToucheSuppr).Effet, EffetTouche::Redessine);
  EXPECT_EQ(e.Tampon, "a");
  EXPECT_EQ(e.Curseur, 1);
}

// Esc does not leave the editor: it empties the text after the prefix and editing goes on. Only
// the Enter that follows reports Valide, so the result here is an empty text.
TEST(EditeurLigne, EscClearsTheTextAndEnterEnds) {
  EditeurLigne e = OuvreEditeur("Titre:", "ancien");
  EXPECT_EQ(AppliqueTouche(e, false, CaractereEchap).Effet, EffetTouche::Redessine);
  EXPECT_EQ(e.Tampon, "Titre:");
  EXPECT_EQ(e.Curseur, 6);
  EXPECT_EQ(AppliqueTouche(e, false, CaractereEntree).Effet, EffetTouche::Valide);
  EXPECT_EQ(TexteEdite(e), "");
}

TEST(EditeurLigne, RefusedAndUnknownKeysChangeNothing) {
  EditeurLigne e = OuvreEditeur("", "a");
  for (unsigned char c : {static_cast<unsigned char>('"'), static_cast<unsigned char>(9),
                          static_cast<unsigned char>(0x83)}) {
    EXPECT_EQ(AppliqueTouche(e, false, c).Effet, EffetTouche::Aucun);
  }
  // The flag matters here: as plain characters, 72 is 'H' and 59 is ';', both on the accepted
  // list. As extended codes they must not be typed.
  EXPECT_EQ(AppliqueTouche(e, true, 72).Effet, EffetTouche::Aucun);  // Up
  EXPECT_EQ(AppliqueTouche(e, true, 59).Effet, EffetTouche::Aucun);  // F1
  EXPECT_EQ(e.Tampon, "a");
}

// Rows hold 79 characters of 8 pixels and lie 14 pixels apart. Index 78 gives x = 1 + 8 * 78 = 625
// on the first row, and index 79 starts the second.
TEST(EditeurLigne, PositionsOfCharactersAndCaret) {
  const int h = 349;
  struct Cas {
    int index;
    int x;
    int y;
  };
  for (const Cas& c : {Cas{0, 1, h - 39}, Cas{78, 625, h - 39}, Cas{79, 1, h - 25}, Cas{157, 625, h - 25},
                       Cas{158, 1, h - 11}, Cas{236, 625, h - 11}}) {
    const PointEcran p = PositionCaractere(c.index, h);
    EXPECT_EQ(p.x, c.x) << c.index;
    EXPECT_EQ(p.y, c.y) << c.index;
  }
  // The caret is placed from the character before it, 5 pixels right and 7 down. Caret 79
  // therefore stays on the first row at 630 after character 78, and caret 80 is the first on the
  // second row, at 6. Caret 0 has no character before it and falls at -2, partly off the screen.
  for (const Cas& c : {Cas{0, -2, h - 32}, Cas{79, 630, h - 32}, Cas{80, 6, h - 18}, Cas{158, 630, h - 18},
                       Cas{159, 6, h - 4}, Cas{237, 630, h - 4}}) {
    const PointEcran p = PositionCaret(c.index, h);
    EXPECT_EQ(p.x, c.x) << c.index;
    EXPECT_EQ(p.y, c.y) << c.index;
  }
}

}  // namespace
}  // namespace vorn
