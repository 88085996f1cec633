// The temporary files of the outputs: removed on failure, on SIGTERM, SIGINT
// and SIGHUP (all of them at once, the program's own handlers chained), and
// when a killed program left them.
#include "base/temporaire.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/repertoire_sortes.h"
#include "base/ouverture.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

class Temporaire : public essais::RepertoireDeChaqueSorte {};

TEST_F(Temporaire, TemporaryFileReplacesItsTargetOrLeavesNothing) {
  const std::string cible = chemin("cible.pb2");
  {
    FichierTemporaire t(cible);
    ASSERT_GE(t.descripteur(), 0);
    EXPECT_EQ(t.chemin().rfind(cible + ".", 0), 0u);
    EXPECT_TRUE(fs::exists(t.chemin()));
    const std::uint8_t octets[] = {1, 2, 3};
    EXPECT_TRUE(t.Ecris(octets, sizeof octets));
    EXPECT_TRUE(t.Remplace());
  }
  EXPECT_EQ(fs::file_size(cible), 3u);
  {
    FichierTemporaire abandonne(cible);
    ASSERT_GE(abandonne.descripteur(), 0);
  }
  EXPECT_EQ(noms(), (std::vector<std::string>{"cible.pb2", "dossier", "fichier", "lien", "tube"}));
  FichierTemporaire impossible(chemin("absent/cible.pb2"));
  EXPECT_LT(impossible.descripteur(), 0);
  EXPECT_FALSE(impossible.Remplace());
  // Never renamed over a named pipe or a directory: it would take its place.
  for (const char* nom : {"tube", "dossier"}) {
    SCOPED_TRACE(nom);
    EXPECT_FALSE(PeutRemplacer(chemin(nom)));
    FichierTemporaire t(chemin(nom));
    ASSERT_GE(t.descripteur(), 0);
    EXPECT_FALSE(t.Remplace());
  }
  EXPECT_TRUE(fs::is_fifo(repertoire_ / "tube"));
  EXPECT_TRUE(fs::is_directory(repertoire_ / "dossier"));
  EXPECT_TRUE(PeutRemplacer(chemin("fichier")));
  EXPECT_TRUE(PeutRemplacer(chemin("lien")));
  EXPECT_TRUE(PeutRemplacer(chemin("absent")));
  EXPECT_EQ(noms(), (std::vector<std::string>{"cible.pb2", "dossier", "fichier", "lien", "tube"}));
}

// A signal during a save removes the temporary file, then ends the program
// as the signal would have.
TEST_F(Temporaire, SignalsDuringASaveRemoveTheTemporaryFile) {
  // Forked where it stands, so that the child works in the same scratch directory.
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::string cible = chemin("cible.pb2");
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    EXPECT_EXIT(
        {
          FichierTemporaire t(cible);
          if (t.descripteur() < 0) std::exit(1);
          ::raise(signal);
          std::exit(0);
        },
        ::testing::KilledBySignal(signal), "");
    EXPECT_EQ(noms(), (std::vector<std::string>{"dossier", "fichier", "lien", "tube"}));
  }
  // Once the save is over, the signals are the program's own again.
  { FichierTemporaire t(cible); }
  struct sigaction disposition {};
  ::sigaction(SIGTERM, nullptr, &disposition);
  EXPECT_EQ(disposition.sa_handler, SIG_DFL);
}

// Several temporaries at once (an export under way while a problem is saved):
// a signal removes every one of them.
TEST_F(Temporaire, ASignalRemovesEveryTemporaryThatExists) {
  // Forked where it stands, so that the child works in the same scratch directory.
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    EXPECT_EXIT(
        {
          FichierTemporaire export_csv(chemin("points.csv"));
          FichierTemporaire probleme(chemin("essai.pb2"));
          FichierTemporaire page(chemin("impression-001.pdf"));
          {
            FichierTemporaire fini(chemin("image.pic"));
            fini.Remplace();
          }
          if (export_csv.descripteur() < 0 || probleme.descripteur() < 0 || page.descripteur() < 0) std::exit(1);
          ::raise(signal);
          std::exit(0);
        },
        ::testing::KilledBySignal(signal), "");
    EXPECT_EQ(noms(), (std::vector<std::string>{"dossier", "fichier", "image.pic", "lien", "tube"}));
    fs::remove(repertoire_ / "image.pic");
  }
}

// The program's own handler, found when the first temporary came, is called
// instead of the default end (the temporaries stay: the program goes on), and
// is put back when the last one goes; a handler installed over ours is left
// in place.
int signaux_recus = 0;
extern "C" void note_signal(int) { ++signaux_recus; }

