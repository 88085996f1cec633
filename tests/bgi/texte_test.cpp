// Text: measures, justification, the trace hook, bitmap and stroked fonts.
#include "outils.h"

#include <tuple>

namespace vorn::bgi::essai {
namespace {

// Opens EGA mode 1 and records the texts the library reports, so a test can check the computed
// position as well as the pixels drawn.
class Texte : public Ecran {
 protected:
  // x and y are the top left corner of the text box after justification, not the point the caller
  // gave.
  struct Trace {
    int x, y;
    std::string texte;
  };
  std::vector<Trace> traces;

  void SetUp() override {
    // The base SetUp resets the library, so it has to run before the mode is opened and the hook
    // is set.
    Ecran::SetUp();
    demarre(PiloteEGA, 1);
    // The hook captures this fixture, so it must not be called once the fixture is gone.
    PoseCrochetTexte([this](int x, int y, const std::string& t) { traces.push_back({x, y, t}); });
  }

  // Lit pixels in a rectangle.
  static long allumes_dans(int x1, int y1, int x2, int y2) {
    long n = 0;
    // Both corners are included. They must be on the screen, because pixel() indexes the view
    // without a bounds check.
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += pixel(x, y) != 0;
    }
    return n;
  }
};

// A bitmap character is 8 x 8 pixels times the size: seven letters make 56, and two at size 3 make
// 48 by 24. A size of 40 is brought down to 10.
TEST_F(Texte, BitmapFontMeasures) {
  EXPECT_EQ(LargeurTexte("Appuyer"), 56);
  EXPECT_EQ(HauteurTexte("M"), 8);
  PoseStyleTexte(FonteDefaut, TexteHorizontal, 3);
  EXPECT_EQ(LargeurTexte("ab"), 48);
  EXPECT_EQ(HauteurTexte("ab"), 24);
  PoseStyleTexte(FonteDefaut, TexteHorizontal, 40);
  EXPECT_EQ(LisReglagesTexte().taille, 10);
}

TEST_F(Texte, JustificationPlacesTheBox) {
  // "abcd" is 32 x 8. Centring moves it left by 16 to 84, right justification by 32 to 68;
  // vertically, the bottom setting moves it up by 8 to 42 and the centre by 4 to 46.
  const std::tuple<int, int, int, int> cas[] = {  // horizontal, vertical, left, top of "abcd" at (100, 50)
      {JustifieGauche, JustifieHaut, 100, 50},   {JustifieCentre, JustifieHaut, 84, 50},
      {JustifieDroite, JustifieHaut, 68, 50},    {JustifieGauche, JustifieBas, 100, 42},
      {JustifieGauche, JustifieCentre, 100, 46}, {JustifieCentre, JustifieCentre, 84, 46}};
  for (auto [h, v, x, y] : cas) {
    traces.clear();
    EffaceEcran();
    PoseJustification(h, v);
    EcritTexteEn(100, 50, "abcd");
    // Fatal on failure, since the next lines read traces[0].
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].x, x) << h << "/" << v;
    EXPECT_EQ(traces[0].y, y) << h << "/" << v;
    EXPECT_EQ(traces[0].texte, "abcd");
    EXPECT_GT(allumes_dans(x, y, x + 31, y + 7), 0);
    EXPECT_EQ(allumes(), allumes_dans(x, y, x + 31, y + 7)) << "nothing outside the box";
  }
  PoseJustification(3, 0);
  EXPECT_EQ(ResultatGraphique(), GrErreur);
}

TEST_F(Texte, PenAdvancesWhenLeftJustified) {
  DeplaceEn(10, 20);
  EcritTexte("abc");
  // Three characters of 8 pixels take the pen from 10 to 34, where the next text starts. Centred
  // text and EcritTexteEn leave the pen alone, so it stays at 42 afterwards.
  EXPECT_EQ(PositionX(), 34);
  EcritTexte("d");
  EXPECT_EQ(traces.back().x, 34);
  PoseJustification(JustifieCentre, JustifieHaut);
  EcritTexte("abc");
  EXPECT_EQ(PositionX(), 42);
  EcritTexteEn(0, 0, "x");
  EXPECT_EQ(PositionX(), 42);
}

TEST_F(Texte, EveryFrenchLetterOfTheBitmapFontIsDrawn) {
  const std::string lettres = "\x82\x8A\x85\x87\x88\x93\x96\x97\x8B\x8C\xFD\xE6\xF8\xF8\x81\x83\x89\x90\xA7";
  for (char c : lettres) {
    EffaceEcran();
    EcritTexteEn(0, 0, std::string(1, c));
    // char may be signed; the mask makes the message show 130 rather than -126 for \x82.
    EXPECT_GT(allumes(), 0) << "code " << (static_cast<int>(c) & 0xFF);
  }
  EffaceEcran();
  EcritTexteEn(0, 0, "e");
  const auto e = copie();
  EffaceEcran();
  EcritTexteEn(0, 0, "\x82");
  // The accented character must not fall back to the plain letter.
  EXPECT_NE(copie(), e);
}

