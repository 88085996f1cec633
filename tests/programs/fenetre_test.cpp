// The real SDL window on a virtual X server with a window manager: the
// window's own keys (Alt+Enter, Ctrl+F5, Ctrl+F11 / Ctrl+F12) and a mouse tap
// of zero duration, sent with xdotool while the program runs; the one line
// said when there is no display at all; the faults a desktop brings (the
// window closed or destroyed, SIGTERM and SIGHUP, the X server gone), which
// save a changed problem; and the end screen of a fatal run error. Skipped
// when xvfb-run, xdotool, openbox or the SDL backend is missing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "banc_programmes.h"

namespace vorn {
namespace {

using banc::entre_apostrophes;
using banc::lis_fichier;
using banc::pixel;
using banc::xvfb_run;

const std::string vorn2 = VORN2_PATH;
const std::string vorn1 = VORN1_PATH;
const std::string xdotool = VORN_XDOTOOL;
const std::string openbox = VORN_OPENBOX;

// Two title screens and the welcome window; the script then ends and the
// window's real keyboard and mouse take over in the main menu.
const std::string titres = "key Enter\nkey Enter\nkey Esc\n";
// Sent by xdotool: the window found (its id in $f), then the main menu left.
const std::string trouve_fenetre = "f=$(xdotool search --sync --onlyvisible --name '^vorn')\nsleep 1\n";
const std::string quitte = "xdotool key --window $f t\nsleep 0.3\nxdotool key o Return\n";

struct Fenetre {
  int code = -1;
  std::vector<std::string> trace;
  std::string sortie;
  std::string erreurs;
};

// `KEY=VALUE` lines (xdotool --shell output) of a file of the run.
std::map<std::string, std::string> variables(const std::string& texte) {
  std::map<std::string, std::string> v;
  std::istringstream lignes(texte);
  for (std::string l; std::getline(lignes, l);) {
    const std::size_t egal = l.find('=');
    if (egal != std::string::npos) v[l.substr(0, egal)] = l.substr(egal + 1);
  }
  return v;
}

class FenetreTest : public banc::BancProgramme {
 protected:
  FenetreTest() : BancProgramme("vorn_fenetre_") {}

  void SetUp() override {
    BancProgramme::SetUp();
    if (xvfb_run.empty() || xdotool.empty() || openbox.empty())
      GTEST_SKIP() << "xvfb-run, xdotool, openbox or the SDL backend is missing";
  }

  // Runs `programme` in the window (scale 1) on a 1280 x 1024 virtual screen
  // managed by openbox, with `script`, while the shell lines `actions` run
  // beside it; at most 60 s.
  Fenetre lance_fenetre(const std::string& programme, const std::vector<std::string>& arguments,
                        const std::string& script, const std::string& actions) {
    std::ofstream(repertoire_ / "script.txt") << script;
    std::ofstream(repertoire_ / "actions.sh") << actions;
    std::string commande = "timeout 60 " + entre_apostrophes(programme) + " --scale=1 --script=script.txt --trace=trace.txt";
    for (const std::string& a : arguments) commande += " " + entre_apostrophes(a);
    const std::string session = entre_apostrophes(openbox) + " >/dev/null 2>&1 & sleep 0.5; " + commande +
                                " > sortie.txt 2> erreurs.txt & p=$!; timeout 45 sh actions.sh > actions.txt 2>&1; wait $p; echo $? > code.txt";
    const std::string complete = "cd " + entre_apostrophes(repertoire_.string()) +
                                 " && env ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" " + entre_apostrophes(xvfb_run) +
                                 " -a -s '-screen 0 1280x1024x24' sh -c " + entre_apostrophes(session);
    std::system(complete.c_str());
    Fenetre f;
    f.code = std::atoi(lis_fichier(repertoire_ / "code.txt").c_str());
    std::istringstream lignes(lis_fichier(repertoire_ / "trace.txt"));
    for (std::string l; std::getline(lignes, l);) f.trace.push_back(l);
    f.sortie = lis_fichier(repertoire_ / "sortie.txt");
    f.erreurs = lis_fichier(repertoire_ / "erreurs.txt");
    return f;
  }

