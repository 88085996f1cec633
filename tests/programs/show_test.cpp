// Whole-program tests of the slide-show viewer: pictures saved by the real
// vorn1, a list built by the real prepshow, and the real show played headless
// on a script, its snapshots compared pixel for pixel with the pictures.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "banc_programmes.h"

namespace vorn {
namespace {

using banc::Execution;
using banc::pixel;
namespace fs = std::filesystem;

const std::string vorn1 = VORN1_PATH;
const std::string show = SHOW_PATH;
const std::string prepshow = PREPSHOW_PATH;

// The colours of a picture file, decoded from its four strips: each a block
// of the graphics library (width - 1, height - 1, then for each row and each
// colour plane the row's bits, leftmost pixel in the high bit).
struct Image {
  int largeur = 0;
  int hauteur = 0;
  std::vector<int> couleurs;
  int operator()(int x, int y) const { return couleurs[static_cast<std::size_t>(y * largeur + x)]; }
};

Image decode_image(const std::string& octets, int plans) {
  Image i;
  const std::size_t s = octets.size() / 4;
  const auto mot = [&](std::size_t o) {
    return static_cast<int>(static_cast<std::uint8_t>(octets[o]) | (static_cast<std::uint8_t>(octets[o + 1]) << 8));
  };
  int gauche = 0;
  std::vector<std::pair<int, std::size_t>> bandes;
  for (int b = 0; b < 4; ++b) {
    bandes.emplace_back(gauche, static_cast<std::size_t>(b) * s);
    gauche += mot(static_cast<std::size_t>(b) * s) + 1;
  }
  i.largeur = gauche;
  i.hauteur = mot(2) + 1;
  i.couleurs.assign(static_cast<std::size_t>(i.largeur * i.hauteur), 0);
  for (const auto& [x0, debut] : bandes) {
    const int l = mot(debut) + 1;
    const std::size_t rang = static_cast<std::size_t>((l + 7) / 8);
    for (int y = 0; y < i.hauteur; ++y) {
      for (int p = 0; p < plans; ++p) {
        const std::size_t o = debut + 4 + (static_cast<std::size_t>(y) * static_cast<std::size_t>(plans) + static_cast<std::size_t>(p)) * rang;
        for (int x = 0; x < l; ++x) {
          if ((static_cast<std::uint8_t>(octets[o + static_cast<std::size_t>(x / 8)]) >> (7 - x % 8)) & 1) {
            i.couleurs[static_cast<std::size_t>(y * i.largeur + x0 + x)] |= 1 << p;
          }
        }
      }
    }
  }
  return i;
}

// vorn1 draws x' = y, y' = -x from x0 (a circle of radius x0), then saves the
// screen as NOM.pic from "Traiter image...".
std::string dessine_et_sauve(double x0, const std::string& nom) {
  using banc::valeur;
  return banc::titres + "type s\ntype m\ntype x\n" + valeur("y") + "type y\n" + valeur("-x") + "key Esc\n" +
         "type c\ntype c\ntype x\n" + valeur(std::to_string(x0)) + "key Esc\n" + "type p\ntype p\n" + valeur("0.01") +
         "type d\n" + valeur("6.3") + "key Esc\n" + "type l\ntype t\ntype s\ntype " + nom + "\nkey Enter\n" +
         "type r\n" + banc::quitte;
}

class Show : public banc::BancProgramme {
 protected:
  Show() : BancProgramme("vorn_show_") {}

  // prepshow with `reponses` on its standard input.
  int lance_prepshow(const std::string& reponses) {
    std::ofstream(repertoire_ / "reponses.txt") << reponses;
    const std::string commande = "cd " + banc::entre_apostrophes(repertoire_.string()) + " && timeout 60 " +
                                 banc::entre_apostrophes(prepshow) + " < reponses.txt > /dev/null 2>&1";
    const int statut = std::system(commande.c_str());
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
  }

