// Opening without blocking: each kind of thing a path may name, for each kind
// of open; and the temporary files of the outputs (base/temporaire.h),
// removed on failure, on SIGTERM, SIGINT and SIGHUP (all of them at once,
// the program's own handlers chained), and when a killed program left them.
#include "base/ouverture.h"
#include "base/temporaire.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/file.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vorn {
namespace {

namespace fs = std::filesystem;

class Ouverture : public ::testing::Test {
 protected:
  void SetUp() override {
    repertoire_ = fs::temp_directory_path() / ("vorn_ouverture_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(repertoire_);
    fs::create_directories(repertoire_);
    std::ofstream(chemin("fichier")) << "abc\ndef\n";
    ::mkfifo(chemin("tube").c_str(), 0644);
    fs::create_directory(repertoire_ / "dossier");
    fs::create_symlink(repertoire_ / "fichier", repertoire_ / "lien");
  }
  void TearDown() override { fs::remove_all(repertoire_); }

  std::string chemin(const std::string& nom) const { return (repertoire_ / nom).string(); }

  // The names in the scratch directory.
  std::vector<std::string> noms() const {
    std::vector<std::string> resultat;
    for (const fs::directory_entry& e : fs::directory_iterator(repertoire_)) resultat.push_back(e.path().filename());
    std::sort(resultat.begin(), resultat.end());
    return resultat;
  }

  fs::path repertoire_;
};

TEST_F(Ouverture, EachKindOfPathForEachKindOfOpen) {
  struct Cas {
    const char* nom;
    int drapeaux;
    SorteFichier sorte;
    bool ouvert;
  };
  const Cas cas[] = {
      {"fichier", O_RDONLY, SorteFichier::Ordinaire, true},
      {"lien", O_RDONLY, SorteFichier::Ordinaire, true},
      {"absent", O_RDONLY, SorteFichier::Ordinaire, false},
      {"tube", O_RDONLY, SorteFichier::Ordinaire, false},
      {"tube", O_WRONLY, SorteFichier::Ordinaire, false},
      {"tube", O_WRONLY | O_CREAT, SorteFichier::Ordinaire, false},
      {"tube", O_RDONLY, SorteFichier::Tube, true},       // no writer: reads as empty
      {"tube", O_WRONLY, SorteFichier::Tube, false},      // no reader: refused at once
      {"tube", O_WRONLY, SorteFichier::Peripherique, false},
      {"dossier", O_RDONLY, SorteFichier::Ordinaire, false},
      {"dossier", O_RDONLY, SorteFichier::Tube, false},
      {"/dev/null", O_WRONLY, SorteFichier::Ordinaire, false},
      {"/dev/null", O_WRONLY, SorteFichier::Peripherique, true},
      {"nouveau", O_WRONLY | O_CREAT, SorteFichier::Ordinaire, true},
  };
  struct stat nul {};
  const bool nul_peripherique = ::stat("/dev/null", &nul) == 0 && S_ISCHR(nul.st_mode);
  for (const Cas& c : cas) {
    const std::string p = c.nom[0] == '/' ? std::string(c.nom) : chemin(c.nom);
    SCOPED_TRACE(p);
    if (c.nom[0] == '/' && !nul_peripherique) continue;  // a host whose /dev/null was replaced
    const int fd = OuvreDescripteur(p, c.drapeaux, c.sorte);
    EXPECT_EQ(fd >= 0, c.ouvert);
    if (fd >= 0) {
      EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);  // handed over in blocking mode
      ::close(fd);
    }
  }
  EXPECT_TRUE(fs::is_fifo(repertoire_ / "tube"));
  EXPECT_TRUE(EstFichierOrdinaire(chemin("fichier")));
  EXPECT_FALSE(EstFichierOrdinaire(chemin("tube")));
  EXPECT_FALSE(EstFichierOrdinaire(chemin("dossier")));
}

TEST_F(Ouverture, StreamsReadFilesAndRefuseTheRest) {
  const Flux f(OuvreFlux(chemin("fichier"), "rb"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fgetc(f.get()), 'a');
  EXPECT_EQ(Flux(OuvreFlux(chemin("tube"), "rb")), nullptr);
  EXPECT_EQ(Flux(OuvreFlux(chemin("tube"), "wb")), nullptr);
  EXPECT_EQ(Flux(OuvreFlux(chemin("fichier"), "x")), nullptr);

  LectureFichier lecture(chemin("fichier"));
  ASSERT_TRUE(lecture.ouvert());
  std::string a, b, c;
  EXPECT_TRUE(std::getline(lecture, a) && std::getline(lecture, b));
  EXPECT_FALSE(std::getline(lecture, c));
  EXPECT_EQ(a + b, "abcdef");
  LectureFichier tube(chemin("tube"));
  EXPECT_FALSE(tube.ouvert());
  EXPECT_FALSE(std::getline(tube, c));
}

TEST_F(Ouverture, TemporaryFileReplacesItsTargetOrLeavesNothing) {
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
TEST_F(Ouverture, SignalsDuringASaveRemoveTheTemporaryFile) {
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
TEST_F(Ouverture, ASignalRemovesEveryTemporaryThatExists) {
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

TEST_F(Ouverture, TheProgramsOwnHandlersAreChainedAndKept) {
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
TEST_F(Ouverture, AHandlerThatRunsOnceLeavesTheSecondSignalToTheDefault) {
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
TEST_F(Ouverture, OnlyUnlockedTemporariesAreStale) {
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

TEST_F(Ouverture, StaleTemporariesOfTheTargetAreRemoved) {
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
