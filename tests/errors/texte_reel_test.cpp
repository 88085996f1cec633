// Reals to text and back: the C library's conversions, which the browser
// build uses, against std::from_chars and std::to_chars, which the desktop
// uses, over one table of texts and one of values.
#include "errors/texte_reel.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "errors/texte_reel_c.h"

namespace vorn {
namespace {

TEST(TexteReel, ReadingLikeFromChars) {
  // Accepted and refused texts are mixed on purpose: the expected verdict comes from LisReelTexte,
  // not from the table, so a new text needs no expected value beside it.
  const char* textes[] = {"0",     "1",      "-2.5",   "1e10",  "1E-5",   "0.1",    "123456789012345678901234",
                          "1.",    ".5",     "-0",     "1e5000", "-1e5000", "1e-5000", "+1",    " 1",
                          "0x10",  "",       "-",      "e5",    "1e",     "1e+",    "1,5",    "12a",
                          "inf",   "nan",    "3.14159265358979323846264338327950288"};
  for (const char* t : textes) {
    SCOPED_TRACE(t);
    // Both start from 42, a value that no text in the table denotes, so a write during a refused
    // reading would show.
    Extended attendu = 42;
    Extended lu = 42;
    const bool ok_attendu = LisReelTexte(t, attendu);
    const bool ok = LisReelTexteC(t, lu);
    EXPECT_EQ(ok, ok_attendu);
    if (ok && ok_attendu) {
      // NaN never equals itself and needs its own test. The sign is compared apart because -0 == 0
      // would hide a lost minus.
      EXPECT_TRUE((std::isnan(lu) && std::isnan(attendu)) ||
                  (lu == attendu && std::signbit(lu) == std::signbit(attendu)));
    } else {
      EXPECT_EQ(lu, 42);  // untouched on failure
    }
  }
}

TEST(TexteReel, WritingLikeToChars) {
  const Extended valeurs[] = {0.1L, 1.0L / 3, -2.5L, 1e100L, 1e-100L, 12345.678L, 100, 1e5L, 1e6L,
                              1234567, 0, -0.0L, LDBL_MAX, LDBL_MIN, 5e-324L};
  for (const Extended v : valeurs) {
    // 0 asks for the shortest form that reads back as the same value; the others are counts of
    // digits.
    for (const int chiffres : {0, 1, 6, 12, 21}) {
      SCOPED_TRACE(std::to_string(static_cast<double>(v)) + " / " + std::to_string(chiffres));
      char attendu[128];
      char ecrit[128];
      const char* fin_attendu = EcritReelTexte(attendu, attendu + sizeof attendu, v, chiffres);
      const char* fin = EcritReelTexteC(ecrit, ecrit + sizeof ecrit, v, chiffres);
      // The text is delimited by the returned end pointer, so no terminating zero is relied on.
      EXPECT_EQ(std::string(static_cast<const char*>(ecrit), fin),
                std::string(static_cast<const char*>(attendu), fin_attendu));
    }
  }
}

TEST(TexteReel, RoomTooShort) {
  char petit[4];
  // "1e+100" needs six characters and only four are available: the start pointer comes back,
  // meaning nothing was written.
  EXPECT_EQ(EcritReelTexteC(petit, petit + sizeof petit, 1e100L, 0), petit);
  EXPECT_EQ(EcritReelTexte(petit, petit + sizeof petit, 1e100L, 0), petit);
}

}  // namespace
}  // namespace vorn
