// Our SVG writer of the plotter's sheet against cairo's: the same bytes for
// the same strokes, on hand-made sheets and on random ones (every pen, dots,
// zero-length strokes, points off the sheet and far beyond it).
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "render/dessin.h"
#include "render/svg_traceur.h"

namespace vorn {
namespace {

// cairo numbers its surfaces from 1 in each process ("surface1" in the first
// drawing, then "surface6"...): the one normalisation, the number of the
// group's id put back to 1, as our writer and a first drawing write it.
std::string cairo_svg(const std::vector<TraitTraceur>& traits) {
  std::string octets, erreur;
  EXPECT_TRUE(DessineTraits(traits, octets, erreur)) << erreur;
  return std::regex_replace(octets, std::regex("<g id=\"surface[0-9]+\">"), "<g id=\"surface1\">");
}

// The first line where two texts differ, for the failure message.
std::string premiere_difference(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  const std::size_t debut = a.rfind('\n', i) == std::string::npos ? 0 : a.rfind('\n', i) + 1;
  return "ours:  " + a.substr(debut, 300) + "\ncairo: " + b.substr(debut, 300);
}

TEST(SvgWriter, SameBytesAsCairoForHandMadeSheets) {
  const std::vector<std::vector<TraitTraceur>> feuilles = {
      {},
      {{1, 603, 7721, 10603, 7721}},
      {{2, 700, 700, 700, 700}},
      {{1, 0, 0, 0, 0}, {8, 11880, 8400, 11880, 8400}, {4, -5, -5, 12000, 9000}},
      {{1, -100000, -100000, -90000, -90000}, {1, 100, 100, 200, 200}, {3, 1e9, -1e9, -1e9, 1e9}},
      {{5, 0.5, 0.25, 0.5, 0.25}, {6, 1.5, 2.5, 3.5, 4.5}, {7, 603, 521, 603, 521}},
  };
  for (std::size_t i = 0; i < feuilles.size(); ++i) {
    const std::string nous = SvgTraits(feuilles[i]);
    const std::string eux = cairo_svg(feuilles[i]);
    EXPECT_EQ(nous, eux) << "sheet " << i << "\n" << premiere_difference(nous, eux);
  }
}

TEST(SvgWriter, SameBytesAsCairoForRandomSheets) {
  std::mt19937 alea(20270102);
  std::uniform_int_distribution<int> plume(1, NombrePlumesTraceur);
  for (int essai = 0; essai < 300; ++essai) {
    std::vector<TraitTraceur> traits;
    const int n = static_cast<int>(alea() % 60);
    // Plotter units as the screen traces give them, fractions from relative
    // moves, and values far off the sheet.
    const double echelle = essai % 3 == 0 ? 1.0 : essai % 3 == 1 ? 0.37 : 9000.0;
    std::uniform_real_distribution<double> coordonnee(-2000, 14000);
    for (int k = 0; k < n; ++k) {
      TraitTraceur t;
      t.plume = plume(alea);
      t.x0 = std::round(coordonnee(alea)) * echelle;
      t.y0 = std::round(coordonnee(alea)) * echelle;
      const bool point = alea() % 4 == 0;
      t.x1 = point ? t.x0 : std::round(coordonnee(alea)) * echelle;
      t.y1 = point ? t.y0 : std::round(coordonnee(alea)) * echelle;
      traits.push_back(t);
    }
    const std::string nous = SvgTraits(traits);
    const std::string eux = cairo_svg(traits);
    ASSERT_EQ(nous, eux) << "random sheet " << essai << "\n" << premiere_difference(nous, eux);
  }
}

TEST(SvgWriter, NumbersAsCairoPrintsThem) {
  const struct {
    double valeur;
    const char* texte;
  } cas[] = {{0, "0"},         {-0.0, "0"},          {14.000000000000002, "14"}, {0.0708661417, "0.0708661"},
             {-0.0708661417, "-0.0708661"}, {595.2755905511812, "595.275591"}, {0.1, "0.1"},
             {62.745098039215684, "62.745098"}, {1e-9, "0.000000001"}, {-12.5, "-12.5"}};
  for (const auto& c : cas) EXPECT_EQ(NombreSvg(c.valeur), c.texte) << c.valeur;
}

}  // namespace
}  // namespace vorn
