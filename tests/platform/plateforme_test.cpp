// The seam services: clock, mouse driver, keyboard from host events, program
// end, start-up from the command line, console, device sinks, memory and disk.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bgi/bgi.h"
#include "platform/options.h"
#include "platform/plateforme.h"
#include "platform/instantane.h"
#include "platform/script.h"
#include "platform/trace.h"

namespace vorn {
namespace {

// A solver with the host's options alone.
DescriptionProgramme solveur(const char* nom) { return {nom, Solveurs, "", {}, nullptr}; }

// Opened as binary because the device sinks hold NUL and high bytes. A file that cannot be opened
// gives an empty string, just as an empty file does.
std::string lis_fichier(const std::filesystem::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Empties the folder of that name before giving it, so leftovers of an earlier run cannot satisfy
// a test. Two tests must not share a name, or one would wipe the other's files.
std::filesystem::path dossier_essai(const char* nom) {
  const std::filesystem::path d = std::filesystem::path(VORN_BINARY_DIR) / "tests-plateforme" / nom;
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

// Puts the platform back to its headless start before and after each test. A window installed by a
// test, an open trace or device sinks thus do not reach the next one.
class Seam : public ::testing::Test {
 protected:
  void SetUp() override {
    // In this style the child of a death test runs the program again from the start, up to the
    // statement that must exit. The lines before an EXPECT_EXIT are therefore executed in the
    // child as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    InitPlateforme();
  }
  void TearDown() override { InitPlateforme(); }
};

// A window stand-in: host events queued by the test, a clock it sets.
class FenetreEssai final : public Plateforme {
 public:
  // One inner vector is handed over by one pump. An empty one stands for a pump that brings
  // nothing, which lets a test place an event on the second or third pump.
  std::deque<std::vector<EvenementHote>> a_livrer;
  // Moves only by the two waits below and by the tests themselves, so time stands still during a
  // loop of key tests.
  std::int64_t horloge_ms = 0;
  int presentations = 0;
  int pompages = 0;
  bool derniere_avec_curseur = false;

  bool fin_en_texte = false;  // shows the end screen (and says what it presented on stderr)
  bool horloge_couteuse = false;  // as the browser's (set before installing)
  int lectures = 0;               // of the clock

  bool EcranDisponible() override { return true; }
  bool OuvreEcran(int, int) override { return true; }
  void FermeEcran() override {}
  // Counts the frames and notes whether the cursor came with them. For the end screen it prints
  // the size and whether a pixel of colour 7 is there: that screen is shown in a death test's
  // child, whose counters the parent cannot read, while its stderr is matched.
  void Presente(const VueEcran& e, const CurseurSouris& c) override {
    ++presentations;
    derniere_avec_curseur = c.visible;
    if (!fin_en_texte) return;
    long encre = 0;
    for (long i = 0; i < static_cast<long>(e.largeur) * e.hauteur; ++i) encre += e.pixels[i] == 7;
    std::fprintf(stderr, "ecran %d x %d, encre %s\n", e.largeur, e.hauteur, encre > 0 ? "oui" : "non");
  }
  bool MontreFinEnTexte() override { return fin_en_texte; }
  // Appends to what the caller already holds, and delivers at most one batch a call.
  void Pompe(std::vector<EvenementHote>& recus) override {
    ++pompages;
    if (a_livrer.empty()) return;
    recus.insert(recus.end(), a_livrer.front().begin(), a_livrer.front().end());
    a_livrer.pop_front();
  }
  // Moves the clock by at least one millisecond, even for a delay of 0, so that a loop waiting for
  // time to pass comes to an end.
  void AttendsHote(int delai_max_ms) override { horloge_ms += std::max(delai_max_ms, 1); }
  void Dors(int delai_ms) override { horloge_ms += delai_ms; }
  // Counts its readings, which is how the test of the costly clock measures the stride.
  std::int64_t Millisecondes() override {
    ++lectures;
    return horloge_ms;
  }
  bool HorlogeCouteuse() override { return horloge_couteuse; }
  bool EntreeReelle() override { return true; }
  void PoseTitre(const std::string& t) override { titre = t; }
  void Arrete() override {}

  std::string titre;
};

// Leaves the kind at its default, which is a key. An extended key takes two of these events, a 0
// and then its code.
EvenementHote touche(int code) {
  EvenementHote e;
  e.code = code;
  return e;
}

// The buttons are the whole state at that moment and not a change: 0 means that all are up.
EvenementHote souris(int x, int y, int boutons) {
  EvenementHote e;
  e.sorte = EvenementHote::Sorte::Souris;
  e.x = x;
  e.y = y;
  e.boutons = boutons;
  return e;
}

// The code serves the pace events, where it is the direction, -1 or +1.
EvenementHote hote(EvenementHote::Sorte sorte, int code = 0) {
  EvenementHote e;
  e.sorte = sorte;
  e.code = code;
  return e;
}

// Reading is not neutral: a tap already released is reported by one reading and gone at the next,
// so each call counts in a test.
int boutons_lus() {
  int x = 0, y = 0, b = 0;
  SourisLit(x, y, b);
  return b;
}

// A computation loop's view: true when one of `n` key tests sees a key.
bool touche_en_n_tests(int n) {
  // Stops at the first test that sees a key and leaves it in the buffer for LisTouche. Eight tests
  // are what the callers use to be sure that the clock is looked at once.
  for (int i = 0; i < n; ++i) {
    if (ToucheEnAttente()) return true;
  }
  return false;
}

// The platform takes ownership and the object itself does not move, so the reference stays good
// while this window is the installed one. It must not be used after InitPlateforme or another
// installation.
FenetreEssai& installe_fenetre() {
  auto f = std::make_unique<FenetreEssai>();
  FenetreEssai& ref = *f;
  InstallePlateforme(std::move(f));
  return ref;
}

// With no real clock, time is what the program asks for: key tests cost nothing, a delay adds
// exactly its length, a negative one adds nothing, and a wait for input adds a small step of at
// most 20 ms.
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

// The counter starts at -1, and the cursor shows at 0. Showing never raises it above 0, while
// hiding goes down without a stop in these rows: MCCM goes 0, -1, -2, -1, so one more show is
// needed.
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
    // The reset puts the counter back to -1, which makes each row independent of the one before.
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
  // Moves and shows the cursor first, so that the reset has something to undo.
  SourisPositionne(5, 6);
  SourisAffiche();
  ASSERT_TRUE(SourisInitialise());
  int x = 0, y = 0, b = -1;
  SourisLit(x, y, b);
  // The centre is half the mode's size: 720 / 2 = 360 and 348 / 2 = 174. The buttons began at -1
  // to prove that the reading writes them.
  EXPECT_EQ((std::array{x, y, b}), (std::array{360, 174, 0}));
  EXPECT_EQ(SourisCompteur(), -1);
  // Each row gives the position asked for, then the one expected. The last valid point is one less
  // than the size, so 800, 400 becomes 719, 347.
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

// The buffer has 32 places. After 31 letters one is left: the pair 0, 72 needs two and is dropped
// whole, then z takes the last place. Half a pair would make the program read the next key as an
// extended code.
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
  // Without this jump the next pump would not be due, and the new batch would stay in the queue.
  f.horloge_ms += 100;
  ASSERT_TRUE(touche_en_n_tests(8));
  EXPECT_EQ(LisTouche(), 0);
  EXPECT_EQ(LisTouche(), 80);
  EXPECT_EQ(LisTouche(), 13);
}

// Pumping at each test would slow the computation loops that test the keyboard. The pump depends
// on elapsed time: 10000 tests on a still clock bring none, and a jump of 1000 ms brings one and
// not a series to catch up.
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

// A costly clock is read more and more rarely while it stays within one
// millisecond (at most every 1024 tests), and on every eighth test again once
// the tests are slow; a key then still comes within the stride.
TEST_F(Seam, ACostlyClockIsReadAboutOnceAMillisecond) {
  // Built by hand instead of with installe_fenetre, because the costly flag must be up when the
  // platform is installed.
  auto nouvelle = std::make_unique<FenetreEssai>();
  FenetreEssai& f = *nouvelle;
  f.horloge_couteuse = true;
  InstallePlateforme(std::move(nouvelle));
  ASSERT_TRUE(OuvreEcranGraphique(640, 480));
  // Forgets the readings made while installing the window and opening the screen.
  f.lectures = 0;
  touche_en_n_tests(100000);
  // At the full stride 100000 tests make 97 readings. The upper bound leaves a few more for the
  // stride to grow from its small start; the lower one shows that it does not go past 1024.
  EXPECT_LT(f.lectures, 8 + 100000 / 1024 + 1);
  EXPECT_GT(f.lectures, 100000 / 1024 - 1);
  // Slow tests (a millisecond each) bring the stride back down.
  const auto tests_lents = [&f](int n) {
    for (int i = 0; i < n; ++i) {
      f.horloge_ms += 1;
      ToucheEnAttente();
    }
  };
  tests_lents(1024 + 8);  // the first reading brings it down at once
  const int avant = f.pompages;
  // These 512 tests last 512 ms. A reading on every eighth makes 64 readings, and the 8 ms between
  // them are enough for a pump each time.
  tests_lents(8 * 64);
  EXPECT_EQ(f.pompages - avant, 64);  // each reading 8 ms after the last: each pumps
  // A key arriving while the clock moves is seen within the stride.
  f.a_livrer.push_back({touche('k')});
  f.horloge_ms += 100;
  EXPECT_TRUE(touche_en_n_tests(8));
  EXPECT_EQ(LisTouche(), 'k');
}

// While a script has events left the window is still pumped, but its keys are thrown away: q is
// lost and not kept for later, which is why r is the next key read.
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

// The program polls the state of the buttons, so a press and release arriving together would leave
// nothing to see. The press is kept until one reading has reported it.
TEST_F(Seam, ATapBetweenTwoPollsIsReadOnceAsAPressThenReleased) {
  FenetreEssai& f = installe_fenetre();
  ASSERT_TRUE(OuvreEcranGraphique(640, 480));
  // Pressed and released within one batch, as a touchpad tap arrives.
  f.a_livrer.push_back({souris(10, 20, BoutonGauche), souris(10, 20, 0)});
  AttendsEntree();
  EXPECT_EQ(boutons_lus(), BoutonGauche);
  EXPECT_EQ(boutons_lus(), 0);
  // A tap whose release is followed by moves before the poll is still seen.
  f.a_livrer.push_back({souris(10, 20, BoutonDroit), souris(10, 20, 0), souris(30, 40, 0)});
  AttendsEntree();
  // This second batch holds a move with no button down, which must not erase the tap still waiting
  // to be read.
  f.a_livrer.push_back({souris(31, 41, 0)});
  AttendsEntree();
  EXPECT_EQ(boutons_lus(), BoutonDroit);
  EXPECT_EQ(boutons_lus(), 0);
  // A press held across polls reads as held until its release arrives.
  f.a_livrer.push_back({souris(10, 20, BoutonGauche)});
  AttendsEntree();
  EXPECT_EQ(boutons_lus(), BoutonGauche);
  // Nothing is queued here: a wait without events leaves the button as it was.
  AttendsEntree();
  EXPECT_EQ(boutons_lus(), BoutonGauche);
  f.a_livrer.push_back({souris(10, 20, 0)});
  AttendsEntree();
  EXPECT_EQ(boutons_lus(), 0);
}

// A pace of n steps per second puts 1000 / n ms between steps, and the default of 0 adds no wait
// at all.
TEST_F(Seam, PaceSpacesTheStepsOfARunAndShowsInTheTitle) {
  FenetreEssai& f = installe_fenetre();
  ASSERT_TRUE(OuvreEcranGraphique(640, 480));
  const std::int64_t debut = f.horloge_ms;
  for (int i = 0; i < 1000; ++i) AllureTrace();
  EXPECT_EQ(f.horloge_ms, debut);  // the default: as fast as the machine
  EXPECT_NE(f.titre.find("au plus vite"), std::string::npos);

  PoseAllure(20);
  EXPECT_NE(f.titre.find("20 pas/s"), std::string::npos) << f.titre;
  const std::int64_t avant = f.horloge_ms;
  for (int i = 0; i < 41; ++i) AllureTrace();
  // At 20 steps per second the gap is 50 ms. 41 steps have 40 gaps, so 2000 ms, and the upper
  // bound allows one gap more.
  EXPECT_GE(f.horloge_ms - avant, 2000);
  EXPECT_LE(f.horloge_ms - avant, 2050);

  // Headless too (the clock jumps), so that a scripted run stays repeatable.
  InitPlateforme();
  // The fresh headless clock starts at 0: 9 steps at 4 per second have 8 gaps of 250 ms, exactly
  // 2000. The window reference is no longer used from here.
  PoseAllure(4);
  for (int i = 0; i < 9; ++i) AllureTrace();
  EXPECT_EQ(Millisecondes(), 2000);
}

// The pace keys belong to the host, so they work even while a script holds back the window's
// ordinary input.
TEST_F(Seam, PaceKeysHalveAndDoubleAndAreTracedEvenDuringAScript) {
  const std::filesystem::path d = dossier_essai("allure");
  ASSERT_TRUE(OuvreTrace((d / "trace.txt").string()));
  FenetreEssai& f = installe_fenetre();
  ASSERT_TRUE(OuvreEcranGraphique(640, 480));
  std::vector<EvenementScript> s(1);  // one key still to come: the script runs
  PoseScript(s);
  // At full speed, a run measured at 3000 steps per second.
  for (int i = 0; i < 4000; ++i) {
    // One millisecond every three steps makes the 3000 steps per second.
    if (i % 3 == 0) ++f.horloge_ms;
    AllureTrace();
  }
  // Sends one press of the pace key, moves the clock so that the next pump is due, and gives the
  // pace that results.
  const auto appuie = [&](int sens) {
    f.a_livrer.push_back({hote(EvenementHote::Sorte::Allure, sens)});
    f.horloge_ms += 100;
    touche_en_n_tests(8);
    return AllureCourante();
  };
  // Half of the measured rate is about 1500, and the power of two below it is 1024.
  EXPECT_EQ(appuie(-1), 1024);  // the power of two below half the measured rate
  EXPECT_EQ(appuie(-1), 512);
  EXPECT_EQ(appuie(+1), 1024);
  PoseAllure(3);
  EXPECT_EQ(appuie(-1), 1);
  EXPECT_EQ(appuie(-1), 1);  // never below one step per second
  PoseAllure(65536);
  EXPECT_EQ(appuie(+1), 0);  // past the top: as fast as the machine again
  EXPECT_EQ(appuie(+1), 0);
  EXPECT_NE(f.titre.find("au plus vite"), std::string::npos);
  FermeTrace();
  // Seven presses leave five lines: the second press at 1 and the second at 0 change nothing and
  // are not traced, nor are the direct calls to PoseAllure. The last figure stays the same because
  // no step is run between the presses.
  EXPECT_EQ(lis_fichier(d / "trace.txt"), "pace 1024 2999\npace 512 2999\npace 1024 2999\npace 1 2999\npace 0 2999\n");
}

// The names are relative, so the test moves into its own folder. The first number is already
// taken, and the copy must go on to 002 without touching the existing file.
TEST_F(Seam, ScreenshotKeyWritesThePictureAndTheRawCopyInTheCurrentDirectory) {
  const std::filesystem::path d = dossier_essai("copie");
  const std::filesystem::path ici = std::filesystem::current_path();
  std::filesystem::current_path(d);
  std::ofstream("vorn-001.png") << "taken";
  FenetreEssai& f = installe_fenetre();
  // Poses the detected adapter, so that the automatic choice below gives the EGA mode of 640 by
  // 350.
  bgi::PoseCarteDetectee(bgi::PiloteEGA, 1);
  int pilote = bgi::PiloteDetection;
  int mode = 0;
  bgi::InitialiseGraphique(pilote, mode, "");
  ASSERT_TRUE(OuvreEcranGraphique(640, 350));
  f.a_livrer.push_back({hote(EvenementHote::Sorte::Instantane)});
  f.horloge_ms += 100;
  touche_en_n_tests(8);
  bgi::FermeGraphique();
  ImageLue image;
  ImageLue brute;
  std::string erreur;
  const bool lue = LisInstantane("vorn-002.png", image, erreur) && LisInstantane("vorn-002-raw.png", brute, erreur);
  // Goes back before the assertion, which leaves the test when it fails: the current directory
  // belongs to the whole process and later tests depend on it.
  std::filesystem::current_path(ici);
  ASSERT_TRUE(lue) << erreur;
  // The picture is brought to the 4:3 shape of the screen: 350 lines times 3 make 1050, and 1050 x
  // 4 / 3 = 1400. The raw copy keeps its 640 by 350 pixels and carries the shape as the ratio 48
  // to 35, which is 640 x 3 to 350 x 4 reduced.
  EXPECT_EQ((std::array{image.largeur, image.hauteur, brute.largeur, brute.hauteur}),
            (std::array{1400, 1050, 640, 350}));
  EXPECT_EQ((std::array{brute.aspect.x, brute.aspect.y}), (std::array{48u, 35u}));
  EXPECT_EQ(lis_fichier(d / "vorn-001.png"), "taken");
}

TEST_F(Seam, AScreenshotThatCannotBeWrittenLeavesNoFileAndSaysSo) {
  const std::filesystem::path d = dossier_essai("copie-impossible");
  const std::filesystem::path ici = std::filesystem::current_path();
  std::filesystem::current_path(d);
  FenetreEssai& f = installe_fenetre();
  bgi::PoseCarteDetectee(bgi::PiloteVGA, 2);
  int pilote = bgi::PiloteDetection;
  int mode = 0;
  bgi::InitialiseGraphique(pilote, mode, "");
  ASSERT_TRUE(OuvreEcranGraphique(640, 480));
  // Used twice, once without a limit and once with it. The jump of the clock makes the pump due,
  // and the copy is taken during the key tests.
  const auto copie = [&f] {
    f.a_livrer.push_back({hote(EvenementHote::Sorte::Instantane)});
    f.horloge_ms += 100;
    touche_en_n_tests(8);
  };
  // Once whole, for the sizes of the two files.
  copie();
  const std::uintmax_t taille_brute = std::filesystem::file_size("vorn-001-raw.png");
  const std::uintmax_t taille_image = std::filesystem::file_size("vorn-001.png");
  std::filesystem::remove("vorn-001.png");
  std::filesystem::remove("vorn-001-raw.png");
  // The method rests on this order of sizes: a limit that lets the raw copy through must stop the
  // picture.
  ASSERT_LT(taille_brute, taille_image);
  // Then with a file size limit between them: the raw copy's write succeeds,
  // the picture's fails.
  struct rlimit avant {};
  ::getrlimit(RLIMIT_FSIZE, &avant);
  struct rlimit limite = avant;
  // One byte above the raw copy's size, so that file fits whole while the larger picture meets the
  // limit during its write.
  limite.rlim_cur = static_cast<rlim_t>(taille_brute + 1);
  // By default this signal ends the process when the limit is met. Ignored, it lets the write
  // return an error, which is the case under test.
  const auto xfsz = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &limite);
  ::testing::internal::CaptureStderr();
  copie();
  const std::string erreurs = ::testing::internal::GetCapturedStderr();
  ::setrlimit(RLIMIT_FSIZE, &avant);
  // The limit and the signal's handling apply to the whole process, so both are put back before
  // the test goes on.
  std::signal(SIGXFSZ, xfsz);
  bgi::FermeGraphique();
  std::vector<std::string> restes;
  // Lists everything in the folder and not just the expected names, so a forgotten temporary file
  // is found as well.
  for (const auto& e : std::filesystem::directory_iterator(".")) restes.push_back(e.path().filename().string());
  std::filesystem::current_path(ici);
  // The message reads the first name only when the expectation fails, and then the list is not
  // empty.
  EXPECT_TRUE(restes.empty()) << restes.front();  // no picture, no raw copy, no temporary
  EXPECT_NE(erreurs.find("copie d'écran impossible"), std::string::npos) << erreurs;
}

// Closing ends the program from inside the wait, which never returns; hence the child process.
TEST_F(Seam, ClosingTheWindowEndsWithStatusZero) {
  FenetreEssai& f = installe_fenetre();
  EvenementHote fermeture;
  fermeture.sorte = EvenementHote::Sorte::Fermeture;
  f.a_livrer.push_back({fermeture});
  EXPECT_EXIT(AttendsEntree(), ::testing::ExitedWithCode(0), "");
}

// Writes on stderr because that is the stream EXPECT_EXIT compares.
void note_sauvegarde() { std::fputs("sauvegarde de secours\n", stderr); }

// Both imposed ends, the closed window with status 0 and the lost screen with status 1, must call
// the registered routine before leaving. Each runs in its own child, so the first does not use up
// the state of the second.
TEST_F(Seam, AnImposedEndRunsTheProgramsRoutineFirst) {
  FenetreEssai& f = installe_fenetre();
  PoseAvantFinImposee(&note_sauvegarde);
  f.a_livrer.push_back({hote(EvenementHote::Sorte::Fermeture)});
  EXPECT_EXIT(AttendsEntree(), ::testing::ExitedWithCode(0), "sauvegarde de secours");
  EXPECT_EXIT(FinImposee(CodeSortieEcranPerdu), ::testing::ExitedWithCode(1), "sauvegarde de secours");
}

// Two console lines in text mode, then the end with status 5; the host sends
// `evenements` on the pumps that follow.
void fin_avec_lignes(std::vector<std::vector<EvenementHote>> evenements) {
  FenetreEssai& f = installe_fenetre();
  // Makes the platform show the end screen and makes the window describe it on stderr.
  f.fin_en_texte = true;
  for (auto& e : evenements) f.a_livrer.push_back(std::move(e));
  // Registered here so that its text would appear if an ordinary end called it, which the test of
  // the closed window rules out.
  PoseAvantFinImposee(&note_sauvegarde);
  EcritConsoleErreur("Erreur fatale en cours de programme...");
  EcritConsoleErreur("Le probleme en cours est sauve dans secours.pb1");
  TermineProgramme(5);
}

TEST_F(Seam, TheEndScreenShowsTheTextModeLinesUntilAKeyOrAClose) {
  // Shown, then a key ends it with the status given.
  EXPECT_EXIT(fin_avec_lignes({{}, {}, {touche('x')}}), ::testing::ExitedWithCode(5), "ecran 640 x 400, encre oui");
  // A click ends it too; a close ends it with the status given, saving nothing.
  EXPECT_EXIT(fin_avec_lignes({{souris(1, 1, BoutonGauche)}}), ::testing::ExitedWithCode(5), "encre oui");
  // The end is already under way when the close arrives, so status 5 is kept and the routine is
  // not run. The pattern is anchored at the end to prove that nothing follows the screen's line.
  EXPECT_EXIT(fin_avec_lignes({{}, {hote(EvenementHote::Sorte::Fermeture)}}), ::testing::ExitedWithCode(5),
              "encre oui\n$");  // nothing saved after the screen
}

// A frame is sent only when time has passed and the image or the cursor has changed. Each delay of
// 20 ms is long enough for one to be due, so the counter goes up by one for a change and stays put
// without one.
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
  // The reset left the cursor in the middle, at 320, 240. The pixel there still reads 0 because
  // the cursor is handed to Presente beside the image and not drawn into it, so a program reading
  // its own pixels does not see it.
  EXPECT_EQ(bgi::LisPixel(320, 240), 0);  // the cursor sits there, over the image only
  SourisPositionne(10, 10);
  Delai(20);
  EXPECT_EQ(f.presentations, 4);
  for (int i = 0; i < 100; ++i) ToucheEnAttente();  // no time passed: no presentation
  EXPECT_EQ(f.presentations, 4);
  // The fixture resets the platform only; the graphics library has to be put back here.
  bgi::InitBgi();
}

TEST_F(Seam, StartUpTellsTheGraphicsLibraryTheAdapterAndTracesTexts) {
  const std::filesystem::path trace = dossier_essai("textes") / "trace.txt";
  const std::string option = "--trace=" + trace.string();
  const char* argv[] = {"vorn2", "--headless", "--adapter=hercules", option.c_str()};
  std::vector<std::string> arguments;
  bgi::InitBgi();
  // The value -1 means that the program may go on; 0 or more is a status to exit with. The cast is
  // needed because the call takes the arguments as main does.
  ASSERT_EQ(DemarrePlateforme(4, const_cast<char**>(argv), solveur("vorn2"), nullptr, arguments), -1);
  int pilote = 0, mode = 0;
  bgi::DetecteGraphique(pilote, mode);
  EXPECT_EQ(pilote, bgi::PiloteHercule);
  EXPECT_EQ(mode, 0);
  bgi::InitialiseGraphique(pilote, mode, "");
  ASSERT_EQ(pilote, bgi::PiloteHercule);
  bgi::PoseJustification(bgi::JustifieCentre, bgi::JustifieCentre);
  // The trace gives the top left corner and not the point asked for. The text has 37 characters of
  // 8 pixels, 296 wide: centred on 360 it starts at 360 - 148 = 212, and its height of 8 centred
  // on 331 starts at 327.
  bgi::EcritTexteEn(360, 331, "Appuyer sur une touche pour continuer");
  bgi::InitBgi();
  InitPlateforme();  // closes the trace
  EXPECT_EQ(lis_fichier(trace), "text 212 327 \"Appuyer sur une touche pour continuer\"\n");

  const char* aucune[] = {"vorn2", "--adapter=none"};
  ASSERT_EQ(DemarrePlateforme(2, const_cast<char**>(aucune), solveur("vorn2"), nullptr, arguments), -1);
  bgi::DetecteGraphique(pilote, mode);
  // A negative driver is how the library says that no adapter was found.
  EXPECT_LT(pilote, 0);
  bgi::InitBgi();
}

// Starts like main with a trace, writes two console lines and ends with 7.
void console_puis_fin(const std::string& trace) {
  std::vector<std::string> arguments;
  const std::string option = "--trace=" + trace;
  const char* argv[] = {"vorn2", "--headless", option.c_str()};
  // Leaves with 99, so that a failed start cannot be taken for the expected 7.
  if (DemarrePlateforme(3, const_cast<char**>(argv), solveur("vorn2"), nullptr, arguments) != -1) std::exit(99);
  EcritConsole("Initialisation graphique impossible:");
  // The byte 82 in hexadecimal is é in the DOS code page. The text also has quotes and a
  // backslash, which the trace must escape.
  EcritConsoleErreur("Erreur fatale 4: 'Fichier \"x\\y\" non trouv\x82'");
  TermineProgramme(7);
}

// The child writes the trace and the parent reads it after the child's exit, so the lines must
// have reached the file by then. The console and the trace both give é in UTF-8; the dot in the
// pattern stands for the backslash.
TEST_F(Seam, EndOfProgramIsTracedWithItsCode) {
  const std::filesystem::path trace = dossier_essai("fin") / "trace.txt";
  EXPECT_EXIT(console_puis_fin(trace.string()), ::testing::ExitedWithCode(7), "Fichier \"x.y\" non trouvé");
  EXPECT_EQ(lis_fichier(trace),
            "console \"Initialisation graphique impossible:\"\n"
            "console \"Erreur fatale 4: 'Fichier \\\"x\\\\y\\\" non trouvé'\"\n"
            "exit 7\n");
}

// Holds bare pointers, so the strings built for a row must outlive the table. The status is the
// one returned by DemarrePlateforme, which leaves the exit to its caller.
struct Demarrage {
  std::vector<const char*> argv;
  int statut;
  const char* message;  // expected on stderr (or stdout for --help)
};

TEST_F(Seam, StartUpStopsOnHelpBadOptionsAndBadScripts) {
  const std::filesystem::path d = dossier_essai("demarrage");
  const std::string mauvais = (d / "mauvais.txt").string();
  // The fault is on the third line: the comment on the second must count, or the message would
  // point to the wrong place.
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
    // Each row starts afresh, so options set by one do not carry over to the next.
    InitPlateforme();
    std::vector<std::string> arguments;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int statut = DemarrePlateforme(static_cast<int>(c.argv.size()), const_cast<char**>(c.argv.data()),
                                         solveur("vorn2"), nullptr, arguments);
    const std::string sortie = ::testing::internal::GetCapturedStdout();
    const std::string erreurs = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(statut, c.statut) << c.argv[1];
    // Help goes to stdout and the refusals to stderr; the two are joined so that one check serves
    // all rows.
    EXPECT_NE((sortie + erreurs).find(c.message), std::string::npos) << c.argv[1] << ": " << sortie << erreurs;
  }
}

