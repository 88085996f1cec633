// Start-up pieces in-process: the command-line rule, the key-or-click wait and
// the farewell screen.
#include "shell/demarrage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "graphics/banc_graphique.h"
#include "platform/script.h"
#include "shell/ligne_commande.h"
#include "ui/fenetres.h"
#include "ui/souris.h"

namespace vorn {
namespace {

// The mouse, the window colours and the command-line choices are globals, so each test starts from
// their initial values. Tear-down puts the mouse and colours back before the graphics base is
// taken down, the reverse of the set-up order.
class Demarrage : public test::BancGraphique {
 protected:
  void SetUp() override {
    BancGraphique::SetUp();
    InitSouris();
    InitCouleursFenetres();
    InitLigneCommande();
  }
  void TearDown() override {
    InitSouris();
    InitCouleursFenetres();
    BancGraphique::TearDown();
  }

  // The script of the test, one line per entry.
  static void script(const std::vector<std::string>& lignes) {
    // Events gather here and are installed in one go after the last line. A bad line makes the
    // assertion leave this helper only, with no script set, and the test itself goes on.
    std::vector<EvenementScript> evenements;
    std::string erreur;
    for (std::size_t i = 0; i < lignes.size(); ++i) {
      ASSERT_TRUE(AnalyseLigneScript(lignes[i], static_cast<int>(i + 1), evenements, erreur)) << erreur;
    }
    PoseScript(std::move(evenements));
  }

