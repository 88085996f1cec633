// Test bench of the toolkit: a clean headless platform in graphics mode 1
// (640 x 350, 16 colours), scripted input, a patterned screen to compare
// against, the texts drawn, and a private current directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bgi/bgi.h"
#include "errors/erreurs.h"
#include "graphics/graphique.h"
#include "platform/instantane.h"
#include "platform/options.h"
#include "platform/plateforme.h"
#include "platform/script.h"
#include "ui/aide.h"
#include "ui/ecran.h"
#include "ui/fenetres.h"
#include "ui/souris.h"

namespace vorn::banc {

inline EvenementScript touche(int code) {
  EvenementScript e;
  e.sorte = EvenementScript::Sorte::Touche;
  e.code = code;
  return e;
}

inline EvenementScript souris(int x, int y, int boutons = 0) {
  EvenementScript e;
  e.sorte = EvenementScript::Sorte::Souris;
  e.x = x;
  e.y = y;
  e.boutons = boutons;
  return e;
}

// A script built piece by piece: characters, extended keys, mouse lines.
class Script {
 public:
  Script& texte(const std::string& cp437) {
    for (char c : cp437) evenements_.push_back(touche(static_cast<unsigned char>(c)));
    return *this;
  }
  Script& car(int code) {
    evenements_.push_back(touche(code));
    return *this;
  }
  Script& entree() { return car(13); }
  Script& echap() { return car(27); }
  // An extended key: 0 and its scan code, handed over together.
  Script& etendue(int code) {
    EvenementScript e = touche(code);
    e.etendue = true;
    evenements_.push_back(e);
    return *this;
  }
  Script& haut() { return etendue(72); }
  Script& bas() { return etendue(80); }
  Script& gauche() { return etendue(75); }
  Script& droite() { return etendue(77); }
  Script& f1() { return etendue(59); }
  Script& souris(int x, int y, int boutons = 0) {
    evenements_.push_back(banc::souris(x, y, boutons));
    return *this;
  }
  // The screen as a PNG, written when the program next waits for input.
  Script& instantane(const std::string& fichier) {
    EvenementScript e;
    e.sorte = EvenementScript::Sorte::Instantane;
    e.fichier = fichier;
    evenements_.push_back(e);
    return *this;
  }
  void pose() { PoseScript(evenements_); }

 private:
  std::vector<EvenementScript> evenements_;
};

using Image = std::vector<std::uint8_t>;

// The colour numbers of a snapshot written by a script.
inline Image lis_instantane(const std::string& fichier) {
  ImageLue image;
  std::string erreur;
  EXPECT_TRUE(LisInstantane(fichier, image, erreur)) << erreur;
  return image.couleurs;
}

inline int pixel(const Image& image, int x, int y) {
  return image.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(bgi::MaxX() + 1) + static_cast<std::size_t>(x));
}

inline Image capture() {
  const bgi::VueEcran v = bgi::LisVueEcran();
  return Image(v.pixels, v.pixels + static_cast<std::size_t>(v.largeur) * static_cast<std::size_t>(v.hauteur));
}

// Number of pixels that differ between two captures.
inline int differences(const Image& a, const Image& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// A drawing in all sixteen colours, different at every neighbouring pixel.
inline void dessine_motif() {
  for (int y = 0; y <= bgi::MaxY(); ++y) {
    for (int x = 0; x <= bgi::MaxX(); ++x) bgi::PosePixel(x, y, (x * 7 + y * 3 + x / 5) % 16);
  }
}

class BancUi : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPlateforme();
    InitErreurs();
    InitSouris();
    InitCouleursFenetres();

    InitAide();
    InitSauvegardeEcran();
    bgi::InitBgi();
    InitCoucheGraphique();
    ForceGraphique(bgi::PiloteEGA, 1);
    ASSERT_EQ(bgi::ModeGraphiqueCourant(), 1);
    ASSERT_TRUE(EnModeGraphique());
    bgi::PoseCrochetTexte([this](int x, int y, const std::string& t) { textes.push_back({x, y, t}); });
    ancien_repertoire_ = std::filesystem::current_path();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The build's folder in the name keeps apart builds tested at once; not the
    // process id, which a death test's re-run child does not share.
    repertoire_ = std::filesystem::temp_directory_path() /
                  (std::string("vorn_ui_") + info->test_suite_name() + "_" + info->name() + "_" +
                   std::to_string(VORN_ORDRE) + "_" + std::to_string(std::hash<std::string>{}(VORN_BINARY_DIR)));
    std::filesystem::remove_all(repertoire_);
    std::filesystem::create_directories(repertoire_);
    std::filesystem::current_path(repertoire_);
  }
  void TearDown() override {
    bgi::PoseCrochetTexte({});
    std::filesystem::current_path(ancien_repertoire_);
    std::filesystem::remove_all(repertoire_);
    ModeTexte();
    InitPlateforme();
  }

  void avec_souris() { AvecSouris = SourisPresente(); }

  bool texte_dessine(const std::string& t) const {
    for (const TexteDessine& d : textes) {
      if (d.texte == t) return true;
    }
    return false;
  }

  struct TexteDessine {
    int x = 0;
    int y = 0;
    std::string texte;
  };
  std::vector<TexteDessine> textes;

 private:
  std::filesystem::path ancien_repertoire_;
  std::filesystem::path repertoire_;
};

}  // namespace vorn::banc
