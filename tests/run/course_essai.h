// Start of the units a headless run needs, for the run loop, frame and
// analysis tests: platform (headless, no mouse unless asked), error service
// with the capturing host, expression language, problem, integrators, run
// variables, graphics in EGA 640 x 350; plus a script helper, the texts drawn
// (through the graphics library's text hook) and the pixel of a world point.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "bgi/bgi.h"
#include "base/cp437.h"
#include "errors/erreurs.h"
#include "formula/formule.h"
#include "graphics/graphique.h"
#include "graphics/monde.h"
#include "platform/plateforme.h"
#include "platform/script.h"
#include "problem/depart.h"
#include "simulation/course.h"
#include "support/capture_erreurs.h"
#include "ui/fenetres.h"
#include "ui/souris.h"

namespace vorn::essais {

struct TexteDessine {
  int x = 0, y = 0;
  std::string texte;  // UTF-8
};

class AvecEcran : public ::testing::Test {
 protected:
  std::vector<TexteDessine> textes;

  void SetUp() override {
    InitPlateforme();
    InitSouris();
    demarre_probleme();
    test::InstalleCapture();
    InitCourse();
    InitCouleursFenetres();
    ForceGraphique(3, 1);
    bgi::PoseCrochetTexte([this](int x, int y, const std::string& t) {
      textes.push_back({x, y, VersUtf8(t)});
    });
  }
  void TearDown() override {
    bgi::PoseCrochetTexte({});
    InitErreurs();
    InitPlateforme();
  }

  // The script of the test, one script line per entry.
  static void script(std::initializer_list<std::string> lignes) { script(std::vector<std::string>(lignes)); }
  static void script(const std::vector<std::string>& lignes) {
    std::vector<EvenementScript> evenements;
    int numero = 0;
    for (const auto& l : lignes) {
      std::string erreur;
      ASSERT_TRUE(AnalyseLigneScript(l, ++numero, evenements, erreur)) << l << ": " << erreur;
    }
    PoseScript(evenements);
  }

  // Compiles the X quantity and the Y quantities of curves 1.. of LeProbleme.
  static void grandeurs(const Chaine& x, std::initializer_list<Chaine> y) {
    Probleme& p = LeProbleme;
    PoseArretSurErreur(false);
    p.TexteAbscisse = x;
    Definis_Fonction(VariablesFormules, x, p.FormuleAbscisse);
    ASSERT_EQ(LisErreur(), 0) << x;
    int i = 0;
    for (const Chaine& t : y) {
      ++i;
      p.TexteOrdonnee[i] = t;
      Definis_Fonction(VariablesFormules, t, p.FormuleOrdonnee[i]);
      ASSERT_EQ(LisErreur(), 0) << t;
    }
    p.NbCourbes = static_cast<Integer16>(i);
  }

  // How many drawn texts equal t.
  int compte(const std::string& t) const {
    int n = 0;
    for (const auto& d : textes) n += d.texte == t;
    return n;
  }
  bool contient(const std::string& t) const { return compte(t) > 0; }

  // A text drawn with its top-left corner at (x, y).
  bool dessine_en(int x, int y, const std::string& t) const {
    for (const auto& d : textes) {
      if (d.x == x && d.y == y && d.texte == t) return true;
    }
    return false;
  }

  // Whether a menu with its corner at (x, y) was drawn with this title and
  // these first items (UTF-8): texts in the 8x8 font two columns in from the
  // box, the title 2 pixels under the corner, item i 8i + 8 under it.
  bool menu_en(int x, int y, const std::string& titre, const std::vector<std::string>& articles) const {
    const int colonne = 8 * (x / 8 + 2);
    if (!dessine_en(colonne, y + 2, titre)) return false;
    for (std::size_t i = 1; i <= articles.size(); ++i) {
      if (!dessine_en(colonne, y + 8 * static_cast<int>(i) + 8, articles[i - 1])) return false;
    }
    return true;
  }

  // Whether a message box with its corner at (x, y) was drawn with this
  // title and these lines (UTF-8), each centred in the box.
  bool message_en(int x, int y, const std::string& titre, const std::vector<std::string>& lignes) const {
    const auto longueur = [](const std::string& t) {
      int n = 0;
      for (const char c : t) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      return n;
    };
    int large = longueur(titre);
    for (const auto& l : lignes) large = std::max(large, longueur(l));
    const int centre = (x + x + 8 * large + 19) / 2;
    if (!dessine_en(centre - 8 * longueur(titre) / 2, y + 2, titre)) return false;
    for (std::size_t i = 1; i <= lignes.size(); ++i) {
      const std::string& l = lignes[i - 1];
      if (!dessine_en(centre - 8 * longueur(l) / 2, y + 8 * static_cast<int>(i) + 8, l)) return false;
    }
    return true;
  }

  // The pixel of world point (x, y) in the problem's window, rounded as the
  // graphics layer places points.
  static int colonne(Extended x) {
    const Probleme& p = LeProbleme;
    return static_cast<int>(std::lround(static_cast<double>((x - p.Xmin) * bgi::MaxX() / (p.Xmax - p.Xmin))));
  }
  static int rangee(Extended y) {
    const Probleme& p = LeProbleme;
    return static_cast<int>(std::lround(static_cast<double>((p.Ymax - y) * bgi::MaxY() / (p.Ymax - p.Ymin))));
  }

  // The whole framebuffer, for before/after comparisons.
  static std::vector<std::uint8_t> ecran() {
    const auto vue = bgi::LisVueEcran();
    return {vue.pixels, vue.pixels + static_cast<std::size_t>(vue.largeur) * vue.hauteur};
  }
};

}  // namespace vorn::essais
