/*
 * Checks conversion between code page 437 bytes and UTF-8 in both directions. Fixed texts pin
 * chosen characters, a round trip covers the 256 byte values, and refused input must leave the
 * output empty. The last table also checks the reported state and place.
 */
#include "base/cp437.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(Cp437, MessagesToUtf8) {
  // The literal is split because a hex escape takes all the hex digits after it: \x82e would be
  // one escape.
  EXPECT_EQ(VersUtf8("d\x82tect\x82" "e"), "détectée");
  EXPECT_EQ(VersUtf8("param\x8Atres"), "paramètres");
  EXPECT_EQ(VersUtf8("\xC9\xCD\xBB\xE3\xFD\xFF"), "╔═╗π²\u00A0");
  EXPECT_EQ(VersUtf8(Chaine("a\0b\x7F", 4)), Chaine("a\0b\x7F", 4));
}

TEST(Cp437, EveryByteRoundTrips) {
  Chaine tous;
  for (int b = 0; b < 256; ++b) tous += static_cast<char>(b);
  Chaine retour;
  ASSERT_TRUE(DepuisUtf8(VersUtf8(tous), retour));
  EXPECT_EQ(retour, tous);
}

TEST(Cp437, RefusedInput) {
  Chaine sortie = "garde";
  // The first two are well-formed but outside the code page; the rest are malformed: cut
  // sequences, a lone continuation byte, an overlong NUL, a surrogate, a bad byte after a good
  // one.
  for (const char* texte : {"€", "日本", "\xC3", "\xE2\x94", "\x80", "\xC0\x80", "\xED\xA0\x80",
                            "a\xFF"}) {
    EXPECT_FALSE(DepuisUtf8(texte, sortie)) << texte;
    EXPECT_TRUE(sortie.empty());
  }
  ASSERT_TRUE(DepuisUtf8("Hélas…", sortie) == false);
  ASSERT_TRUE(DepuisUtf8("Hélas", sortie));
  EXPECT_EQ(sortie, "H\x82las");
}

// Where a conversion stops, in both modes: the strict one (names prepshow
// stores) takes only the code page's own characters.
TEST(Cp437, ConversionSaysWhatAndWhere) {
  struct Cas {
    const char* utf8;
    bool stricte;
    EtatConversion etat;
    std::size_t position, longueur;
    const char* cp437;
  };
  // Positions and lengths count bytes: in "x€" the euro sign starts at 1 and takes 3. The cut
  // sequence in "ab\xE2\x94" is reported with length 1 though two bytes remain.
  const Cas cas[] = {
      {"Hélas", true, EtatConversion::Ok, 0, 0, "H\x82" "las"},
      {"a\xFF" "b", true, EtatConversion::Utf8Invalide, 1, 1, ""},
      {"ab\xE2\x94", false, EtatConversion::Utf8Invalide, 2, 1, ""},
      {"x€", true, EtatConversion::HorsCp437, 1, 3, ""},
      {"\u263A", false, EtatConversion::Ok, 0, 0, "\x01"},   // the smiley glyph of byte 1
      {"a\u263A", true, EtatConversion::HorsCp437, 1, 3, ""},
      {"\u03BC", false, EtatConversion::Ok, 0, 0, "\xE6"},   // Greek mu for the micro sign
      {"\u03BC", true, EtatConversion::HorsCp437, 0, 2, ""},
      {"\u00B5", true, EtatConversion::Ok, 0, 0, "\xE6"},
  };
  for (const Cas& c : cas) {
    Chaine sortie = "garde";
    const ConversionCp437 r = ConvertitVersCp437(c.utf8, sortie, c.stricte);
    EXPECT_EQ(r.etat, c.etat) << c.utf8;
    if (c.etat != EtatConversion::Ok) {
      EXPECT_EQ(r.position, c.position) << c.utf8;
      EXPECT_EQ(r.longueur, c.longueur) << c.utf8;
    }
    EXPECT_EQ(sortie, c.cp437) << c.utf8;
  }
}

}  // namespace
}  // namespace vorn
