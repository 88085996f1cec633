// The value texts offered by the value entry, and the plain decimal reader.
#include <gtest/gtest.h>

#include <string>

#include "ui/valeur.h"

namespace vorn {
namespace {

// Positive values and zero start with a space where negatives have the minus sign, and the
// exponent has at least two digits, with a sign only when negative.
TEST(TexteValeur, ShortenedExponentForm) {
  struct Cas {
    Extended valeur;
    const char* texte;
  };
  // Rounding can carry into the exponent: -9.9996 gives -1.000E01. 12345 lies exactly between
  // 1.234E04 and 1.235E04, and the even last digit is expected.
  for (const Cas& c : {Cas{150.0L, " 1.500E02"}, Cas{0.002L, " 2.000E-03"}, Cas{-0.001L, "-1.000E-03"},
                       Cas{1E123L, " 1.000E123"}, Cas{0.0L, " 0.000E00"}, Cas{1.0L, " 1.000E00"},
                       Cas{0.123456L, " 1.235E-01"}, Cas{-9.9996L, "-1.000E01"}, Cas{1E-1234L, " 1.000E-1234"},
                       Cas{12345.0L, " 1.234E04"}}) {
    EXPECT_EQ(TexteValeur(c.valeur), c.texte) << static_cast<double>(c.valeur);
  }
}

TEST(LisNombreDecimal, ReadsPlainNumbersOnly) {
  struct Cas {
    const char* texte;
    bool lu;
    Extended valeur;
  };
  // Leading spaces are accepted but a trailing one is not, and a digit must precede the point:
  // "12." reads, ".5" does not.
  for (const Cas& c : {Cas{" 1.500E02", true, 150.0L}, Cas{"-1.000E-03", true, -0.001L}, Cas{"+2", true, 2.0L},
                       Cas{"  12.", true, 12.0L}, Cas{"1.5e3", true, 1500.0L}, Cas{"7", true, 7.0L},
                       Cas{"", false, 0}, Cas{"   ", false, 0}, Cas{"1,5", false, 0}, Cas{"1.5.2", false, 0},
                       Cas{"PI/2", false, 0}, Cas{"2*PI", false, 0}, Cas{"3 ", false, 0}, Cas{"1E", false, 0},
                       Cas{".5", false, 0}, Cas{"-", false, 0}}) {
    // No case reads as -42, so a refused text must leave the caller's variable untouched.
    Extended v = -42;
    EXPECT_EQ(LisNombreDecimal(c.texte, v), c.lu) << c.texte;
    // The comparison is exact, so -1.000E-03 must give the very value of the literal -0.001L.
    EXPECT_EQ(v, c.lu ? c.valeur : -42.0L) << c.texte;
  }
}

}  // namespace
}  // namespace vorn
