// Help: the entry reader, the shipped help file, and the boxes shown by F1.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "banc_ui.h"
#include "ui/aide.h"

namespace vorn {
namespace {

using banc::capture;
using banc::differences;
using banc::dessine_motif;
using banc::Script;

std::vector<Chaine> entree(const std::string& fichier, int cle, bool* trouvee = nullptr) {
  std::istringstream flux(fichier);
  std::vector<Chaine> lignes;
  const bool t = LisEntreeAide(flux, cle, lignes);
  if (trouvee) *trouvee = t;
  return lignes;
}

TEST(LisEntreeAide, EntriesAndTheirLimits) {
  using L = std::vector<Chaine>;
  const std::string f =
      "En-tete ignore\n"
      "011Premiere\n"
      "suite de 011\n"
      "012Douze\n"
      "\n"
      "deux\n"
      "trois\n"
      "043Quarante-trois\r\n"
      "seconde\r\n"
      "1 commence par un chiffre: fin de l'entree\n"
      "ligne hors entree\n"
      "011Doublon ignore\n"
      "099Derniere";
  EXPECT_EQ(entree(f, 11), (L{"Premiere", "suite de 011"}));
  EXPECT_EQ(entree(f, 12), (L{"Douze", "", "deux", "trois"}));
  EXPECT_EQ(entree(f, 43), (L{"Quarante-trois", "seconde"}));
  EXPECT_EQ(entree(f, 99), (L{"Derniere"}));
  bool trouvee = true;
  EXPECT_TRUE(entree(f, 13, &trouvee).empty());
  EXPECT_FALSE(trouvee);
  EXPECT_TRUE(entree("", 11, &trouvee).empty());
  EXPECT_FALSE(trouvee);
}

TEST(LisEntreeAide, LinesCutTo50AndEntriesTo18) {
  std::string f = "021" + std::string(60, 'a') + "\n";
  for (int i = 0; i < 30; ++i) f += "ligne " + std::string(70, 'b') + "\n";
  f += "022fin\n";
  const std::vector<Chaine> l = entree(f, 21);
  ASSERT_EQ(l.size(), 18u);
  for (const Chaine& s : l) EXPECT_EQ(s.size(), 50u);
}

// Every item of every menu that has a help number: number, item count.
struct MenuAide {
  int numero;
  int articles;
};
constexpr MenuAide menus_avec_aide[] = {
    {1, 5},   // Menu principal
    {2, 4},   // Services fichiers
    {3, 7},   // Simulation
    {4, 9},   // Representation
    {5, 4},   // Systeme differentiel (three items in vorn1)
    {6, 7},   // Votre choix: (the seventh item in extended mode only)
    {7, 5},   // Analyse
    {8, 8},   // Services images
    {9, 14},  // Perspective (and Traceur, three items)
    {10, 4},  // Imprimer: (and the initial-conditions Choisissez:, two items)
    {11, 2},  // the step Choisissez
    {12, 2},  // the parameters Choisissez:
    {13, 5},  // Limites de trace
    {14, 5},  // Plan de phase (extended mode)
};

TEST(FichierAide, ShippedFileHasAShortEntryForEveryMenuItem) {
  std::ifstream fichier(std::string(VORN_SOURCE_DIR) + "/data/vorn.hlp", std::ios::binary);
  ASSERT_TRUE(fichier.is_open());
  std::stringstream tout;
  tout << fichier.rdbuf();
  const std::string texte = tout.str();
  // Code page 437, not UTF-8: no UTF-8 lead byte of an accented letter.
  EXPECT_EQ(texte.find('\xC3'), std::string::npos);
  for (const MenuAide& m : menus_avec_aide) {
    for (int i = 1; i <= m.articles; ++i) {
      bool trouvee = false;
      const std::vector<Chaine> l = entree(texte, m.numero * 10 + i, &trouvee);
      EXPECT_TRUE(trouvee) << "cle " << m.numero * 10 + i;
      // The box must fit a 640 x 200 screen too: at most 8 lines.
      EXPECT_LE(l.size(), 8u) << "cle " << m.numero * 10 + i;
      for (const Chaine& s : l) EXPECT_LE(s.size(), 50u) << s;
    }
  }
  // Nothing is cut when shown: no line longer than 50 in any entry.
  std::istringstream lignes(texte);
  std::string ligne;
  bool dans_entree = false;
  while (std::getline(lignes, ligne)) {
    if (!ligne.empty() && ligne[0] >= '0' && ligne[0] <= '9') {
      dans_entree = true;
      ligne = ligne.substr(3);
    }
    if (dans_entree) {
      EXPECT_LE(ligne.size(), 50u) << ligne;
    }
  }
}

class Aide : public banc::BancUi {
 protected:
  void ecris_fichier(const std::string& nom, const std::string& contenu) {
    std::ofstream(nom, std::ios::binary) << contenu;
  }
  void ouvre_menu(int numero_aide) {
    InitMenu(15, 10, "Menu principal", {"Fichiers", "Simulation", "Lancer trace..."}, 2, "fsl", menu);
    AfficheMenu(menu);
    menu.NumeroAide = numero_aide;
  }
  Menu menu;
};

TEST_F(Aide, F1ShowsTheEntryOfTheCurrentItemFromTheCurrentDirectory) {
  ecris_fichier("vorn.hlp", "011Les fichiers\n012Aide de Simulation\n\nsuite\n013Autre\n");
  dessine_motif();
  const banc::Image avant = capture();
  ouvre_menu(1);
  Script().f1().instantane("aide.png").echap().echap().pose();
  EXPECT_EQ(ChoixMenu(menu), 0);
  // While the box was up: the help colours over the menu, whose highlight
  // (fill 1 inverted) is still there outside the box.
  const banc::Image vue = banc::lis_instantane("aide.png");
  EXPECT_EQ(banc::pixel(vue, 102, 150), 8);
  EXPECT_EQ(banc::pixel(vue, 100, 120), 3);
  EXPECT_EQ(banc::pixel(vue, menu.Boite.x1 + 2, BandeArticle(menu.Boite, 2).y1 + 4), 14);
  EXPECT_TRUE(texte_dessine(" * Aide * "));
  EXPECT_TRUE(texte_dessine("Aide de Simulation"));
  EXPECT_TRUE(texte_dessine("suite"));
  EXPECT_TRUE(texte_dessine("Esc ou clic pour continuer..."));
  EXPECT_FALSE(texte_dessine("Les fichiers"));
  RetireMenu(menu);
  EXPECT_EQ(differences(avant, capture()), 0);
}

TEST_F(Aide, BoxesHaveTheHelpColoursInModeOne) {
  ecris_fichier("vorn.hlp", "012Aide\n");
  // Looked at when the title is written, the box being drawn by then:
  // lines "Aide", "", "Esc ou clic pour continuer..." make it 100..351 x 100..140.
  int fond = -1;
  int cadre = -1;
  int relief = -1;
  bgi::PoseCrochetTexte([&](int, int, const std::string& t) {
    if (t != " * Aide * ") return;
    fond = bgi::LisPixel(102, 138);
    cadre = bgi::LisPixel(100, 120);
    relief = bgi::LisPixel(120, 97);
  });
  Script().echap().pose();
  AfficheAide(1, 2);
  EXPECT_EQ(fond, 8);
  EXPECT_EQ(cadre, 3);
  EXPECT_EQ(relief, 0);
}

TEST_F(Aide, MissingEntryMissingFileAndNoHelpShowHelas) {
  struct Cas {
    const char* fichier;  // name looked up
    bool ecrit;           // written in the current directory
    int numero;
    const char* ligne;
  };
  for (const Cas& c : {Cas{"essai.hlp", true, 1, "Aide non disponible "},    // key 12 absent
                       Cas{"absent.hlp", false, 1, "Fichier d'aide non trouv\x82"},
                       Cas{"absent.hlp", false, 0, "Aide non disponible "}}) {  // file not even looked for
    textes.clear();
    FichierAide = c.fichier;
    if (c.ecrit) ecris_fichier(c.fichier, "011Un\n013Trois\n");
    dessine_motif();
    const banc::Image avant = capture();
    ouvre_menu(c.numero);
    Script().f1().echap().entree().pose();
    EXPECT_EQ(ChoixMenu(menu), 2);
    RetireMenu(menu);
    EXPECT_TRUE(texte_dessine("Helas...")) << c.fichier;
    EXPECT_TRUE(texte_dessine(c.ligne)) << c.fichier;
    EXPECT_TRUE(texte_dessine("Esc ou clic pour continuer..."));
    EXPECT_FALSE(texte_dessine(" * Aide * "));
    EXPECT_EQ(differences(avant, capture()), 0);
  }
}

TEST_F(Aide, ShippedFileIsFoundFromTheSourceTree) {
  // No vorn.hlp in the current directory: the data folder of the tree has it.
  Script().echap().pose();
  AfficheAide(1, 4);
  EXPECT_TRUE(texte_dessine(" * Aide * "));
  EXPECT_TRUE(texte_dessine("Lancer trace..."));
}

}  // namespace
}  // namespace vorn
