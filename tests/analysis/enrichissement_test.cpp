// Annotations placed with the keyboard and with the mouse, in every font at
// two sizes; the text cursor; the settings left afterwards.
#include "analysis/enrichissement.h"

#include <gtest/gtest.h>

#include "analysis/banc_analyse.h"

namespace vorn {
namespace {

class EnrichitEssai : public essais::BancAnalyse {
 protected:
  void SetUp() override {
    BancAnalyse::SetUp();
    Efface();
    LeProbleme.CouleurEnrichissement = 12;
  }
  // Pixels of colour c on the screen.
  static int pixels(int c) {
    int n = 0;
    for (const std::uint8_t p : ecran()) n += p == c;
    return n;
  }
  // The last text drawn equal to t (the editor echoes what is typed first).
  const essais::TexteDessine* texte(const std::string& t) const {
    for (auto d = textes.rbegin(); d != textes.rend(); ++d) {
      if (d->texte == t) return &*d;
    }
    return nullptr;
  }
  // The settings every annotation leaves.
  static void reglages_rendus() {
    const bgi::ReglagesTexte r = bgi::LisReglagesTexte();
    EXPECT_EQ(r.fonte, bgi::FonteDefaut);
    EXPECT_EQ(r.taille, 1);
    EXPECT_EQ(r.horizontal, bgi::JustifieCentre);
    EXPECT_EQ(r.vertical, bgi::JustifieCentre);
    EXPECT_EQ(bgi::LisCouleur(), 14);
  }
};

TEST_F(EnrichitEssai, KeyboardAnnotationInEveryFontAtTwoSizes) {
  Probleme& p = LeProbleme;
  for (int fonte = 0; fonte <= 4; ++fonte) {
    int petits = 0;
    for (const int taille : {1, 3}) {
      SCOPED_TRACE(testing::Message() << "font " << fonte << " size " << taille);
      Efface();
      textes.clear();
      p.FonteEnrichissement = static_cast<Integer16>(fonte);
      p.TailleEnrichissement = static_cast<Integer16>(taille);
      // Right then down moves the bar to (329, 184); "A" opens the editor with it.
      script({"key Right", "key Down", "key Left", "key Right", "type A", "type b", "key Enter", "key Esc"});
      Enrichit();
      EXPECT_TRUE(contient("Donnez le texte à afficher:"));
      const essais::TexteDessine* d = texte("Ab");
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->x, 330);
      EXPECT_LE(d->y, 184);
      const int n = pixels(12);
      EXPECT_GT(n, 0);
      // Nothing but the text is left: bar and editor band are gone.
      EXPECT_EQ(n + pixels(0), (bgi::MaxX() + 1) * (bgi::MaxY() + 1));
      if (taille == 1) {
        petits = n;
      } else {
        EXPECT_GT(n, petits);
      }
      reglages_rendus();
    }
  }
}

TEST_F(EnrichitEssai, MouseAnnotationIsWrittenAtTheBar) {
  avec_souris();
  script({"mouse 200 100", "mouse 200 100 left", "mouse 200 100", "type Z", "key Enter", "mouse 210 120",
          "mouse 210 120 right", "mouse 210 120"});
  Enrichit();
  const essais::TexteDessine* d = texte("Z");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->x, 201);
  EXPECT_EQ(compte("Donnez le texte à afficher:"), 1);
  EXPECT_EQ(pixels(12) + pixels(0), (bgi::MaxX() + 1) * (bgi::MaxY() + 1));
  reglages_rendus();
}

TEST_F(EnrichitEssai, ClickBeforeAnyMovementWritesNothing) {
  avec_souris();
  const std::vector<std::uint8_t> avant = ecran();
  script({"mouse 319 174 left", "mouse 319 174", "mouse 319 174 right", "mouse 319 174"});
  Enrichit();
  EXPECT_FALSE(contient("Donnez le texte à afficher:"));
  EXPECT_EQ(ecran(), avant);
}

TEST_F(EnrichitEssai, SpaceAndOtherKeysAreIgnored) {
  const std::vector<std::uint8_t> avant = ecran();
  script({"type  ", "key Tab", "key Home", "key Esc"});
  Enrichit();
  EXPECT_FALSE(contient("Donnez le texte à afficher:"));
  EXPECT_EQ(ecran(), avant);
}

TEST_F(EnrichitEssai, TextCursorIsTheHeightOfAnE) {
  Probleme& p = LeProbleme;
  p.FonteEnrichissement = 0;
  bgi::PoseStyleTexte(bgi::FonteDefaut, bgi::TexteHorizontal, 2);  // "E" 16 pixels high
  BarreTexte(100, 50);
  for (int y = 30; y <= 70; ++y) EXPECT_EQ(bgi::LisPixel(100, y), y >= 42 && y <= 58 ? 15 : 0) << y;
  EXPECT_EQ(bgi::LisPixel(101, 50), 0);
  BarreTexte(100, 50);
  EXPECT_EQ(bgi::LisPixel(100, 50), 0);
  // Off the screen nothing is drawn.
  BarreTexte(-1, 2);
  BarreTexte(bgi::MaxX() + 1, bgi::MaxY());
  for (const std::uint8_t c : ecran()) ASSERT_EQ(c, 0);
}

}  // namespace
}  // namespace vorn