TEST_F(Temporaire, TheProgramsOwnHandlersAreChainedAndKept) {
  struct sigaction propre {};
  propre.sa_handler = &note_signal;
  sigemptyset(&propre.sa_mask);
  struct sigaction avant {};
  ASSERT_EQ(::sigaction(SIGHUP, &propre, &avant), 0);
  signaux_recus = 0;
  {
    FichierTemporaire t(chemin("essai.pb2"));
    ASSERT_GE(t.descripteur(), 0);
    ::raise(SIGHUP);
    EXPECT_EQ(signaux_recus, 1);
    EXPECT_TRUE(fs::exists(t.chemin()));
    const std::uint8_t octet = 7;
    EXPECT_TRUE(t.Ecris(&octet, 1) && t.Remplace());
  }
  struct sigaction apres {};
  ::sigaction(SIGHUP, nullptr, &apres);
  EXPECT_EQ(apres.sa_handler, &note_signal);
  {
    FichierTemporaire t(chemin("essai.pb2"));
    // Another handler over ours: it stays when the temporary goes.
    struct sigaction dessus {};
    dessus.sa_handler = SIG_IGN;
    sigemptyset(&dessus.sa_mask);
    ::sigaction(SIGHUP, &dessus, nullptr);
  }
  ::sigaction(SIGHUP, nullptr, &apres);
  EXPECT_EQ(apres.sa_handler, SIG_IGN);
  // An ignored signal stays ignored while a temporary exists.
  {
    FichierTemporaire t(chemin("essai.pb2"));
    ::sigaction(SIGHUP, nullptr, &apres);
    EXPECT_EQ(apres.sa_handler, SIG_IGN);
  }
  ::sigaction(SIGHUP, &avant, nullptr);
  EXPECT_EQ(noms(), (std::vector<std::string>{"dossier", "essai.pb2", "fichier", "lien", "tube"}));
}

// A handler of the program's own that runs once (SA_RESETHAND): the second
// signal is the default end, which removes the temporaries.
TEST_F(Temporaire, AHandlerThatRunsOnceLeavesTheSecondSignalToTheDefault) {
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        struct sigaction une_fois {};
        une_fois.sa_handler = &note_signal;
        une_fois.sa_flags = SA_RESETHAND;
        sigemptyset(&une_fois.sa_mask);
        ::sigaction(SIGTERM, &une_fois, nullptr);
        signaux_recus = 0;
        FichierTemporaire t(chemin("points.csv"));
        ::raise(SIGTERM);
        if (signaux_recus != 1 || !fs::exists(t.chemin())) std::exit(1);
        ::raise(SIGTERM);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(noms(), (std::vector<std::string>{"dossier", "fichier", "lien", "tube"}));
}

// A temporary that lives holds its lock: another output to the same target
// (another program's export) keeps it, and removes only the unlocked ones,
// whatever their size.
TEST_F(Temporaire, OnlyUnlockedTemporariesAreStale) {
  std::ofstream(chemin("points.csv.a1B2c3"), std::ios::binary) << std::string(1 << 20, 'x');
  FichierTemporaire vivant(chemin("points.csv"));
  ASSERT_GE(vivant.descripteur(), 0);
  EXPECT_FALSE(fs::exists(chemin("points.csv.a1B2c3")));  // the killed export's, removed first
  EXPECT_EQ(RetireTemporairesAbandonnes(chemin("points.csv")), 0);
  EXPECT_TRUE(fs::exists(vivant.chemin()));
  {
    FichierTemporaire autre(chemin("points.csv"));
    EXPECT_TRUE(fs::exists(vivant.chemin()));
    EXPECT_NE(autre.chemin(), vivant.chemin());
  }
  // Named without replacing anything: an existing name is left alone.
  std::ofstream(chemin("page.pdf")) << "prise";
  FichierTemporaire page(chemin("page.pdf"));
  EXPECT_EQ(page.NommeSansRemplacer(chemin("page.pdf")), FichierTemporaire::Nommage::Existe);
  EXPECT_EQ(page.NommeSansRemplacer(chemin("page-001.pdf")), FichierTemporaire::Nommage::Fait);
  EXPECT_FALSE(fs::exists(page.chemin()));
  std::ifstream prise(chemin("page.pdf"));
  std::string mot;
  prise >> mot;
  EXPECT_EQ(mot, "prise");
}

TEST_F(Temporaire, StaleTemporariesOfTheTargetAreRemoved) {
  const auto cree = [&](const std::string& nom, std::size_t taille) {
    std::ofstream(chemin(nom), std::ios::binary) << std::string(taille, 'x');
  };
  cree("essai.pb2.a1B2c3", 100);      // left by a killed save
  cree("essai.pb2.Zz9yY8", 4808);     // a whole record not yet renamed
  cree("essai.pb2.grand1", 4809);     // larger than a save writes: not ours
  cree("essai.pb2.abc", 10);          // not six characters
  cree("essai.pb2.ab-cd_", 10);       // not letters and digits
  cree("autre.pb2.a1B2c3", 10);       // another target's
  ::mkfifo(chemin("essai.pb2.tube01").c_str(), 0644);  // not a regular file
  EXPECT_EQ(RetireTemporairesAbandonnes(chemin("essai.pb2"), 4808), 2);
  EXPECT_EQ(noms(), (std::vector<std::string>{"autre.pb2.a1B2c3", "dossier", "essai.pb2.ab-cd_", "essai.pb2.abc",
                                              "essai.pb2.grand1", "essai.pb2.tube01", "fichier", "lien", "tube"}));
}

}  // namespace
}  // namespace vorn
