/*
 * Checks the conversion between code page 437 bytes and UTF-8 in both directions, including text
 * that must be refused.
 */
#include "errors/cp437.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(Cp437, MessagesToUtf8) {
  // The literal is split because "e" would otherwise be read as another hexadecimal digit of \x82.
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
  for (const char* texte : {"€", "日本", "\xC3", "\xE2\x94", "\x80", "\xC0\x80", "\xED\xA0\x80",
                            "a\xFF"}) {
    EXPECT_FALSE(DepuisUtf8(texte, sortie)) << texte;
    // A refusal empties the output, so the previous "garde" must not survive.
    EXPECT_TRUE(sortie.empty());
  }
  ASSERT_TRUE(DepuisUtf8("Hélas…", sortie) == false);
  ASSERT_TRUE(DepuisUtf8("Hélas", sortie));
  EXPECT_EQ(sortie, "H\x82las");
}

}  // namespace
}  // namespace vorn
