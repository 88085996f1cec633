// The reset of the problem: initial values of both programs, directories, and
// the curve colours from "config.sav" or the defaults.
#include "problem/probleme.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>

#include "problem/depart.h"
#include "simulation/integrateurs.h"

namespace vorn {
namespace {

// Runs the test inside a fresh directory, and comes back.
class DansDossier {
 public:
  // Members are initialised in declaration order: the directory exists, and the old path is noted,
  // before the move.
  DansDossier() : ancien_(std::filesystem::current_path()) { std::filesystem::current_path(dossier_.chemin); }
  // The body runs before the members are destroyed, so the process has left the directory by the
  // time dossier_ goes. It returns to the noted path even if the test has moved elsewhere in
  // between.
  ~DansDossier() { std::filesystem::current_path(ancien_); }
  DansDossier(const DansDossier&) = delete;
  DansDossier& operator=(const DansDossier&) = delete;
  // Writes 16-bit words, low byte first, so -1 gives FF FF. The name is relative, hence the file
  // lands in the directory entered by the constructor, and each call replaces the previous file.
  void ecris_config(std::initializer_list<int> mots) {
    std::ofstream f("config.sav", std::ios::binary);
    for (const int m : mots) {
      f.put(static_cast<char>(m & 0xFF));
      f.put(static_cast<char>((m >> 8) & 0xFF));
    }
  }