  std::string fichier(const std::string& nom) { return lis_fichier(repertoire_ / nom); }
};

bool trace_contient(const Fenetre& f, const std::string& fin) {
  for (const std::string& l : f.trace) {
    if (l.size() >= fin.size() && l.compare(l.size() - fin.size(), fin.size(), fin) == 0) return true;
  }
  return false;
}

TEST_F(FenetreTest, AltEnterFillsTheScreenAndComesBack) {
  const Fenetre f = lance_fenetre(vorn2, {"vga"}, titres,
                                  trouve_fenetre + "xdotool getwindowgeometry --shell $f > avant.txt\n"
                                                   "xdotool key --window $f alt+Return\nsleep 1\n"
                                                   "xdotool getwindowgeometry --shell $f > plein.txt\n"
                                                   "xdotool key --window $f alt+Return\nsleep 1\n"
                                                   "xdotool getwindowgeometry --shell $f > apres.txt\n" +
                                                       quitte);
  EXPECT_EQ(f.code, 0) << f.erreurs << fichier("actions.txt");
  const auto avant = variables(fichier("avant.txt"));
  const auto plein = variables(fichier("plein.txt"));
  const auto apres = variables(fichier("apres.txt"));
  EXPECT_EQ(avant.count("WIDTH") ? avant.at("WIDTH") + "x" + avant.at("HEIGHT") : "", "640x480");
  EXPECT_EQ(plein.count("WIDTH") ? plein.at("WIDTH") + "x" + plein.at("HEIGHT") : "", "1280x1024");
  EXPECT_EQ(apres.count("WIDTH") ? apres.at("WIDTH") + "x" + apres.at("HEIGHT") : "", "640x480");
  // The keys reached no menu: the program left normally.
  EXPECT_TRUE(trace_contient(f, "\"A bientôt...\""));
}

TEST_F(FenetreTest, CtrlF5WritesThePictureAndTheRawCopyOfTheScreen) {
  const Fenetre f = lance_fenetre(vorn2, {"ega"}, titres + "snap menu.png\n",
                                  trouve_fenetre + "xdotool key --window $f ctrl+F5\nsleep 1\n" + quitte);
  EXPECT_EQ(f.code, 0) << f.erreurs << fichier("actions.txt");
  EXPECT_EQ(f.sortie, "vorn2: copie d'écran vorn-001.png (1400 x 1050) et vorn-001-raw.png (640 x 350)\n");
  ImageLue image = this->image("vorn-001.png");
  ImageLue brute = this->image("vorn-001-raw.png");
  const ImageLue menu = this->image("menu.png");
  EXPECT_EQ((std::array{image.largeur, image.hauteur, brute.largeur, brute.hauteur}),
            (std::array{1400, 1050, 640, 350}));
  EXPECT_EQ((std::array{image.aspect.x, image.aspect.y}), (std::array{1u, 1u}));
  EXPECT_EQ((std::array{brute.aspect.x, brute.aspect.y}), (std::array{48u, 35u}));
  // The raw copy is the framebuffer the script's snapshot saw, without the
  // mouse cursor; the picture repeats each pixel 2 across and 3 down.
  EXPECT_EQ(brute.couleurs, menu.couleurs);
  ASSERT_EQ(image.couleurs.size(), 1400u * 1050u);
  for (int y = 0; y < 350; y += 7) {
    for (int x = 0; x < 640; x += 5) {
      EXPECT_EQ(image.rgb[static_cast<std::size_t>(3 * y + 1) * 1400 + 60 + 2 * x + 1],
                menu.rgb[static_cast<std::size_t>(y) * 640 + x])
          << x << ", " << y;
    }
  }
}

// vorn1 x' = y, y' = -x from x0 = 8, step 0.01, end time 1000: a run that
// lasts while the keys change its pace.
const std::string course_longue =
    "type s\ntype m\ntype x\nkey Esc\ntype y\nkey Enter\ntype y\nkey Esc\ntype -x\nkey Enter\nkey Esc\n"
    "type c\ntype c\ntype x\nkey Esc\ntype 8\nkey Enter\nkey Esc\n"
    "type p\ntype p\nkey Esc\ntype 0.01\nkey Enter\n"
    "type d\nkey Esc\ntype 1000\nkey Enter\nkey Esc\n"
    "type l\n";

TEST_F(FenetreTest, CtrlF11SlowsARunAndCtrlF12SpeedsItUpAgain) {
  const Fenetre f = lance_fenetre(vorn1, {"--pace=200"}, titres + course_longue,
                                  trouve_fenetre + "sleep 2.5\nxdotool key --window $f ctrl+F11\nsleep 0.2\n"
                                                   "xdotool getwindowname $f > titre.txt\nsleep 2.3\n"
                                                   "xdotool key --window $f ctrl+F12\nsleep 0.3\n"
                                                   "xdotool key --window $f space\nsleep 0.5\n"
                                                   "xdotool key --window $f r\nsleep 0.5\n" +
                                                       quitte);
  EXPECT_EQ(f.code, 0) << f.erreurs << fichier("actions.txt");
  EXPECT_EQ(fichier("titre.txt"), "vorn1 - allure: 100 pas/s\n");
  std::vector<std::pair<int, int>> allures;  // (new pace, rate measured before)
  for (const std::string& l : f.trace) {
    int nouvelle = 0;
    int mesure = 0;
    if (std::sscanf(l.c_str(), "pace %d %d", &nouvelle, &mesure) == 2) allures.emplace_back(nouvelle, mesure);
  }
  ASSERT_EQ(allures.size(), 2u);
  EXPECT_EQ(allures[0].first, 100);
  EXPECT_EQ(allures[1].first, 200);
  // Steps drawn per second at 200, then at 100: never above the pace; below
  // it only as far as a loaded machine may hold the program back.
  EXPECT_GE(allures[0].second, 110);
  EXPECT_LE(allures[0].second, 205);
  EXPECT_GE(allures[1].second, 55);
  EXPECT_LE(allures[1].second, 103);
  EXPECT_LT(allures[1].second, allures[0].second);
}

TEST_F(FenetreTest, AZeroDurationTapChoosesAMenuItem) {
  // "Termine" of the main menu, from the trace: the window shows the 640 x 350
  // mode at 640 x 480, so rows are stretched by 480 / 350.
  const std::string vise =
      "l=$(grep '\"Termine\"$' trace.txt | tail -1)\n"
      "x=$(echo \"$l\" | cut -d' ' -f2)\ny=$(echo \"$l\" | cut -d' ' -f3)\n"
      "xdotool mousemove --window $f $((x + 8)) $(((y + 3) * 480 / 350))\nsleep 0.5\n"
      "xdotool click --window $f 1\nsleep 1\n"
      "xdotool key --window $f o Return\n";
  const Fenetre f = lance_fenetre(vorn2, {}, titres, trouve_fenetre + vise);
  EXPECT_EQ(f.code, 0) << f.erreurs << fichier("actions.txt");
  EXPECT_TRUE(trace_contient(f, "\"Abandon du programme demandé\"")) << fichier("actions.txt");
  EXPECT_TRUE(trace_contient(f, "\"A bientôt...\""));
}

// vorn1 after the title screens: the problem's nature changed to "essai",
// back in the main menu.
const std::string nature_changee = titres + "type s\ntype n\ntype essai\nkey Enter\nkey Esc\n";
const std::string ligne_secours = "Le probleme en cours est sauve dans ";
// A script ending with "snap fin.png", and the actions that wait for that
// picture: the script has been handed over whole, however loaded the machine.
const std::string fin_script = "snap fin.png\n";
const std::string attends_fin_script = "for i in $(seq 600); do [ -e fin.png ] && break; sleep 0.05; done\nsleep 0.2\n";

TEST_F(FenetreTest, ClosingTheWindowSavesAChangedProblemOnly) {
  struct Cas {
    const char* nom;
    std::string script;
    std::string fermeture;  // xdotool's command, with the window in $f
    bool sauve;
  };
  const std::vector<Cas> cas = {
      {"the title bar's close (Alt+F4)", nature_changee, "xdotool key --window $f alt+F4\n", true},
      {"destroyed by another client", nature_changee, "xdotool windowclose $f\n", true},
      {"destroyed, nothing changed", titres, "xdotool windowclose $f\n", false},
  };
  for (const Cas& c : cas) {
    std::filesystem::remove(repertoire_ / "secours.pb1");
    std::filesystem::remove(repertoire_ / "fin.png");
    const Fenetre f = lance_fenetre(vorn1, {}, c.script + fin_script, trouve_fenetre + attends_fin_script + c.fermeture);
    EXPECT_EQ(f.code, 0) << c.nom << ": " << f.erreurs << fichier("actions.txt");
    EXPECT_EQ(std::filesystem::exists(repertoire_ / "secours.pb1"), c.sauve) << c.nom;
    EXPECT_EQ(f.erreurs, c.sauve ? ligne_secours + (repertoire_ / "secours.pb1").string() + "\n" : "") << c.nom;
    EXPECT_EQ(f.trace.empty() ? "" : f.trace.back(), "exit 0") << c.nom;
    // The saved problem is the changed one.
    if (c.sauve) {
      EXPECT_NE(fichier("secours.pb1").find("essai"), std::string::npos) << c.nom;
    }
  }
}

TEST_F(FenetreTest, SigtermAndSighupSaveAChangedProblemAndEndByTheSignal) {
  // Waiting in the main menu, and during an endless run.
  const std::string menu = nature_changee + fin_script;
  const std::string course = nature_changee + fin_script + "type l\n";
  struct Cas {
    const char* signal;
    int code;
    const std::string* script;
  };
  const std::vector<Cas> cas = {{"TERM", 143, &menu}, {"HUP", 129, &menu}, {"TERM", 143, &course}};
  for (const Cas& c : cas) {
    std::filesystem::remove(repertoire_ / "secours.pb1");
    std::filesystem::remove(repertoire_ / "fin.png");
    const Fenetre f = lance_fenetre(vorn1, {}, *c.script,
                                    trouve_fenetre + attends_fin_script + "kill -" + c.signal + " $(xdotool getwindowpid $f)\n");
    EXPECT_EQ(f.code, c.code) << c.signal << ": " << f.erreurs << fichier("actions.txt");
    EXPECT_TRUE(std::filesystem::exists(repertoire_ / "secours.pb1")) << c.signal;
    EXPECT_EQ(f.erreurs, ligne_secours + (repertoire_ / "secours.pb1").string() + "\n") << c.signal;
    EXPECT_EQ(f.trace.empty() ? "" : f.trace.back(), "exit " + std::to_string(c.code)) << c.signal;
  }
}

TEST_F(FenetreTest, ALostDisplaySavesAndEndsWithStatus1NeverSpinning) {
  // An X server of our own, killed under the program; five times, as the
  // fault showed in some tries only.
  std::ofstream(repertoire_ / "script.txt") << nature_changee;
  const std::string session =
      "exec 3>affichage.txt\n"
      "Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 >/dev/null 2>&1 & x=$!\n"
      "for i in $(seq 100); do [ -s affichage.txt ] && break; sleep 0.05; done\n"
      "export DISPLAY=:$(cat affichage.txt)\n"
      "timeout 30 " + entre_apostrophes(vorn1) + " --scale=1 --script=script.txt --trace=trace.txt"
      " > sortie.txt 2> erreurs.txt & p=$!\n"
      "for i in $(seq 100); do grep -q essai trace.txt 2>/dev/null && break; sleep 0.05; done\n"
      "sleep 0.5; kill $x; wait $x\n"
      "debut=$(date +%s%N); wait $p; echo $? > code.txt; echo $((($(date +%s%N) - debut) / 1000000)) > duree.txt\n";
  std::ofstream(repertoire_ / "perte.sh") << session;
  for (int essai = 0; essai < 5; ++essai) {
    std::filesystem::remove(repertoire_ / "secours.pb1");
    const std::string commande = "cd " + entre_apostrophes(repertoire_.string()) +
                                 " && env ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" sh perte.sh";
    std::system(commande.c_str());
    EXPECT_EQ(fichier("code.txt"), "1\n") << essai << ": " << fichier("erreurs.txt");
    EXPECT_LT(std::atoi(fichier("duree.txt").c_str()), 5000) << essai;
    EXPECT_TRUE(std::filesystem::exists(repertoire_ / "secours.pb1")) << essai;
    EXPECT_EQ(fichier("erreurs.txt"), "vorn1: affichage perdu (le serveur X ne répond plus)\n" + ligne_secours +
                                          (repertoire_ / "secours.pb1").string() + "\n")
        << essai;
  }
}

// vorn1 dx/dt = ln(x - 2) from x0 = 0: the first step's logarithm ends the run.
const std::string erreur_de_course =
    titres + "type s\ntype m\ntype x\nkey Esc\ntype ln(x-2)\nkey Enter\nkey Esc\nkey Esc\ntype l\n";

TEST_F(FenetreTest, ARunErrorStaysOnTheTextScreenUntilAKey) {
  // Scripted: the end screen takes the script's snap and key like any wait.
  const Fenetre f = lance_fenetre(vorn1, {}, erreur_de_course + "snap fin.png\nkey Enter\n", "");
  EXPECT_EQ(f.code, 1) << f.erreurs;
  const std::string secours = (repertoire_ / "secours.pb1").string();
  EXPECT_EQ(f.erreurs, "Erreur fatale en cours de programme...\n" + ligne_secours + secours + "\n");
  const ImageLue fin = image("fin.png");
  ASSERT_EQ((std::array{fin.largeur, fin.hauteur}), (std::array{640, 400}));
  // Two rows of 8 x 16 characters, light grey on black, from the top left.
  auto encre = [&](int y0, int y1, int x0, int x1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const int c = pixel(fin, x, y);
        EXPECT_TRUE(c == 0 || c == 7) << x << ", " << y;
        n += c == 7;
      }
    }
    return n;
  };
  // The second line goes on in the next rows when longer than 80 characters.
  const int longueur = static_cast<int>(ligne_secours.size() + secours.size());
  const int rangees = 1 + (longueur + 79) / 80;
  EXPECT_GT(encre(0, 16, 0, 8), 0);         // "E"
  EXPECT_EQ(encre(0, 16, 38 * 8, 640), 0);  // the first line's 38 characters
  EXPECT_GT(encre(16, 32, 0, 8), 0);        // "L"
  EXPECT_EQ(encre(16 * rangees - 16, 16 * rangees, ((longueur - 1) % 80 + 1) * 8, 640), 0);
  EXPECT_EQ(encre(16 * rangees, 400, 0, 640), 0);

