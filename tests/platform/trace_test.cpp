// Trace lines and their escaping, and code page 437 at the edges.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/cp437.h"
#include "platform/trace.h"

namespace vorn {
namespace {

TEST(ChaineTrace, EscapesQuotesAndBackslashesAndWritesUtf8) {
  const struct {
    Chaine texte;
    bool glyphes;
    const char* attendu;
  } cas[] = {
      {"", false, "\"\""},
      {"Systemes", true, "\"Systemes\""},
      {"numerique d\"un systeme", true, "\"numerique d\\\"un systeme\""},
      {"C:\\VORN\\", false, "\"C:\\\\VORN\\\\\""},
      {"A bient\x93t...", true, "\"A bientôt...\""},
      {"\x82\x8a\x85\x87\x88\xfd\xe6", false, "\"éèàçê²µ\""},
      {"\x01\x1e", true, "\"☺▲\""},
      {"a\tb", false, "\"a\tb\""},
  };
  // The expected strings are UTF-8 while the inputs are code page 437 bytes: \x93 comes out as ô.
  // With glyphes true, control codes become their screen symbols, as \x01 does; with false, the
  // tab stays a plain tab.
  for (const auto& c : cas) EXPECT_EQ(ChaineTrace(c.texte, c.glyphes), c.attendu) << c.texte;
}

TEST(Trace, WritesOneFlushedLinePerEvent) {
  const std::filesystem::path chemin = std::filesystem::path(VORN_BINARY_DIR) / "tests-plateforme-trace.txt";
  ASSERT_TRUE(OuvreTrace(chemin.string()));
  TraceTexte(320, 48, "Syst\x8ames");
  TraceConsole("Fichiers de fonte non trouv\x82s...");
  {
    // The file is read while the trace is still open, so the two lines can be there only if they
    // were flushed as they were written.
    std::ifstream avant(chemin);
    std::ostringstream s;
    s << avant.rdbuf();
    EXPECT_EQ(s.str(), "text 320 48 \"Systèmes\"\nconsole \"Fichiers de fonte non trouvés...\"\n");
  }
  TraceSortie(0);
  FermeTrace();
  // The comparison below would show an "exit 5" line if a call after FermeTrace still wrote.
  TraceSortie(5);  // no trace open: nothing
  std::ifstream f(chemin);
  std::ostringstream s;
  s << f.rdbuf();
  EXPECT_EQ(s.str(), "text 320 48 \"Systèmes\"\nconsole \"Fichiers de fonte non trouvés...\"\nexit 0\n");
  std::filesystem::remove(chemin);
}

TEST(Cp437, RoundTripsEveryByteAndRefusesWhatItCannotShow) {
  Chaine tous;
  // Starts at 1, so the zero byte is left out of the round trip.
  for (int i = 1; i < 256; ++i) tous += static_cast<char>(i);
  // Both forms must come back to the same bytes: 0x01 is written as ☺ in one and as a control code
  // in the other.
  for (bool glyphes : {false, true}) {
    Chaine retour;
    ASSERT_TRUE(Utf8VersCp437(Cp437VersUtf8(tous, glyphes), retour)) << glyphes;
    EXPECT_EQ(retour, tous) << glyphes;
  }
  Chaine texte;
  EXPECT_FALSE(Utf8VersCp437("prix: 5 \xE2\x82\xAC", texte));  // euro sign
  EXPECT_FALSE(Utf8VersCp437("\xC3\x28", texte));               // broken sequence
  // These three bytes would decode to U+002F, which UTF-8 must write as the single byte 0x2F.
  EXPECT_FALSE(Utf8VersCp437("\xE0\x80\xAF", texte));           // overlong slash
  EXPECT_TRUE(Utf8VersCp437("\xCE\xBC", texte));                // Greek mu typed for micro
  // The output holds this one byte alone, with nothing left from the refused conversions that used
  // the same variable.
  EXPECT_EQ(texte, "\xe6");
}

}  // namespace
}  // namespace vorn