 private:
  essais::DossierEssai dossier_;
  std::filesystem::path ancien_;
};

// Shifts each colour by one, so a result shows whether it went through CouleurLogique: 9 becomes
// 10.
int decale_couleur(int logique) { return (logique + 1) % 16; }
int mode_hercules() { return 0; }

class InitialisationProbleme : public essais::AvecProbleme {
 protected:
  void TearDown() override {
    // These hooks are global and would carry over into the next test: they are put back to the
    // identity and mode 2 before the base class finishes.
    CouleurLogique = [](int c) { return c; };
    NumeroModeGraphique = [] { return 2; };
    essais::AvecProbleme::TearDown();
  }
};

TEST_F(InitialisationProbleme, ValuesAtStartUp) {
  const Probleme& p = LeProbleme;
  EXPECT_EQ(p.NbCourbes, 1);
  EXPECT_EQ(p.TexteAbscisse, "x");
  EXPECT_EQ(p.TexteOrdonnee[1], "y");
  EXPECT_EQ(p.TexteOrdonnee[5], "0");
  EXPECT_NE(p.FormuleAbscisse.Racine, nullptr);
  EXPECT_NE(p.FormuleOrdonnee[1].Racine, nullptr);
  for (int i = 1; i <= NbEquations; ++i) {
    EXPECT_EQ(p.TexteEquation[i], "0");
    EXPECT_NE(p.FormuleEquation[i].Racine, nullptr);
  }
  EXPECT_EQ(p.Xmin, -10);
  EXPECT_EQ(p.Xmax, 10);
  EXPECT_EQ(p.Ymin, -10);
  EXPECT_EQ(p.Ymax, 10);
  // The L suffix matters: 0.1 as a double is a different number once widened to extended
  // precision.
  EXPECT_EQ(p.Pas, 0.1L);
  EXPECT_EQ(p.ReseauPas[1], 0.1L);
  EXPECT_EQ(p.ReseauPas[2], 0);
  EXPECT_EQ(p.NbPas, 1);
  EXPECT_EQ(p.Methode, MethodePredicteurCorrecteur);
  EXPECT_EQ(p.NomMethode, "Predicteur-Correcteur");
  EXPECT_EQ(p.NbIterations, 2);
  EXPECT_EQ(p.TempsFinal, 1e99L);
  EXPECT_EQ(p.NomStyle[3], "Trait continu");
  EXPECT_EQ(p.NomModeTrace, "Effacer ecran");
  EXPECT_EQ(p.NomVue, "plane");
  EXPECT_EQ(p.ChiffresAffichage, 12);
  EXPECT_EQ(p.GraduationX, Ordre == 2 ? 0.0L : 0.1L);
  EXPECT_EQ(p.GraduationY, Ordre == 2 ? 0.0L : 0.1L);
  EXPECT_EQ(LesIntegrateurs.GillA[4], 1.0L / 6);
  EXPECT_EQ(LesIntegrateurs.GillB[1], 2);
  // Doubles next to 2 are more than 1e-16 away, so after the cast this tolerance accepts 2.0 only;
  // the cast itself absorbs the last bits of the extended sum.
  EXPECT_NEAR(static_cast<double>(LesIntegrateurs.GillA[2] + LesIntegrateurs.GillC[3]), 2.0, 1e-18);
}

TEST_F(InitialisationProbleme, ResetKeepsViewAndSources) {
  Probleme& p = LeProbleme;
  // Gives each field a value the reset would not: the view angles, box and mass count must survive
  // InitProbleme, while iterations, networks and automatic scales go back to their start.
  p.Precession = 1.5L;
  p.BorneSupY = 99;
  p.NbMasses = Ordre == 2 ? 3 : 0;
  p.NbIterations = 9;
  p.ReseauParametres[1][4] = 7;
  p.EchellesAuto = true;
  InitProbleme();
  EXPECT_EQ(p.Precession, 1.5L);
  EXPECT_EQ(p.BorneSupY, 99);
  EXPECT_EQ(p.NbMasses, Ordre == 2 ? 3 : 0);
  EXPECT_EQ(p.NbIterations, 2);
  EXPECT_EQ(p.ReseauParametres[1][4], 0);
  EXPECT_FALSE(p.EchellesAuto);
}

TEST_F(InitialisationProbleme, CurrentDirectoryEndsWithSeparator) {
  DansDossier ici;
  InitProbleme();
  // Asks the system for the path instead of using the one passed in, since links in it may have
  // been resolved.
  const std::string attendu = std::filesystem::current_path().string() + "/";
  EXPECT_EQ(LeProbleme.RepertoireProblemes, attendu);
  EXPECT_EQ(LeProbleme.RepertoireAscii, attendu);
  std::filesystem::current_path("/");
  InitProbleme();
  EXPECT_EQ(LeProbleme.RepertoireProblemes, "/");  // a root gets no second separator
}

TEST_F(InitialisationProbleme, CurveColours) {
  DansDossier ici;
  const auto couleurs = [] {
    const auto& c = LeProbleme.CouleurCourbe;
    return std::array<Integer16, 5>{c[1], c[2], c[3], c[4], c[5]};
  };
  InitProbleme();
  // The fresh directory has no "config.sav", so these are the defaults; slot 0 of the array is not
  // used.
  EXPECT_EQ(couleurs(), (std::array<Integer16, 5>{3, 9, 10, 7, 6}));
  CouleurLogique = decale_couleur;
  InitProbleme();
  // The first curve keeps 3, so it does not pass through CouleurLogique; the four others move up
  // by one.
  EXPECT_EQ(couleurs(), (std::array<Integer16, 5>{3, 10, 11, 8, 7}));
  // Nine words: four for the boxes, then five for the curves. Colours from the file are taken as
  // they are, 4 and not 5, even with the shift in force.
  ici.ecris_config({1, 14, 14, 8, 4, 4, 4, 4, 4});
  InitProbleme();
  EXPECT_EQ(couleurs(), (std::array<Integer16, 5>{4, 4, 4, 4, 4}));
  ici.ecris_config({1, 14, 14, 8, 4, 4, 4});  // short: the defaults
  InitProbleme();
  EXPECT_EQ(couleurs(), (std::array<Integer16, 5>{3, 10, 11, 8, 7}));
  ici.ecris_config({1, 14, 14, 8, 4, 4, 4, 4, 4});
  NumeroModeGraphique = mode_hercules;
  InitProbleme();
  if constexpr (Ordre == 1) {
    // A complete file is present and would give 4; with mode 0 the Ordre 1 program sets every
    // curve to 8 instead, whereas the other still reads the file.
    EXPECT_EQ(couleurs(), (std::array<Integer16, 5>{8, 8, 8, 8, 8}));  // file not read
  } else {
    EXPECT_EQ(couleurs(), (std::array<Integer16, 5>{4, 4, 4, 4, 4}));
  }
}

// A word of "config.sav" outside 0..15 alone takes its default; a box word
// out of range does not touch the curves.
TEST_F(InitialisationProbleme, OutOfRangeColourReplacedByItsDefault) {
  DansDossier ici;
  CouleurLogique = decale_couleur;  // defaults 3, 10, 11, 8, 7
  struct Cas {
    // The list only refers to its numbers. They last as long as the array cas because the rows are
    // initialised in place; a row built in a function and returned would refer to numbers already
    // gone.
    std::initializer_list<int> mots;
    std::array<Integer16, 5> attendu;
  };
  // In the third row 256 has a low byte of 0, which would pass if only that byte were looked at;
  // the whole word is out of range, so curve 3 gets its default 11. The bounds 0 and 15 are
  // accepted.
  const Cas cas[] = {
      {{1, 14, 14, 8, 4, 4, 4, 4, 16}, {4, 4, 4, 4, 7}},
      {{1, 14, 14, 8, -1, 4, 4, 4, 4}, {3, 4, 4, 4, 4}},
      {{1, 14, 14, 8, 0, 15, 256, 4, 4}, {0, 15, 11, 4, 4}},
      {{99, -5, 14, 8, 4, 4, 4, 4, 4}, {4, 4, 4, 4, 4}},
      {{1, 14, 14, 8, 20, 20, 20, 20, 20}, {3, 10, 11, 8, 7}},
  };
  for (const Cas& c : cas) {
    ici.ecris_config(c.mots);
    InitProbleme();
    const auto& couleur = LeProbleme.CouleurCourbe;
    EXPECT_EQ((std::array<Integer16, 5>{couleur[1], couleur[2], couleur[3], couleur[4], couleur[5]}), c.attendu)
        << *(c.mots.begin() + 4) << " " << *(c.mots.begin() + 8);
  }
}

}  // namespace
}  // namespace vorn