TEST_F(Texte, SizeScalesTheBitmap) {
  EcritTexteEn(0, 0, "\xDB");  // full block
  EXPECT_EQ(allumes_dans(0, 0, 7, 7), allumes());
  const long un = allumes();
  EffaceEcran();
  PoseStyleTexte(FonteDefaut, TexteHorizontal, 2);
  EcritTexteEn(0, 0, "\xDB");
  // At size 2 each dot becomes a 2 x 2 square, hence four times as many lit pixels.
  EXPECT_EQ(allumes(), 4 * un);
}

TEST_F(Texte, TextIsClippedAtTheEdges) {
  PoseStyleTexte(FonteDefaut, TexteHorizontal, 4);
  // At size 4 the text is 128 x 32, so it runs off the right and bottom edges; the next one starts
  // above and to the left of the screen.
  EcritTexteEn(620, 340, "WWWW");
  EcritTexteEn(-20, -20, "WWWW");
  PoseStyleTexte(FonteSansSerif, TexteHorizontal, 10);
  EcritTexteEn(600, 330, "Differentiels");
  EXPECT_GT(allumes(), 0);
  EXPECT_EQ(traces.size(), 3u) << "the hook sees texts even when clipped";
}

TEST_F(Texte, VerticalTextTurnsTheBox) {
  PoseStyleTexte(FonteDefaut, TexteVertical, 1);
  EcritTexteEn(100, 100, "ab");
  ASSERT_EQ(traces.size(), 1u);
  // The 16 x 8 box of "ab" becomes 8 wide and 16 high, from (100, 100) to (107, 115).
  EXPECT_EQ(allumes(), allumes_dans(100, 100, 107, 115));
  EXPECT_GT(allumes(), 0);
}

TEST_F(Texte, StrokedFontsLoadAndMeasure) {
  // The loop relies on the stroked fonts having consecutive numbers.
  for (int fonte = FonteTriplex; fonte <= FonteGothique; ++fonte) {
    PoseStyleTexte(fonte, TexteHorizontal, 4);
    // Checked at once because a failed load leaves the bitmap font in use, and the drawing checks
    // below could then pass with the wrong font.
    ASSERT_EQ(ResultatGraphique(), GrOk) << "font " << fonte;
    EXPECT_EQ(LisReglagesTexte().fonte, fonte);
    EffaceEcran();
    PoseJustification(JustifieCentre, JustifieCentre);
    EcritTexteEn(320, 175, "Systemes");
    EXPECT_GT(allumes(), 0);
    EXPECT_GT(LargeurTexte("Systemes"), LargeurTexte("Sys"));
  }
  PoseStyleTexte(FonteSansSerif, TexteHorizontal, 8);
  // Stroked sizes come from scaling, so one pixel of rounding is allowed.
  EXPECT_NEAR(HauteurTexte("D"), 48, 1);
  EXPECT_LT(LargeurTexte("Differentiels"), 600);
  PoseStyleTexte(FontePetite, TexteHorizontal, 4);
  EXPECT_NEAR(HauteurTexte("0"), 6, 1);
  EXPECT_LT(LargeurTexte(" -0.8"), 30);
}

TEST_F(Texte, StrokedAccentsAreComposed) {
  PoseStyleTexte(FonteSansSerif, TexteHorizontal, 4);
  // Clears the screen before drawing, so each copy holds one text and two copies can be compared
  // directly.
  auto dessine = [](const std::string& t) {
    EffaceEcran();
    EcritTexteEn(10, 40, t);
    return copie();
  };
  const auto o = dessine("o");
  const auto o_circonflexe = dessine("\x93");
  EXPECT_NE(o, o_circonflexe);
  // The accent is drawn over the letter and must not widen it, or accented text would be spaced
  // differently.
  EXPECT_EQ(LargeurTexte("\x93"), LargeurTexte("o"));
  // Every non-ASCII character draws something.
  for (int c = 128; c < 256; ++c) {
    if (c == 0xFF || c == 0xEC || c == 0xEF || c == 0xF0) continue;  // blank in the bitmap font
    dessine(std::string(1, static_cast<char>(c)));
    EXPECT_GT(allumes(), 0) << "code " << c;
  }
}

TEST_F(Texte, MissingFontFileIsReported) {
  // Changing the directories must take effect even if an earlier test in the same process has
  // already loaded this font.
  PoseRepertoiresFontes({"/nonexistent/fonts"});
  PoseStyleTexte(FonteSansSerif, TexteHorizontal, 8);
  EXPECT_EQ(ResultatGraphique(), GrFonteAbsente);
  // After a failed load the text settings still name a usable font.
  EXPECT_EQ(LisReglagesTexte().fonte, FonteDefaut);
  // The same request then succeeds, so the failure isn't remembered.
  PoseRepertoiresFontes(RepertoiresFontesParDefaut());
  PoseStyleTexte(FonteSansSerif, TexteHorizontal, 8);
  EXPECT_EQ(ResultatGraphique(), GrOk);
}

}  // namespace
}  // namespace vorn::bgi::essai
