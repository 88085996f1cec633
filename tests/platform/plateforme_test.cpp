// The seam services: clock, mouse driver, keyboard from host events, program
// end, start-up from the command line, console, device sinks, memory and disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bgi/bgi.h"
#include "platform/options.h"
#include "platform/plateforme.h"
#include "platform/script.h"

namespace vorn {
namespace {

std::string lis_fichier(const std::filesystem::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::filesystem::path dossier_essai(const char* nom) {
  const std::filesystem::path d = std::filesystem::path(VORN_BINARY_DIR) / "tests-plateforme" / nom;
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

class Seam : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    InitPlateforme();
  }
  void TearDown() override { InitPlateforme(); }
};

// A window stand-in: host events queued by the test, a clock it sets.
class FenetreEssai final : public Plateforme {
 public:
  std::deque<std::vector<EvenementHote>> a_livrer;
  std::int64_t horloge_ms = 0;
  int presentations = 0;
  int pompages = 0;
  bool derniere_avec_curseur = false;

  bool EcranDisponible() override { return true; }
  bool OuvreEcran(int, int) override { return true; }
  void FermeEcran() override {}
  void Presente(const VueEcran&, const CurseurSouris& c) override {
    ++presentations;
    derniere_avec_curseur = c.visible;
  }
  void Pompe(std::vector<EvenementHote>& recus) override {
    ++pompages;
    if (a_livrer.empty()) return;
    recus.insert(recus.end(), a_livrer.front().begin(), a_livrer.front().end());
    a_livrer.pop_front();
  }
  void AttendsHote(int delai_max_ms) override { horloge_ms += delai_max_ms; }
  void Dors(int delai_ms) override { horloge_ms += delai_ms; }
  std::int64_t Millisecondes() override { return horloge_ms; }
  bool EntreeReelle() override { return true; }
  void Arrete() override {}
};

EvenementHote touche(int code) {
  EvenementHote e;
  e.code = code;
  return e;
}

// A computation loop's view: true when one of `n` key tests sees a key.
bool touche_en_n_tests(int n) {
  for (int i = 0; i < n; ++i) {
    if (ToucheEnAttente()) return true;
  }
  return false;
}

FenetreEssai& installe_fenetre() {
  auto f = std::make_unique<FenetreEssai>();
  FenetreEssai& ref = *f;
  InstallePlateforme(std::move(f));
  return ref;
}

TEST_F(Seam, HeadlessClockJumpsOnDelaysAndWaitsOnly) {
  PoseScript(std::vector<EvenementScript>(3));  // three key events: waits do not end the run
  EXPECT_EQ(Millisecondes(), 0);
  for (int i = 0; i < 1000; ++i) ToucheEnAttente();
  EXPECT_EQ(Millisecondes(), 0);
  Delai(1500);
  EXPECT_EQ(Millisecondes(), 1500);
  Delai(-5);
  EXPECT_EQ(Millisecondes(), 1500);
  const std::int64_t avant = Millisecondes();
  AttendsEntree();
  EXPECT_GT(Millisecondes(), avant);
  EXPECT_LE(Millisecondes(), avant + 20);
}

TEST_F(Seam, MouseCounterFollowsTheDriverRule) {
  struct Cas {
    const char* suite;  // M show, C hide
    int compteur;
  };
  const Cas cas[] = {
      {"", -1}, {"M", 0}, {"MM", 0}, {"MMM", 0}, {"MC", -1}, {"MCC", -2},
      {"MCCM", -1}, {"MCCMM", 0}, {"MCCCMMMM", 0}, {"CCC", -4}, {"CCCMMM", -1},
  };
  for (const Cas& c : cas) {
    ASSERT_TRUE(SourisInitialise());
    for (const char* p = c.suite; *p != '\0'; ++p) {
      if (*p == 'M') SourisAffiche();
      if (*p == 'C') SourisMasque();
    }
    EXPECT_EQ(SourisCompteur(), c.compteur) << c.suite;
  }
}

TEST_F(Seam, MouseResetCentresAndPositionIsClampedToTheMode) {
  ASSERT_TRUE(OuvreEcranGraphique(720, 348));
  SourisPositionne(5, 6);
  SourisAffiche();
  ASSERT_TRUE(SourisInitialise());
  int x = 0, y = 0, b = -1;
  SourisLit(x, y, b);
  EXPECT_EQ((std::array{x, y, b}), (std::array{360, 174, 0}));
  EXPECT_EQ(SourisCompteur(), -1);
  const std::array<std::array<int, 4>, 4> cas = {{
      {-10, -10, 0, 0}, {719, 347, 719, 347}, {800, 400, 719, 347}, {12, 300, 12, 300},
  }};
  for (const auto& c : cas) {
    SourisPositionne(c[0], c[1]);
    SourisLit(x, y, b);
    EXPECT_EQ(x, c[2]);
    EXPECT_EQ(y, c[3]);
  }
}

TEST_F(Seam, NoMouseOptionMeansNoDriver) {
  OptionsHote.sans_souris = true;
  EXPECT_FALSE(SourisInitialise());
}

TEST_F(Seam, HostKeysFillTheBufferWithExtendedPairsKeptWhole) {
  FenetreEssai& f = installe_fenetre();
  std::vector<EvenementHote> beaucoup;
  for (int i = 0; i < 31; ++i) beaucoup.push_back(touche('a'));
  beaucoup.push_back(touche(0));  // an extended key that no longer fits
  beaucoup.push_back(touche(72));
  beaucoup.push_back(touche('z'));  // fits the last place
  f.a_livrer.push_back(beaucoup);
  ASSERT_TRUE(touche_en_n_tests(8));
  std::string lu;
  while (ToucheEnAttente()) lu += static_cast<char>(LisTouche());
  EXPECT_EQ(lu, std::string(31, 'a') + "z");

  f.a_livrer.push_back({touche(0), touche(80), touche(13)});
  f.horloge_ms += 100;
  ASSERT_TRUE(touche_en_n_tests(8));
  EXPECT_EQ(LisTouche(), 0);
  EXPECT_EQ(LisTouche(), 80);
  EXPECT_EQ(LisTouche(), 13);
}

TEST_F(Seam, KeyTestsPumpTheHostOnlyEveryFewMilliseconds) {
  FenetreEssai& f = installe_fenetre();
  ASSERT_TRUE(OuvreEcranGraphique(640, 480));
  touche_en_n_tests(8);
  const int apres_premier = f.pompages;
  EXPECT_EQ(apres_premier, 1);
  touche_en_n_tests(10000);
  EXPECT_EQ(f.pompages, apres_premier);  // the clock did not move
  f.horloge_ms += 1000;
  touche_en_n_tests(8);
  EXPECT_EQ(f.pompages, apres_premier + 1);
}

TEST_F(Seam, HostInputIsIgnoredWhileTheScriptRunsThenTakesOver) {
  FenetreEssai& f = installe_fenetre();
  std::vector<EvenementScript> s;
  std::string erreur;
  ASSERT_TRUE(AnalyseLigneScript("key Esc", 1, s, erreur));
  PoseScript(s);
  f.a_livrer.push_back({touche('q')});
  AttendsEntree();
  EXPECT_EQ(LisTouche(), 27);
  EXPECT_FALSE(ToucheEnAttente());
  f.a_livrer.push_back({touche('r')});
  AttendsEntree();  // used up: the window's input now counts
  EXPECT_TRUE(ToucheEnAttente());
  EXPECT_EQ(LisTouche(), 'r');
}

TEST_F(Seam, ClosingTheWindowEndsWithStatusZero) {
  FenetreEssai& f = installe_fenetre();
  EvenementHote fermeture;
  fermeture.sorte = EvenementHote::Sorte::Fermeture;
  f.a_livrer.push_back({fermeture});
  EXPECT_EXIT(AttendsEntree(), ::testing::ExitedWithCode(0), "");
}

TEST_F(Seam, FramesArePresentedWhenTheyOrTheCursorChangeAndNeverHoldTheCursor) {
  FenetreEssai& f = installe_fenetre();
  bgi::InitBgi();
  int pilote = bgi::PiloteVGA, mode = 2;
  bgi::InitialiseGraphique(pilote, mode, "");
  ASSERT_TRUE(OuvreEcranGraphique(640, 480));
  ASSERT_TRUE(SourisInitialise());
  Delai(20);
  EXPECT_EQ(f.presentations, 1);
  Delai(20);
  EXPECT_EQ(f.presentations, 1);  // nothing changed
  bgi::PosePixel(0, 0, 9);
  Delai(20);
  EXPECT_EQ(f.presentations, 2);
  EXPECT_FALSE(f.derniere_avec_curseur);
  SourisAffiche();
  Delai(20);
  EXPECT_EQ(f.presentations, 3);
  EXPECT_TRUE(f.derniere_avec_curseur);
  EXPECT_EQ(bgi::LisPixel(320, 240), 0);  // the cursor sits there, over the image only
  SourisPositionne(10, 10);
  Delai(20);
  EXPECT_EQ(f.presentations, 4);
  for (int i = 0; i < 100; ++i) ToucheEnAttente();  // no time passed: no presentation
  EXPECT_EQ(f.presentations, 4);
  bgi::InitBgi();
}

TEST_F(Seam, StartUpTellsTheGraphicsLibraryTheAdapterAndTracesTexts) {
  const std::filesystem::path trace = dossier_essai("textes") / "trace.txt";
  const std::string option = "--trace=" + trace.string();
  const char* argv[] = {"vorn2", "--headless", "--adapter=hercules", option.c_str()};
  std::vector<std::string> arguments;
  bgi::InitBgi();
  ASSERT_EQ(DemarrePlateforme(4, const_cast<char**>(argv), "vorn2", nullptr, arguments), -1);
  int pilote = 0, mode = 0;
  bgi::DetecteGraphique(pilote, mode);
  EXPECT_EQ(pilote, bgi::PiloteHercule);
  EXPECT_EQ(mode, 0);
  bgi::InitialiseGraphique(pilote, mode, "");
  ASSERT_EQ(pilote, bgi::PiloteHercule);
  bgi::PoseJustification(bgi::JustifieCentre, bgi::JustifieCentre);
  bgi::EcritTexteEn(360, 331, "Appuyer sur une touche pour continuer");
  bgi::InitBgi();
  InitPlateforme();  // closes the trace
  EXPECT_EQ(lis_fichier(trace), "text 212 327 \"Appuyer sur une touche pour continuer\"\n");

  const char* aucune[] = {"vorn2", "--adapter=none"};
  ASSERT_EQ(DemarrePlateforme(2, const_cast<char**>(aucune), "vorn2", nullptr, arguments), -1);
  bgi::DetecteGraphique(pilote, mode);
  EXPECT_LT(pilote, 0);
  bgi::InitBgi();
}

// Starts like main with a trace, writes two console lines and ends with 7.
void console_puis_fin(const std::string& trace) {
  std::vector<std::string> arguments;
  const std::string option = "--trace=" + trace;
  const char* argv[] = {"vorn2", "--headless", option.c_str()};
  if (DemarrePlateforme(3, const_cast<char**>(argv), "vorn2", nullptr, arguments) != -1) std::exit(99);
  EcritConsole("Initialisation graphique impossible:");
  EcritConsoleErreur("Erreur fatale 4: 'Fichier \"x\\y\" non trouv\x82'");
  TermineProgramme(7);
}

TEST_F(Seam, EndOfProgramIsTracedWithItsCode) {
  const std::filesystem::path trace = dossier_essai("fin") / "trace.txt";
  EXPECT_EXIT(console_puis_fin(trace.string()), ::testing::ExitedWithCode(7), "Fichier \"x.y\" non trouvé");
  EXPECT_EQ(lis_fichier(trace),
            "console \"Initialisation graphique impossible:\"\n"
            "console \"Erreur fatale 4: 'Fichier \\\"x\\\\y\\\" non trouvé'\"\n"
            "exit 7\n");
}

struct Demarrage {
  std::vector<const char*> argv;
  int statut;
  const char* message;  // expected on stderr (or stdout for --help)
};

TEST_F(Seam, StartUpStopsOnHelpBadOptionsAndBadScripts) {
  const std::filesystem::path d = dossier_essai("demarrage");
  const std::string mauvais = (d / "mauvais.txt").string();
  std::ofstream(mauvais) << "key Enter\n# fine\nmouse 1 2 3\n";
  const std::string option_mauvais = "--script=" + mauvais;
  const std::string absent = "--script=" + (d / "absent.txt").string();
  const Demarrage cas[] = {
      {{"vorn2", "--help"}, 0, "--adapter="},
      {{"vorn2", "--nope"}, 2, "option inconnue: --nope"},
      {{"vorn2", "--scale=0"}, 2, "--scale"},
      {{"vorn2", option_mauvais.c_str()}, 2, "ligne 3: "},
      {{"vorn2", absent.c_str()}, 2, "absent.txt"},
  };
  for (const Demarrage& c : cas) {
    InitPlateforme();
    std::vector<std::string> arguments;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int statut = DemarrePlateforme(static_cast<int>(c.argv.size()), const_cast<char**>(c.argv.data()), "vorn2",
                                         nullptr, arguments);
    const std::string sortie = ::testing::internal::GetCapturedStdout();
    const std::string erreurs = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(statut, c.statut) << c.argv[1];
    EXPECT_NE((sortie + erreurs).find(c.message), std::string::npos) << c.argv[1] << ": " << sortie << erreurs;
  }
}

TEST_F(Seam, StartUpGivesTheProgramItsOwnArguments) {
  const std::filesystem::path d = dossier_essai("arguments");
  const std::string script = (d / "s.txt").string();
  std::ofstream(script) << "key Enter\n";
  const std::string option = "--script=" + script;
  const char* argv[] = {"vorn1", "couleurs", "--headless", option.c_str(), "--memory=1000", "ega"};
  std::vector<std::string> arguments;
  ASSERT_EQ(DemarrePlateforme(6, const_cast<char**>(argv), "vorn1", nullptr, arguments), -1);
  EXPECT_EQ(arguments, (std::vector<std::string>{"couleurs", "ega"}));
  EXPECT_EQ(PlusGrandBlocLibre(), 1000);
  EXPECT_TRUE(ScriptEnCours());
  AttendsEntree();
  EXPECT_EQ(LisTouche(), 13);
}

TEST_F(Seam, DeviceSinksReceiveTheirBytes) {
  const std::filesystem::path d = dossier_essai("sorties");
  OptionsHote.lpt1 = (d / "lpt1.bin").string();
  OptionsHote.com1 = (d / "com1.bin").string();
  EXPECT_EQ(EtatImprimante(), ImprimanteEnLigne);
  EXPECT_TRUE(EcritImprimante(std::string("\x1b@\0\xff", 4)));
  EXPECT_TRUE(CtsSerie());
  EXPECT_TRUE(InitialiseSerie({}));
  for (std::uint8_t o : {'I', 'N', ';'}) EXPECT_EQ(EcritSerie(o), 1);
  EXPECT_TRUE(FinImpression(d.string()));
  EXPECT_TRUE(FinTrace(d.string()));
  InitPlateforme();  // closes the sinks
  EXPECT_EQ(lis_fichier(d / "lpt1.bin"), std::string("\x1b@\0\xff", 4));
  EXPECT_EQ(lis_fichier(d / "com1.bin"), "IN;");
  OptionsHote.lpt1 = (d / "absent" / "lpt1.bin").string();
  OptionsHote.com1 = (d / "absent" / "com1.bin").string();
  EXPECT_EQ(EtatImprimante(), 0x08);
  EXPECT_FALSE(EcritImprimante("x"));
  EXPECT_FALSE(CtsSerie());
  EXPECT_EQ(EcritSerie('x'), -1);
}

TEST_F(Seam, MemoryAndDiskFigures) {
  EXPECT_GT(PlusGrandBlocLibre(), 0);
  EXPECT_GE(EspaceDisqueLibre(""), 0);
  EXPECT_EQ(EspaceDisqueLibre("/no/such/directory"), -1);
  OptionsHote.memoire_octets = 20000;
  OptionsHote.disque_libre_octets = 123;
  EXPECT_EQ(PlusGrandBlocLibre(), 20000);
  EXPECT_EQ(EspaceDisqueLibre("."), 123);
  EXPECT_EQ(EspaceDisqueLibre("/no/such/directory"), -1);
}

TEST_F(Seam, DataFilesAreLookedUpFromTheCurrentDirectoryFirst) {
  // Tests run from the source root.
  EXPECT_EQ(CheminDonnees("CMakeLists.txt"), "./CMakeLists.txt");
  EXPECT_EQ(CheminDonnees("no-such-data-file.xyz"), "");
  OptionsHote.fontes = "/some/fonts";
  EXPECT_EQ(RepertoireFontes(), "/some/fonts");
}

}  // namespace
}  // namespace vorn
