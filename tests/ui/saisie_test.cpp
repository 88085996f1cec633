// The line editor band and the value entry, driven by scripted keys.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "banc_ui.h"
#include "ui/editeur.h"
#include "ui/saisie.h"

namespace vorn {
namespace {

using banc::capture;
using banc::differences;
using banc::dessine_motif;
using banc::Script;

// Adds nothing to the bench; it groups the tests of line and value entry.
class Saisies : public banc::BancUi {};

// The script is posed before the call because SaisieLigne returns only after Enter. The prefix is
// drawn but is not part of the returned text.
TEST_F(Saisies, LineReturnsTheTextAndPutsTheBandBack) {
  dessine_motif();
  const banc::Image avant = capture();
  Script().texte("abc").entree().pose();
  EXPECT_EQ(SaisieLigne("Titre du probleme ?", "Titre:", ""), "abc");
  EXPECT_EQ(differences(avant, capture()), 0);
  EXPECT_TRUE(texte_dessine("Titre du probleme ?"));
  EXPECT_TRUE(texte_dessine("Titre:"));
}

// Each case gives only its own keys; the loop adds the final Enter, without which SaisieLigne
// would not return.
TEST_F(Saisies, EditingKeys) {
  struct Cas {
    const char* prefixe;
    const char* initial;
    void (*frappe)(Script&);
    const char* attendu;
  };
  const Cas cas[] = {
      {"Titre:", "ancien", [](Script& s) { s.echap(); }, ""},
      {"Titre:", "", [](Script& s) { s.gauche().gauche().car(8).texte("a"); }, "a"},
      {"", "abc", [](Script& s) { s.gauche().gauche().etendue(83); }, "ac"},
      {"", "abc", [](Script& s) { s.etendue(83); }, "abc"},
      {"", "abc", [](Script& s) { s.car(8).car(8).texte("x"); }, "ax"},
      {"", "ab", [](Script& s) { s.gauche().texte("z").droite().texte("y"); }, "azby"},
      {"", "", [](Script& s) { s.texte("\"\x82@|\x83").car(9).etendue(72).etendue(59); }, "\x82"},
      {"Repertoire actuel:", "c:", [](Script& s) { s.texte("\\vorn"); }, "c:\\vorn"},
  };
  for (const Cas& c : cas) {
    Script s;
    c.frappe(s);
    s.entree().pose();
    EXPECT_EQ(SaisieLigne("Essai", c.prefixe, c.initial), c.attendu) << c.prefixe << c.initial;
  }
}

TEST_F(Saisies, LineLimitsOnTypingAndOnEntry) {
  Script().texte(std::string(240, 'a')).entree().pose();
  // Typing at the end stops at 236 characters in all. The prefix takes 6, so 230 of the 240
  // letters are kept and the rest are ignored.
  EXPECT_EQ(SaisieLigne("Essai", "Titre:", "").size(), 230u);
  // A long directory after its prefix is cut to the buffer.
  Script().entree().pose();
  // Text present on entry may fill the whole 237, one more than typing at the end can reach.
  EXPECT_EQ(SaisieLigne("Repertoire des problemes:", "Repertoire actuel:", std::string(300, 'r')).size(),
            237u - 18u);
  Script().texte("x").entree().pose();
  EXPECT_EQ(SaisieLigne("Essai", std::string(250, 'p'), ""), "");
}

TEST_F(Saisies, CharactersAndCaretAreDrawnWhereTheRowsPutThem) {
  const int h = bgi::MaxY();
  // The picture is taken in the middle of the entry, since the band is gone once SaisieLigne
  // returns. Backspace comes after it, so the picture shows both letters.
  Script().texte("ab").instantane("bande.png").car(8).entree().pose();
  SaisieLigne("Essai", "", "");
  const banc::Image vue = banc::lis_instantane("bande.png");
  EXPECT_EQ(banc::pixel(vue, 0, h - 60), 15);    // frame
  EXPECT_EQ(banc::pixel(vue, 300, h - 46), 15);  // line under the title
  EXPECT_EQ(banc::pixel(vue, 300, h - 50), 0);   // cleared band
  // Counts white pixels in the two 8-pixel cells of "ab". A minimum is enough to show that text is
  // there without fixing the shape of the letters.
  int blancs = 0;  // "ab" on row 1, x 1..16
  for (int y = h - 43; y <= h - 35; ++y) {
    for (int x = 1; x <= 16; ++x) blancs += banc::pixel(vue, x, y) == 15;
  }
  EXPECT_GT(blancs, 10);
  // "a" at index 0, then the caret moves to after it: old caret in black, new one.
  bool a_vu = false;
  bool caret_vu = false;
  for (const auto& t : textes) {
    if (t.texte == "a" && t.x == 1) a_vu = true;
    // x = 6 is the caret of index 1, five pixels right of the first character's x of 1.
    if (t.texte == "^" && t.x == 6) caret_vu = true;
  }
  EXPECT_TRUE(a_vu);
  EXPECT_TRUE(caret_vu);
  // The title is centred on the band's title row.
  EXPECT_TRUE(texte_dessine("Essai"));
  EXPECT_EQ(textes[0].texte, "Essai");
  EXPECT_EQ(textes[0].x, bgi::MaxX() / 2 - 20);
  EXPECT_LT(textes[0].y, h - 46);
  EXPECT_GT(textes[0].y, h - 60);
}

TEST_F(Saisies, LineHidesTheMouseMeanwhile) {
  avec_souris();
  MontreSouris();
  Script().entree().pose();
  SaisieLigne("Essai", "", "");
  // The cursor was shown, with the counter at 0, before the entry, so every hide made for the band
  // must be matched by a show.
  EXPECT_EQ(SourisCompteur(), 0);
}

// Three decimals, a space in the place of the plus sign, and a two-digit exponent with a sign only
// when negative. Accepting the text as offered must leave the value as it was.
TEST_F(Saisies, ValueIsOfferedInTheShortExponentForm) {
  for (const auto& [valeur, texte] : {std::pair{150.0L, " 1.500E02"}, std::pair{0.002L, " 2.000E-03"},
                                      std::pair{-0.001L, "-1.000E-03"}}) {
    textes.clear();
    Extended v = valeur;
    Script().entree().pose();
    SaisieValeur("Saisie donnees", "", v);
    EXPECT_TRUE(texte_dessine(texte)) << texte;
    EXPECT_EQ(v, valeur);
  }
}

// The offered text has only four significant digits, so reading it back would change 0.123456789.
// Enter on unchanged text must therefore leave the variable alone.
TEST_F(Saisies, ValueUnchangedTextKeepsEveryDigit) {
  Extended v = 0.123456789L;
  Script().entree().pose();
  SaisieValeur("Saisie donnees", "m=", v);
  EXPECT_EQ(v, 0.123456789L);
  EXPECT_FALSE(LisArretSurErreur());
}

TEST_F(Saisies, ValueStoresTheTypedNumberOrFormula) {
  struct Cas {
    const char* texte;
    Extended valeur;
  };
  for (const Cas& c : {Cas{"1.5e3", 1500.0L}, Cas{"-0.25", -0.25L}, Cas{"PI/2", std::numbers::pi_v<long double> / 2},
                       Cas{"2*PI", 2 * std::numbers::pi_v<long double>}, Cas{"3 ", 3.0L}, Cas{" 1.500E02", 150.0L}}) {
    // Starts from 7, which no case expects, so a value that was never stored fails. Esc first
    // clears the offered text, otherwise the keys would be added after it.
    Extended v = 7;
    Script().echap().texte(c.texte).entree().pose();
    SaisieValeur("Saisie donnees", "", v);
    EXPECT_NEAR(static_cast<double>(v), static_cast<double>(c.valeur), 1e-12) << c.texte;
    EXPECT_FALSE(texte_dessine("Erare humanum est")) << c.texte;
  }
}

TEST_F(Saisies, ValueRefusedWithTheErareBoxAndAskedAgainFromTheOriginalText) {
  // The editor lets all of these be typed, the comma included, so it is the value check that
  // refuses them. An empty text is refused too and does not count as zero.
  for (const char* mauvais : {"1,5", "1.5.2", "1E100", "1/0", "x", ""}) {
    textes.clear();
    Extended v = 0.123456789L;
    // Refused text, box dismissed, then Enter on the text offered again.
    Script().echap().texte(mauvais).entree().echap().entree().pose();
    SaisieValeur("Saisie donnees", "", v);
    EXPECT_TRUE(texte_dessine("Erare humanum est")) << mauvais;
    EXPECT_TRUE(texte_dessine("Valeur illegale"));
    EXPECT_TRUE(texte_dessine("Esc ou clic pour recommencer..."));
    // The second Enter accepts the text offered again, which is the original and not the refused
    // one, so the value keeps all its digits.
    EXPECT_EQ(v, 0.123456789L) << mauvais;
    EXPECT_FALSE(ScriptEnCours());
  }
}

TEST_F(Saisies, ValueEntryPutsTheScreenBack) {
  dessine_motif();
  const banc::Image avant = capture();
  Extended v = 1;
  // The first Esc clears the text, the second closes the error box and the third clears the text
  // offered again, before 4 is typed. The final comparison then covers the error box as well as
  // both showings of the band.
  Script().echap().texte("1/0").entree().echap().echap().texte("4").entree().pose();
  SaisieValeur("Saisie donnees", "", v);
  EXPECT_EQ(v, 4.0L);
  EXPECT_EQ(differences(avant, capture()), 0);
}

}  // namespace
}  // namespace vorn