  void deux_images() {
    ASSERT_EQ(lance(vorn1, {}, {}, dessine_et_sauve(8, "lune")).code, 0);
    ASSERT_EQ(lance(vorn1, {}, {}, dessine_et_sauve(4, "soleil")).code, 0);
    ASSERT_TRUE(fs::exists(repertoire_ / "lune.pic"));
    ASSERT_TRUE(fs::exists(repertoire_ / "soleil.pic"));
  }
};

void compare(const ImageLue& vue, const Image& attendue) {
  ASSERT_EQ(vue.largeur, attendue.largeur);
  ASSERT_EQ(vue.hauteur, attendue.hauteur);
  int differents = 0;
  for (int y = 0; y < vue.hauteur; ++y) {
    for (int x = 0; x < vue.largeur; ++x) {
      if (pixel(vue, x, y) != attendue(x, y) && ++differents <= 5) {
        ADD_FAILURE() << "(" << x << ", " << y << "): " << pixel(vue, x, y) << " instead of " << attendue(x, y);
      }
    }
  }
  EXPECT_EQ(differents, 0);
}

TEST_F(Show, PlaysTheListPrepshowBuiltFromPicturesVorn1Saved) {
  deux_images();
  // lune on a key press; soleil laid over it on a key press.
  ASSERT_EQ(lance_prepshow("2\ndemo\nlune\n1\nsoleil\n2\n1\n"), 0);
  const Execution e = lance(show, {}, {"demo"},
                            "snap avant.png\nkey Enter\nsnap un.png\nkey Enter\nsnap deux.png\nkey Enter\n");
  ASSERT_EQ(e.code, 0) << e.erreurs;
  EXPECT_EQ(e.erreurs, "");

  const Image lune = decode_image(banc::lis_fichier(repertoire_ / "lune.pic"), 4);
  const Image soleil = decode_image(banc::lis_fichier(repertoire_ / "soleil.pic"), 4);
  ASSERT_EQ(lune.largeur, 640);
  ASSERT_EQ(lune.hauteur, 350);
  Image les_deux = lune;
  for (std::size_t k = 0; k < les_deux.couleurs.size(); ++k) les_deux.couleurs[k] |= soleil.couleurs[k];
  // The two circles differ, so the superposition is neither picture.
  ASSERT_NE(les_deux.couleurs, lune.couleurs);
  ASSERT_NE(les_deux.couleurs, soleil.couleurs);

  const ImageLue avant = image("avant.png");
  for (int y = 0; y < avant.hauteur; y += 7) {
    for (int x = 0; x < avant.largeur; x += 7) ASSERT_EQ(pixel(avant, x, y), 0) << x << ", " << y;
  }
  compare(image("un.png"), lune);
  compare(image("deux.png"), les_deux);
}

TEST_F(Show, MissingPictureIsSkippedWithItsLineAndStatusOne) {
  deux_images();
  // lune, then a picture that is not there, then soleil replacing the screen.
  ASSERT_EQ(lance_prepshow("3\ndemo\nlune\n1\nabsente\n1\n1\nSOLEIL\n1\n1\n"), 0);
  const Execution e = lance(show, {}, {"demo"}, "key Enter\nkey Enter\nsnap fin.png\nkey Enter\n");
  EXPECT_EQ(e.code, 1);
  EXPECT_NE(e.erreurs.find("absente.pic"), std::string::npos) << e.erreurs;
  EXPECT_EQ(std::count(e.erreurs.begin(), e.erreurs.end(), '\n'), 1) << e.erreurs;
  // "SOLEIL.pic" found as "soleil.pic", as for names from old disks.
  compare(image("fin.png"), decode_image(banc::lis_fichier(repertoire_ / "soleil.pic"), 4));
}

TEST_F(Show, EscapeEndsTheShowAndBadListsAreRefused) {
  deux_images();
  ASSERT_EQ(lance_prepshow("2\ndemo\nlune\n1\nsoleil\n2\n1\n"), 0);
  const Execution echap = lance(show, {}, {"demo"}, "key Enter\nkey Esc\n");
  EXPECT_EQ(echap.code, 0) << echap.erreurs;

  // A list cut in the middle of its second record plays its first picture.
  const std::string liste = banc::lis_fichier(repertoire_ / "demo.shw");
  std::ofstream(repertoire_ / "coupee.shw", std::ios::binary) << liste.substr(0, 300);
  const Execution coupee = lance(show, {}, {"coupee"}, "key Enter\nsnap fin.png\nkey Enter\n");
  EXPECT_EQ(coupee.code, 1);
  EXPECT_NE(coupee.erreurs.find("40 octets"), std::string::npos) << coupee.erreurs;
  compare(image("fin.png"), decode_image(banc::lis_fichier(repertoire_ / "lune.pic"), 4));

  const Execution absente = lance(show, {}, {"nulle"}, "");
  EXPECT_EQ(absente.code, 1);
  EXPECT_NE(absente.erreurs.find("nulle.shw"), std::string::npos) << absente.erreurs;
  const Execution sans_nom = lance(show, {}, {}, "");
  EXPECT_EQ(sans_nom.code, 2);
  // An option of the solvers alone is refused, not ignored: the host's with
  // the programs it serves, those of the solvers' own (the batch run) as
  // unknown to the viewer.
  const Execution imprimante = lance(show, {"--lpt1=page.pdf"}, {"demo"}, "");
  EXPECT_EQ(imprimante.code, 2);
  EXPECT_NE(imprimante.erreurs.find("--lpt1 ne sert qu'à vorn1 et vorn2"), std::string::npos) << imprimante.erreurs;
  const Execution calcul = lance(show, {"--batch=probleme.pb1"}, {"demo"}, "");
  EXPECT_EQ(calcul.code, 2);
  EXPECT_NE(calcul.erreurs.find("option inconnue: --batch=probleme.pb1"), std::string::npos) << calcul.erreurs;
}

}  // namespace
}  // namespace vorn
