// Whole-program tests of printing and plotting: the real vorn2 and vorn1 draw
// the harmonic oscillator's circle, print everything with a title and plot it,
// into the virtual devices' files in the problem directory, or into a raw
// capture that vorn-page then draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "banc_programmes.h"
#include "../support/page_pdf.h"

namespace vorn {
namespace {

using banc::Execution;
namespace fs = std::filesystem;

using banc::Variante;
using banc::variante1;
using banc::variante2;

// Matches on prefix only: `debut` may stop short of the closing quote, so a caller can pin the
// start of a message and leave the rest, such as a file name, open. A trace line shorter than
// `debut` compares unequal.
bool trace_contient(const Execution& e, const std::string& debut) {
  for (const std::string& l : e.trace) {
    if (l.compare(0, debut.size(), debut) == 0) return true;
  }
  return false;
}

// Each TEST_P below runs once per Variante; the variant supplies the program path and the order
// passed to the oscillator script.
class Peripheriques : public banc::BancProgramme, public ::testing::WithParamInterface<Variante> {
 protected:
  Peripheriques() : BancProgramme("vorn_peripheriques_") {}
  const Variante& v() const { return GetParam(); }

  // The circle drawn, then "Tout" with a title and a monochrome plot.
  Execution imprime_et_trace(const std::vector<std::string>& options) {
    // The keystrokes depend on the menu layout and on their order: the circle must be drawn before
    // it can be printed or plotted, and the quitting sequence comes last. Only `options` differs
    // between the tests.
    return lance(v().chemin, options, {},
                 banc::titres + banc::oscillateur(v().ordre) + "type l\n" +
                     "type i\ntype i\ntype t\ntype Cercle\nkey Enter\n"  // print everything
                     "type i\ntype t\ntype t\n"                          // plot in one pen
                     "type r\n" + banc::quitte);
  }
};

TEST_P(Peripheriques, VirtualDevicePages) {
  const Execution e = imprime_et_trace({});
  ASSERT_EQ(e.code, 0) << e.erreurs;
  const fs::path pdf = repertoire_ / "impression-001.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_TRUE(trace_contient(e, "console \"Impression écrite dans "));
  EXPECT_TRUE(trace_contient(e, "console \"Tracé écrit dans "));
  test::PagePdf page;
  ASSERT_TRUE(test::LisPagePdf(pdf.string(), 0, 72, page));
  EXPECT_NE(page.texte.find("Cercle"), std::string::npos) << page.texte;
  // The value is tied to its label: the 30 characters start at "x0=" itself, so "8.000" has to
  // appear within the 27 that follow it. The assertion comes first because substr throws when
  // given npos.
  const std::size_t x0 = page.texte.find("x0=");
  ASSERT_NE(x0, std::string::npos) << page.texte;
  EXPECT_NE(page.texte.substr(x0, 30).find("8.000"), std::string::npos) << page.texte;
  EXPECT_NE(page.texte.find("Methode: Predicteur-Correcteur"), std::string::npos) << page.texte;
  const std::string svg = banc::lis_fichier(repertoire_ / "trace-001.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  // " L " is the line-to command of an SVG path, so this asks for a drawn stroke and not just an
  // empty document.
  EXPECT_NE(svg.find(" L "), std::string::npos);
}

TEST_P(Peripheriques, RawCaptureThenConverted) {
  const Execution e = imprime_et_trace({"--lpt1=capture.prn", "--com1=capture.plt"});
  ASSERT_EQ(e.code, 0) << e.erreurs;
  // With the printer port sent to a capture file, no numbered PDF may appear.
  EXPECT_FALSE(fs::exists(repertoire_ / "impression-001.pdf"));
  const std::string plt = banc::lis_fichier(repertoire_ / "capture.plt");
  EXPECT_EQ(plt.substr(0, 7), "IN;CA7;");
  // In HP-GL, SP0 puts the pen away; it must be the very last thing in the file, without even a
  // newline after it.
  EXPECT_EQ(plt.substr(plt.size() - 4), "SP0;");
  const std::string page = std::string(VORN_PAGE_PATH) + " " + banc::entre_apostrophes((repertoire_ / "capture.prn").string());
  ASSERT_EQ(std::system(page.c_str()), 0);
  const std::string trace = std::string(VORN_PAGE_PATH) + " " + banc::entre_apostrophes((repertoire_ / "capture.plt").string());
  ASSERT_EQ(std::system(trace.c_str()), 0);
  test::PagePdf pdf;
  // The converter's results sit beside the captures under the same stem: capture.prn gives
  // capture.pdf, capture.plt gives capture.svg.
  ASSERT_TRUE(test::LisPagePdf((repertoire_ / "capture.pdf").string(), 0, 72, pdf));
  EXPECT_NE(pdf.texte.find("Cercle"), std::string::npos);
  EXPECT_TRUE(fs::exists(repertoire_ / "capture.svg"));
}

// The variant's `nom` becomes the test name suffix, so it must be unique and made of characters
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Variantes, Peripheriques, ::testing::Values(variante2, variante1),
                         [](const ::testing::TestParamInfo<Variante>& i) { return std::string(i.param.nom); });

}  // namespace
}  // namespace vorn