  // Real keys: the screen stays after the error until a key is pressed. The
  // script used up at the end screen ends the program at once.
  std::string touches = trouve_fenetre + "xdotool key --window $f Return\nsleep 0.5\nxdotool key --window $f Return\n"
                        "sleep 0.5\nxdotool key --window $f Escape\nsleep 0.5\n";
  for (const char* k : {"s", "m", "x", "Escape"}) touches += "xdotool key --window $f " + std::string(k) + "\nsleep 0.3\n";
  touches += "xdotool type --window $f 'ln(x-2)'\nsleep 0.3\n";
  for (const char* k : {"Return", "Escape", "Escape", "l"}) touches += "xdotool key --window $f " + std::string(k) + "\nsleep 0.3\n";
  touches += "sleep 1.5\nxdotool search --onlyvisible --name '^vorn' > encore.txt\nxdotool key --window $f space\n";
  std::filesystem::remove(repertoire_ / "secours.pb1");
  const Fenetre g = lance_fenetre(vorn1, {}, "", touches);
  EXPECT_EQ(g.code, 1) << g.erreurs << fichier("actions.txt");
  EXPECT_EQ(g.erreurs, "Erreur fatale en cours de programme...\n" + ligne_secours + secours + "\n");
  EXPECT_FALSE(fichier("encore.txt").empty()) << "the window went away before the key";
  const Fenetre h = lance_fenetre(vorn1, {}, erreur_de_course, "");
  EXPECT_EQ(h.code, 1) << h.erreurs;
}

TEST_F(FenetreTest, WithoutADisplayOneLineSaysHowToGetAVirtualOne) {
  const std::string commande = "cd " + entre_apostrophes(repertoire_.string()) +
                               " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + entre_apostrophes(vorn2) +
                               " > sortie.txt 2> erreurs.txt";
  const int statut = std::system(commande.c_str());
  EXPECT_EQ(WIFEXITED(statut) ? WEXITSTATUS(statut) : -1, 1);
  EXPECT_EQ(fichier("erreurs.txt"),
            "vorn2: aucun affichage graphique trouvé (ni X11 ni Wayland); pour un écran virtuel: xvfb-run -a vorn2 "
            "..., ou --headless avec un script\n"
            "\nErreur fatale : driver non trouvé.\n");
  EXPECT_EQ(fichier("sortie.txt"), "");
}

}  // namespace
}  // namespace vorn