// The options take effect during the start itself: the memory figure is in force and the script is
// loaded before the program's first wait, which then receives Enter as 13.
TEST_F(Seam, StartUpGivesTheProgramItsOwnArguments) {
  const std::filesystem::path d = dossier_essai("arguments");
  const std::string script = (d / "s.txt").string();
  std::ofstream(script) << "key Enter\n";
  const std::string option = "--script=" + script;
  const char* argv[] = {"vorn1", "couleurs", "--headless", option.c_str(), "--memory=1000", "ega"};
  std::vector<std::string> arguments;
  ASSERT_EQ(DemarrePlateforme(6, const_cast<char**>(argv), solveur("vorn1"), nullptr, arguments), -1);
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
  // The length is given because the text holds a NUL, where a plain C string would stop.
  EXPECT_TRUE(EcritImprimante(std::string("\x1b@\0\xff", 4)));
  EXPECT_TRUE(CtsSerie());
  EXPECT_TRUE(InitialiseSerie({}));
  for (std::uint8_t o : {'I', 'N', ';'}) EXPECT_EQ(EcritSerie(o), 1);
  // With a file as the sink, ending a print or a plot succeeds and adds nothing: the two files
  // below hold exactly the bytes sent.
  EXPECT_TRUE(FinImpression(d.string()));
  EXPECT_TRUE(FinTrace(d.string()));
  InitPlateforme();  // closes the sinks
  EXPECT_EQ(lis_fichier(d / "lpt1.bin"), std::string("\x1b@\0\xff", 4));
  EXPECT_EQ(lis_fichier(d / "com1.bin"), "IN;");
  // The parent folder does not exist, so the files cannot be opened. The program must learn it as
  // it would from a device: by the printer's state, by a false return, by no clear to send and by
  // -1 for a byte.
  OptionsHote.lpt1 = (d / "absent" / "lpt1.bin").string();
  OptionsHote.com1 = (d / "absent" / "com1.bin").string();
  EXPECT_EQ(EtatImprimante(), 0x08);
  EXPECT_FALSE(EcritImprimante("x"));
  EXPECT_FALSE(CtsSerie());
  EXPECT_EQ(EcritSerie('x'), -1);
}