  static void ecris_record(const std::string& nom, const std::string& octets) {
    // Written in binary so that the octets reach the disk unchanged, under a bare name that
    // resolves in the current directory.
    std::ofstream(nom, std::ios::binary) << octets;
  }
};

// What one argument list must give. The driver and mode are compared only when "force" is true; in
// the other rows their zeros are fillers.
struct CasArguments {
  std::vector<std::string> arguments;
  bool force;
  int pilote;
  int mode;
  int fond;  // CouleurFond afterwards
};

// "couleurs.sav" holds 0, 15, 15, 7; "ega.sav" does not exist.
TEST_F(Demarrage, CommandLineRule) {
  // The explicit length 8 is needed because the literal holds zero octets and would otherwise stop
  // at the first one. Each colour takes two octets, low one first: 0F 00 is 15. Ten more octets
  // bring the record to 18.
  ecris_record("couleurs.sav", std::string("\0\0\x0F\0\x0F\0\x07\0", 8) + std::string(10, '\0'));
  // Names match exactly, in case and in spaces. With no "ega.sav", "ega" alone is a display name,
  // but a display name in second place wins over it: "ega cga" gives driver 1, mode 4. A third
  // argument changes nothing. The last row expects background 1 after rows that loaded 0, so each
  // call must start again from the default colours.
  const CasArguments cas[] = {
      {{}, false, 0, 0, 1},
      {{"ega"}, true, 3, 1, 1},
      {{"cga"}, true, 1, 4, 1},
      {{"vga"}, true, 9, 2, 1},
      {{"hercules"}, true, 7, 0, 1},
      {{"Vga"}, false, 0, 0, 1},
      {{"vga "}, false, 0, 0, 1},
      {{"ega", "cga"}, true, 1, 4, 1},
      {{"ega", "autre"}, true, 3, 1, 1},
      {{"ega", "cga", "vga"}, true, 1, 4, 1},
      {{"couleurs"}, false, 0, 0, 0},
      {{"couleurs", "hercules"}, true, 7, 0, 0},
      {{"", "vga"}, true, 9, 2, 1},
  };
  for (const CasArguments& c : cas) {
    std::string nom;
    // The brackets make an empty argument or a trailing blank visible in a failure message, as in
    // "[vga ]".
    for (const std::string& a : c.arguments) nom += "[" + a + "]";
    LisLigneCommande(c.arguments);
    EXPECT_EQ(ForcerPilote, c.force) << nom;
    if (c.force) {
      EXPECT_EQ(PiloteForce, c.pilote) << nom;
      EXPECT_EQ(ModeForce, c.mode) << nom;
    }
    EXPECT_EQ(CouleurFond, c.fond) << nom;
  }
  // The table looks at the background only; this second reading checks the other three colours of
  // the record.
  LisLigneCommande({"couleurs"});
  EXPECT_EQ(CouleurTexte, 15);
  EXPECT_EQ(CouleurCadre, 15);
  EXPECT_EQ(CouleurOmbre, 7);
}

TEST_F(Demarrage, ABadColourAloneTakesItsDefaultAndIsReportedInOneLine) {
  // The first colour is 10 hexadecimal, 16, just past the top of the range; the other three are
  // valid and must survive.
  ecris_record("mauvais.sav", std::string("\x10\0\x0F\0\x0F\0\x07\0", 8) + std::string(10, '\0'));
  ::testing::internal::CaptureStdout();
  LisLigneCommande({"mauvais", "vga"});
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Fichier de couleurs mauvais.sav: couleur hors de 0 à 15 remplacée par sa valeur par défaut.\n");
  EXPECT_EQ(CouleurFond, 1);  // 16: its default
  EXPECT_EQ(CouleurTexte, 15);
  EXPECT_EQ(CouleurCadre, 15);
  EXPECT_EQ(CouleurOmbre, 7);
  EXPECT_TRUE(ForcerPilote);
  EXPECT_EQ(PiloteForce, 9);
}

TEST_F(Demarrage, AShortColourFileIsNotTakenAsADisplayName) {
  // Three octets are too few for a record of 18, but the file exists, and that alone keeps "ega"
  // from being read as a display. The background expected is 1, not the 0 these octets would give.
  ecris_record("ega.sav", std::string(3, '\0'));
  ::testing::internal::CaptureStdout();
  LisLigneCommande({"ega"});
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Fichier de couleurs ega.sav trop court (moins de 18 octets): couleurs par défaut.\n");
  EXPECT_FALSE(ForcerPilote);
  EXPECT_EQ(CouleurFond, 1);
}

TEST_F(Demarrage, AKeyEndsTheWaitAndIsDropped) {
  AvecSouris = SourisPresente();
  // Up sends two codes. Were the second left behind, it would end the next wait at once and "x"
  // would remain for the final checks to find.
  script({"key Up", "type x"});
  AttendsToucheOuClic();
  EXPECT_FALSE(ToucheEnAttente());  // both codes of Up are gone
  EXPECT_EQ(SourisCompteur(), -1);  // shown during the wait, hidden again
  AttendsToucheOuClic();
  EXPECT_FALSE(ToucheEnAttente());
  EXPECT_FALSE(ScriptEnCours());
}

TEST_F(Demarrage, OnlyTheLeftButtonAloneEndsTheWait) {
  AvecSouris = SourisPresente();
  // The four states before the plain left button must all be passed over. Had the wait needed the
  // "z", the script would be used up when it returned.
  script({"mouse 5 5 both", "mouse 5 5 right", "mouse 5 5 left+middle", "mouse 5 5 middle", "mouse 5 5 left",
          "type z"});
  AttendsToucheOuClic();
  ASSERT_TRUE(ScriptEnCours());  // the key is still to come
  AttendsEntree();
  EXPECT_TRUE(ToucheEnAttente());  // a click leaves the keyboard alone
}

TEST_F(Demarrage, WithoutAMouseOnlyAKeyEndsTheWait) {
  // The mouse flag is not set here, unlike in the tests above, so the click is consumed without
  // effect. If it ended the wait, "z" would still be in the script.
  script({"mouse 5 5 left", "type z"});
  AttendsToucheOuClic();
  EXPECT_FALSE(ScriptEnCours());
  EXPECT_FALSE(ToucheEnAttente());
}

// The last three fields are the colours expected on the screen, not those requested, which are the
// same for every display.
struct CasAuRevoir {
  int pilote;
  int mode;
  int fond;
  int texte;
  int cadre;
};

class AuRevoir : public Demarrage, public ::testing::WithParamInterface<CasAuRevoir> {};

TEST_P(AuRevoir, FilledFramedAndGreeting) {
  const CasAuRevoir c = GetParam();
  // Requested colours 2, 11 and 12 come back unchanged in the first two displays of the list; in
  // the others the background is 0 and text and frame share one colour.
  CouleurFond = 2;
  CouleurTexte = 11;
  CouleurCadre = 12;
  demarre(c.pilote, c.mode);
  EcranAuRevoir();
  const int mx = bgi::MaxX();
  const int my = bgi::MaxY();
  // The frame is three nested lines, 0, 5 and 10 pixels from the edge, sampled at the top left
  // corner, the right side and the bottom. The points at 3, 7 and 12 fall between and inside them.
  for (const int r : {0, 5, 10}) {
    EXPECT_EQ(bgi::LisPixel(r, r), c.cadre) << r;
    EXPECT_EQ(bgi::LisPixel(mx - r, my / 2), c.cadre) << r;
    EXPECT_EQ(bgi::LisPixel(mx / 3, my - r), c.cadre) << r;
  }
  for (const int f : {3, 7, 12}) EXPECT_EQ(bgi::LisPixel(f, f), c.fond) << f;
  int texte = 0;
  for (int y = my / 2 - 20; y <= my / 2 + 20; ++y) {
    // The 20-pixel margins keep the frame out of the count, since on some displays it has the
    // colour of the text.
    for (int x = 20; x < mx - 20; ++x) texte += bgi::LisPixel(x, y) == c.texte;
  }
  EXPECT_GT(texte, 100);
}

INSTANTIATE_TEST_SUITE_P(Modes, AuRevoir,
                         ::testing::Values(CasAuRevoir{3, 1, 2, 11, 12}, CasAuRevoir{9, 2, 2, 11, 12},
                                           CasAuRevoir{3, 0, 0, 15, 15}, CasAuRevoir{1, 4, 0, 1, 1},
                                           CasAuRevoir{7, 0, 0, 1, 1}));

}  // namespace
}  // namespace vorn
