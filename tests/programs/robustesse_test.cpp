// Whole-program tests of hostile input: named pipes and directories where the
// programs expect files, scripted runs that never end, scripts too large to
// hold. Each must end cleanly: a box and the program goes on, or a clear
// message and its exit status; never a hang or an abort.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "banc_programmes.h"

namespace vorn {
namespace {

using banc::compte;
using banc::Execution;
namespace fs = std::filesystem;

using banc::Variante;
using banc::variante1;
using banc::variante2;

const std::string titres = "key Enter\nkey Enter\nkey Esc\n";  // two title screens, the welcome window
const std::string quitte = "type t\ntype o\nkey Enter\n";       // confirmed "Termine"

std::string valeur(const std::string& v) { return "key Esc\ntype " + v + "\nkey Enter\n"; }

class Robustesse : public banc::BancProgramme, public ::testing::WithParamInterface<Variante> {
 protected:
  Robustesse() : BancProgramme("vorn_robustesse_") {}

  const Variante& v() const { return GetParam(); }

  Execution lance(const std::string& script, const std::vector<std::string>& arguments = {}) {
    return BancProgramme::lance(v().chemin, {}, arguments, script);
  }

  // A named pipe in the scratch directory, with no process at either end.
  fs::path tube(const std::string& nom) {
    const fs::path chemin = repertoire_ / nom;
    EXPECT_EQ(::mkfifo(chemin.c_str(), 0644), 0) << chemin;
    return chemin;
  }
};

// In the problem file services a named pipe is a file that cannot be opened:
// its box, and the pipe is left as it was.
TEST_P(Robustesse, NamedPipeAsProblemFileGetsTheBoxOfAFileThatCannotBeOpened) {
  struct Cas {
    const char* service;
    std::string script;
    const char* message;
  };
  const Cas cas[] = {
      {"load", "type f\ntype c\nkey Enter\nkey Esc\n", "Fichier non trouve."},
      {"save", "type f\ntype s\ntype tube\nkey Enter\nkey Esc\n", "Nom de fichier illegal."},
      {"delete", "type f\ntype d\nkey Enter\nkey Esc\n", "Fichier non trouve."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.service);
    const fs::path chemin = tube(std::string("tube") + v().extension);
    const Execution e = lance(titres + c.script + quitte);
    EXPECT_EQ(e.code, 0) << e.erreurs;
    EXPECT_EQ(compte(e, c.message), 1);
    EXPECT_EQ(compte(e, "Menu principal"), 1);  // the main menu came back and ended the program
    EXPECT_TRUE(fs::is_fifo(chemin));
    fs::remove(chemin);
  }
}

// A named pipe or a directory called "config.sav", like the colour file or
// "vorn.hlp" counts as absent: the program starts, uses its defaults, finds
// the installed help file and ends normally.
TEST_P(Robustesse, NamedPipeOrDirectoryAsSettingsOrHelpFileIsPassedOver) {
  for (const bool repertoire : {false, true}) {
    SCOPED_TRACE(repertoire ? "directory" : "named pipe");
    for (const char* nom : {"config.sav", "vga.sav", "vorn.hlp"}) {
      if (repertoire) {
        fs::create_directory(repertoire_ / nom);
      } else {
        tube(nom);
      }
    }
    // "vga.sav" absent: "vga" is then taken as the display name (640 x 480).
    const Execution e = lance(titres + "snap menu.png\nkey F1\nsnap aide.png\nkey Esc\n" + quitte, {"vga"});
    EXPECT_EQ(e.code, 0) << e.erreurs;
    EXPECT_EQ(image("menu.png").hauteur, 480);
    EXPECT_EQ(compte(e, " * Aide * "), 1);
    EXPECT_EQ(compte(e, "Fichier d'aide non trouvé"), 0);
    for (const char* nom : {"config.sav", "vga.sav", "vorn.hlp"}) fs::remove(repertoire_ / nom);
  }
}

// A run with no end in sight (end time 1E99) whose script is used up ends
// with status 3 at its next key test; a trailing `after N` only lets it go on
// for N more key tests.
TEST_P(Robustesse, EndlessRunEndsWithStatusThreeWhenTheScriptIsUsedUp) {
  const std::string sans_fin = titres + "type s\ntype d\n" + valeur("1E99") + "key Esc\ntype l\n";
  for (const std::string& fin : {std::string(), std::string("after 5000\n"), std::string("snap calcul.png\n")}) {
    SCOPED_TRACE(fin);
    const Execution e = lance(sans_fin + fin);
    EXPECT_EQ(e.code, 3) << e.erreurs;
    EXPECT_EQ(e.trace.back(), "exit 3");
    EXPECT_NE(e.erreurs.find("script épuisé pendant un calcul"), std::string::npos) << e.erreurs;
  }
  EXPECT_EQ(image("calcul.png").largeur, 640);  // a snap left at the end is still taken
}

// A run without end never waits for the script: with events still queued it
// ends with status 3 at its next key test that no wait served, the snaps that
// come next taken; an `after` before a key lets the run go on until the key
// reaches it, and the key interrupts it as the user's would.
TEST_P(Robustesse, EndlessRunNeverWaitsForTheScript) {
  const std::string sans_fin = titres + "type s\ntype d\n" + valeur("1E99") + "key Esc\ntype l\n";
  const Execution attend = lance(sans_fin + "snap calcul.png\nkey Enter\ntype r\n" + quitte);
  EXPECT_EQ(attend.code, 3) << attend.erreurs;
  EXPECT_EQ(attend.trace.back(), "exit 3");
  EXPECT_NE(attend.erreurs.find("calcul sans fin: le script ne lui donne rien"), std::string::npos) << attend.erreurs;
  EXPECT_EQ(image("calcul.png").largeur, 640);

  // The key stays for the analysis menu the run opens: "r", back to the main menu.
  const Execution interrompu = lance(sans_fin + "after 3000\ntype r\n" + quitte);
  EXPECT_EQ(interrompu.code, 0) << interrompu.erreurs;
  EXPECT_EQ(interrompu.trace.back(), "exit 0");
  EXPECT_GE(compte(interrompu, "Menu principal"), 1);
}

// A script asking for too much is refused before the program starts, with
// the line that crossed the bound, and status 2.
TEST_P(Robustesse, OversizedScriptIsRefusedWithItsLineNumber) {
  std::string touches;
  for (int i = 0; i < 101; ++i) touches += "key F10 100000\n";
  struct Cas {
    std::string script;
    const char* ligne;
  };
  const Cas cas[] = {
      {touches, "ligne 101: "},
      {"key Enter\ntype " + std::string(2 << 20, 'a') + "\n", "ligne 2: "},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ligne);
    const Execution e = lance(c.script);
    EXPECT_EQ(e.code, 2) << e.erreurs;
    EXPECT_NE(e.erreurs.find(c.ligne), std::string::npos) << e.erreurs;
  }
}

INSTANTIATE_TEST_SUITE_P(Programmes, Robustesse, ::testing::Values(variante2, variante1),
                         [](const ::testing::TestParamInfo<Variante>& i) { return std::string(i.param.nom); });

}  // namespace
}  // namespace vorn