TEST_F(Seam, VirtualPagesGoToTheCurrentDirectoryWhenTheProblemDirectoryTakesNoFile) {
  const std::filesystem::path d = dossier_essai("pages-ici");
  const std::filesystem::path ici = std::filesystem::current_path();
  std::filesystem::current_path(d);
  // With no sink named, the bytes are turned into pages, written as numbered files when the print
  // or the plot ends.
  OptionsHote.lpt1.clear();
  OptionsHote.com1.clear();
  ::testing::internal::CaptureStdout();
  // A short plot in HP-GL: pen 1 goes up to a point, comes down and draws one horizontal line of
  // 10000 units, enough for a page that is not empty.
  const std::string flux = "IN;SP1;PU;PA 603 7721;PD;PA 10603 7721;SP0;";
  for (const char c : flux) EcritSerie(static_cast<std::uint8_t>(c));
  const bool trace = FinTrace((d / "absent").string());
  EcritImprimante("Bonjour\r\n");
  const bool impression = FinImpression((d / "absent").string());
  ::testing::internal::GetCapturedStdout();
  // The names are relative, so both are looked for before leaving the folder.
  const bool svg = std::filesystem::exists("trace-001.svg");
  const bool pdf = std::filesystem::exists("impression-001.pdf");
  std::filesystem::current_path(ici);
  EXPECT_TRUE(trace && svg);
  EXPECT_TRUE(impression && pdf);
}

// Without options the figures come from the host; once set, the options replace them. A directory
// that does not exist still gives -1, even with a free space imposed, so a bad path is not hidden
// by the option.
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
  // An empty string is the answer for a file found nowhere.
  EXPECT_EQ(CheminDonnees("no-such-data-file.xyz"), "");
  // The folder given by the option is returned as it stands.
  OptionsHote.fontes = "/some/fonts";
  EXPECT_EQ(RepertoireFontes(), "/some/fonts");
}

}  // namespace
}  // namespace vorn
