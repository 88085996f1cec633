// Printing and plotting from the analysis menu, headless, into raw sinks:
// the bytes of each job in order, a printer that is not ready or fails, Esc,
// the line speed, clear-to-send that never comes, and a plotter on a
// pseudo-terminal.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "analysis/impression.h"
#include "analysis/menu_analyse.h"
#include "analysis/menu_traceur.h"
#include "devices/imprimante.h"
#include "devices/traceur.h"
#include "platform/options.h"
#include "render/flux_traceur.h"
#include "run/course_essai.h"
#include "support/page_pdf.h"

namespace vorn {
namespace {

// Reads the whole file in binary, so carriage returns and escape bytes compare exactly. A file
// that cannot be opened gives an empty string.
std::string lis(const std::filesystem::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Flattens a job to one string, so that the expected parts can be joined with + and compared with
// what lis reads.
std::string octets(const EnvoisImprimante& e) { return {e.octets.begin(), e.octets.end()}; }

const std::vector<std::string> alerte_imprimante = {"Erreur imprimante:", "pas de papier ou connection",
                                                    "non etablie.", "Esc ou clic pour revenir au menu"};
const std::vector<std::string> alerte_traceur = {"Connexion non établie", "avec le traceur.",
                                                 "Esc pour retourner au menu"};

// Fixture for the printing and plotting tests. Each test gets its own directory and a known
// drawing; lance plays keys through the menu, and the result is compared with bytes built from
// that drawing.
class Impression : public essais::AvecEcran {
 protected:
  bool retour = true;
  // The screen as it was just after drawing. It is both the source of the expected output and what
  // the screen must be again once the menu has closed.
  std::vector<std::uint8_t> dessin;
  std::filesystem::path dossier;

  void SetUp() override {
    essais::AvecEcran::SetUp();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name, VORN_ORDRE and the process number keep tests that run at the same time out of
    // each other's directory.
    dossier = std::filesystem::temp_directory_path() /
              (std::string("vorn_impression_") + info->name() + "_" + std::to_string(VORN_ORDRE) + "_" +
               std::to_string(::getpid()));
    std::filesystem::remove_all(dossier);
    std::filesystem::create_directories(dossier);
    LeProbleme.RepertoireProblemes = dossier.string() + "/";
    dessine();
  }
  void TearDown() override {
    essais::AvecEcran::TearDown();
    std::filesystem::remove_all(dossier);
  }
  // Draws two crossing diagonals, colour 7 over colour 12, then takes the reference copy. Anything
  // drawn later has to refresh dessin as well, or the comparisons with it fail.
  void dessine() {
    Fenetre(-10, 10, -10, 10);
    bgi::PoseCouleur(12);
    bgi::Ligne(0, 0, bgi::MaxX(), bgi::MaxY());
    bgi::PoseCouleur(7);
    bgi::Ligne(0, bgi::MaxY(), bgi::MaxX(), 0);
    dessin = ecran();
  }
  // Queues the keys first, because MenuAnalyse consumes them and returns only when it is left. The
  // last key of each list must therefore leave the menu.
  void lance(std::initializer_list<std::string> lignes) {
    script(lignes);
    MenuAnalyse(retour);
  }
  // Every other pixel lit, in all the colours: a plot far longer than a
  // pseudo-terminal holds when nobody reads it.
  void dessine_trace_long() {
    for (int y = 0; y <= bgi::MaxY(); ++y) {
      // With x even, 1 + x % 15 runs through the colours 1 to 15 and is never 0: x = 14 gives 15,
      // x = 16 gives 2. The odd columns keep only what the diagonals lit, so most runs are a
      // single pixel.
      for (int x = 0; x <= bgi::MaxX(); x += 2) bgi::PosePixel(x, y, 1 + x % 15);
    }
    dessin = ecran();
  }
  // Builds the expected copy from the saved drawing, not from the live screen, so a menu or title
  // band caught in the print shows up as a difference. MaxX and MaxY are last indices, hence the +
  // 1.
  std::string copie_du_dessin() const {
    return octets(EnvoisCopieEcran({bgi::MaxX() + 1, bgi::MaxY() + 1, dessin.data()}));
  }
  std::string trace_du_dessin(bool monochrome) const {
    return InitialisationTraceur + TraceEcran({bgi::MaxX() + 1, bgi::MaxY() + 1, dessin.data()}, monochrome, 15);
  }
};

TEST_F(Impression, GraphicsAloneWithoutTitle) {
  OptionsHote.lpt1 = (dossier / "lpt1.prn").string();
  // An item answers to its capital letter: i for the printing entry, i for Imprimante, g for
  // "Graphique seul". Enter then accepts an empty title and Esc leaves the analysis menu.
  lance({"type i", "type i", "type g", "key Enter", "key Esc"});
  EXPECT_TRUE(menu_en(160, 50, "Imprimer:", {"Graphique seul", "graphique Commente", "Donnees probleme", "Tout"}));
  EXPECT_TRUE(menu_en(180, 130, "Impression sur:", {"Imprimante", "Traceur"}));
  EXPECT_TRUE(contient("Titre du probleme ?"));
  InitPlateforme();
  // The copy shows the drawing alone: menus and the title band are gone.
  EXPECT_EQ(lis(dossier / "lpt1.prn"), copie_du_dessin());
  // Once on entering the analysis menu and once more when it is drawn again after the job.
  EXPECT_EQ(compte("Votre choix:"), 2);
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(Impression, EverythingWithTitleInOrder) {
  OptionsHote.lpt1 = (dossier / "lpt1.prn").string();
  LeProbleme.Commentaire = "Oscillateur";
  LeProbleme.NbConditions = 2;
  lance({"type i", "type i", "type t", "type Essai", "key Enter", "key Esc"});
  InitPlateforme();
  // The expected job is put together from the same building functions block by block, so this test
  // checks which blocks are sent and in what order: title, data, copy, comments on the graphics,
  // then the problem's comment line.
  std::string attendu = octets(EnvoisLignes(LignesTitre("Essai", true)));
  for (const auto& bloc : BlocsDonnees(LeProbleme)) attendu += octets(EnvoisLignes(bloc));
  attendu += copie_du_dessin();
  attendu += octets(EnvoisLignes(LignesGraphiqueCommente(LeProbleme)));
  attendu += "Oscillateur\r\n";
  EXPECT_EQ(lis(dossier / "lpt1.prn"), attendu);
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(Impression, DataWithoutTitleOrHeader) {
  OptionsHote.lpt1 = (dossier / "lpt1.prn").string();
  lance({"type i", "type i", "type d", "key Enter", "key Esc"});
  InitPlateforme();
  const std::string flux = lis(dossier / "lpt1.prn");
  // ESC @ and its line end make 4 bytes, ESC x1 and its line end 5, and "t0= " 4, which gives the
  // 13 compared. The data must follow the two commands directly, with no title between.
  EXPECT_EQ(flux.substr(0, 13), "\x1b@\r\n\x1bx1\r\nt0= ");
  // The literal is split because e is a hexadecimal digit: written in one piece, the escape would
  // take it in as part of the character code.
  EXPECT_EQ(flux.find("Donn\x82" "es"), std::string::npos);
  EXPECT_EQ(flux.find('*'), std::string::npos);
  EXPECT_EQ(flux.substr(flux.size() - 2), "\r\n");  // the comment line, empty here
}

TEST_F(Impression, CommentedGraphics) {
  OptionsHote.lpt1 = (dossier / "lpt1.prn").string();
  lance({"type i", "type i", "type c", "key Enter", "key Esc"});
  InitPlateforme();
  // With an empty title the copy comes first in the stream, and the comment lines follow it.
  EXPECT_EQ(lis(dossier / "lpt1.prn"), copie_du_dessin() + octets(EnvoisLignes(LignesGraphiqueCommente(LeProbleme))));
}

TEST_F(Impression, EscapePrintsNothing) {
  OptionsHote.lpt1 = (dossier / "lpt1.prn").string();
  lance({"type i", "type i", "key Esc", "key Esc"});
  EXPECT_FALSE(std::filesystem::exists(dossier / "lpt1.prn"));
  EXPECT_FALSE(contient("Titre du probleme ?"));
  EXPECT_EQ(compte("Votre choix:"), 2);  // removed and drawn again
  EXPECT_EQ(ecran(), dessin);
  // Esc in "Impression sur:" does nothing either.
  lance({"type i", "key Esc", "key Esc"});
  EXPECT_FALSE(std::filesystem::exists(dossier / "lpt1.prn"));
}

TEST_F(Impression, MissingPrinterGivesTheAlertFirst) {
  // The parent directory does not exist, so the file cannot be created and the printer never
  // becomes ready.
  OptionsHote.lpt1 = (dossier / "absent" / "lpt1.prn").string();
  const std::int64_t debut = Millisecondes();
  std::int64_t apres_titre = 0;
  script({"type i", "type i", "type g", "key Enter", "key Esc", "key Esc"});
  MenuAnalyse(retour);
  // Taken after the whole menu session, so the difference includes more than the readiness check
  // and only a lower bound can be tested: 10 + 100 + 1000 = 1110 ms.
  apres_titre = Millisecondes();
  EXPECT_TRUE(message_en(50, 50, "ALERTE!", alerte_imprimante));
  // Four readings 10, 100 and 1000 ms apart before the box.
  EXPECT_GE(apres_titre - debut, 1110);
  EXPECT_FALSE(std::filesystem::exists(dossier / "absent"));
  EXPECT_EQ(compte("Votre choix:"), 2);
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(Impression, FailedWriteReturnsToTheMenu) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Opening /dev/full succeeds but writing to it fails for lack of space, so the error comes while
  // the job is being sent, not when the printer is opened.
  OptionsHote.lpt1 = "/dev/full";
  lance({"type i", "type i", "type g", "key Enter", "key Esc", "key Esc"});
  EXPECT_TRUE(message_en(50, 50, "ALERTE!", alerte_imprimante));
  EXPECT_EQ(compte("Votre choix:"), 2);
  EXPECT_EQ(ecran(), dessin);
}

// A named pipe whose reader takes a few bytes and then goes away in the
// middle of the job: the pipe holds one page, so the writer is still sending
// when the reader closes.
class TubeQuiSeFerme {
 public:
  explicit TubeQuiSeFerme(const std::filesystem::path& chemin) : chemin_(chemin.string()) {
    ok_ = ::mkfifo(chemin_.c_str(), 0600) == 0;
    if (!ok_) return;
    // Without O_NONBLOCK this open would wait for a writer. Having the read end open already also
    // lets the program open the pipe for writing without waiting.
    lecteur_fd_ = ::open(chemin_.c_str(), O_RDONLY | O_NONBLOCK);
    ok_ = lecteur_fd_ >= 0;
    // Cuts the capacity to the 4096 bytes that lit_puis_ferme waits for; the default capacity is
    // larger.
    if (ok_) ::fcntl(lecteur_fd_, F_SETPIPE_SZ, 4096);
  }
  ~TubeQuiSeFerme() {
    // The join comes before lecteur_fd_ is looked at, because the thread closes the descriptor and
    // changes the field. The close below serves only when the thread was never started.
    if (lecteur_.joinable()) lecteur_.join();
    if (lecteur_fd_ >= 0) ::close(lecteur_fd_);
  }
  bool ok() const { return ok_; }
  const std::string& chemin() const { return chemin_; }
  // Once the writer has filled the pipe: reads a little, then closes.
  void lit_puis_ferme() {
    // Polls every millisecond until 4096 bytes are waiting, so the job has to be at least that
    // long. Closing after 100 bytes leaves the writer with data to send and no reader, and its
    // next write fails.
    lecteur_ = std::thread([this] {
      int dans_le_tube = 0;
      while (::ioctl(lecteur_fd_, FIONREAD, &dans_le_tube) == 0 && dans_le_tube < 4096) ::usleep(1000);
      char tampon[100];
      [[maybe_unused]] const ssize_t lus = ::read(lecteur_fd_, tampon, sizeof tampon);
      ::close(lecteur_fd_);
      // Tells the destructor that the descriptor is already closed, so it is not closed a second
      // time.
      lecteur_fd_ = -1;
    });
  }

 private:
  std::string chemin_;
  bool ok_ = false;
  int lecteur_fd_ = -1;
  std::thread lecteur_;
};

TEST_F(Impression, PrinterOnAClosingPipeReturnsToTheMenu) {
  TubeQuiSeFerme tube(dossier / "lpt1");
  if (!tube.ok()) GTEST_SKIP() << "no named pipe";
  OptionsHote.lpt1 = tube.chemin();
  // The reader has to be running before lance, which sends the job from this thread and returns
  // only when the menu is left.
  tube.lit_puis_ferme();
  lance({"type i", "type i", "type g", "key Enter", "key Esc", "key Esc"});
  EXPECT_TRUE(message_en(50, 50, "ALERTE!", alerte_imprimante));
  EXPECT_EQ(compte("Votre choix:"), 2);
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(Impression, ReadyPrinterWaits) {
  OptionsHote.lpt1 = (dossier / "lpt1.prn").string();
  std::int64_t debut = Millisecondes();
  // A printer that is ready at the first reading costs no waiting at all; one that never is costs
  // exactly the three pauses, 1110 ms.
  EXPECT_TRUE(ImprimantePrete());
  EXPECT_EQ(Millisecondes() - debut, 0);
  InitPlateforme();
  OptionsHote.lpt1 = (dossier / "absent" / "lpt1.prn").string();
  debut = Millisecondes();
  EXPECT_FALSE(ImprimantePrete());
  EXPECT_EQ(Millisecondes() - debut, 1110);
}

class Traceur : public Impression {};

TEST_F(Traceur, BlackVgaScreen) {
  // The mode changes after SetUp has drawn and nothing is drawn again, so the plot holds no
  // pen-down command: only the set-up, one pen-up move and the pen put away.
  ForceGraphique(bgi::PiloteVGA, 2);
  ASSERT_EQ(bgi::MaxY(), 479);
  OptionsHote.com1 = (dossier / "com1.plt").string();
  lance({"type i", "type t", "type t", "key Esc"});
  EXPECT_TRUE(menu_en(85, 85, "Traceur", {"Vitesse transmission", "Tracé monochrome", "tracé Couleur (trés long!)"}));
  InitPlateforme();
  EXPECT_EQ(lis(dossier / "com1.plt"), "IN;CA7;SP1;PU;PA 603 7721;SP0;");
}

TEST_F(Traceur, MonochromeAndColour) {
  OptionsHote.com1 = (dossier / "com1.plt").string();
  lance({"type i", "type t", "type t", "key Esc"});
  InitPlateforme();
  EXPECT_EQ(lis(dossier / "com1.plt"), trace_du_dessin(true));
  EXPECT_EQ(ecran(), dessin);
  // A second file keeps the colour plot apart from the monochrome one.
  OptionsHote.com1 = (dossier / "couleur.plt").string();
  lance({"type i", "type t", "type c", "key Esc"});
  InitPlateforme();
  const std::string couleur = lis(dossier / "couleur.plt");
  EXPECT_EQ(couleur, trace_du_dessin(false));
  // Colour 12 draws with pen 5, colour 7 with pen 1.
  EXPECT_NE(couleur.find("SP5;"), std::string::npos);
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(Traceur, SpeedWithoutSendingAnything) {
  OptionsHote.com1 = (dossier / "com1.plt").string();
  // Both "1200 Bauds" and "150 Bauds" begin with 1; the speed checked below shows that the key
  // selects 150.
  lance({"type i", "type t", "type v", "type 1", "key Esc"});
  EXPECT_TRUE(menu_en(85, 85, "Vitesse", {"9600 Bauds", "4800 Bauds", "2400 Bauds", "1200 Bauds", "600 Bauds",
                                          "300 Bauds", "150 Bauds"}));
  EXPECT_EQ(ParametreSerie, 0x26);
  EXPECT_EQ(BaudsSerie(ParametreSerie), 150);
  // Esc in the speed menu keeps the speed chosen before. Neither this nor leaving the plotter menu
  // may open the line, so the file must not exist.
  lance({"type i", "type t", "type v", "key Esc", "key Esc"});
  EXPECT_EQ(ParametreSerie, 0x26);
  EXPECT_FALSE(std::filesystem::exists(dossier / "com1.plt"));
  lance({"type i", "type t", "key Esc", "key Esc"});
  EXPECT_FALSE(std::filesystem::exists(dossier / "com1.plt"));
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(Traceur, ClosingPipeConnectionNotEstablished) {
  TubeQuiSeFerme tube(dossier / "com1");
  if (!tube.ok()) GTEST_SKIP() << "no named pipe";
  OptionsHote.com1 = tube.chemin();
  // The plot has to be longer than the pipe holds, otherwise the reader would never see it full.
  // This also renews dessin, which the last check uses.
  dessine_trace_long();
  tube.lit_puis_ferme();
  lance({"type i", "type t", "type c", "key Esc", "key Esc"});
  EXPECT_TRUE(message_en(50, 50, "ALERTE!", alerte_traceur));
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(Traceur, MissingLineConnectionNotEstablished) {
  OptionsHote.com1 = (dossier / "absent" / "com1.plt").string();
  lance({"type i", "type t", "type t", "key Esc", "key Esc"});
  EXPECT_TRUE(message_en(50, 50, "ALERTE!", alerte_traceur));
  EXPECT_EQ(ecran(), dessin);
}

// A pseudo-terminal: the plot's bytes as the far end reads them.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    char nom[256] = {};
    ok_ = ::openpty(&maitre_, &esclave_, nom, nullptr, nullptr) == 0;
    nom_ = nom;
    // Reads on the master never block; the waiting is done in poll, which has a time limit.
    if (ok_) ::fcntl(maitre_, F_SETFL, ::fcntl(maitre_, F_GETFL) | O_NONBLOCK);
  }
  ~PseudoTerminal() {
    // The thread must be finished before the descriptors are closed, since it still polls and
    // reads maitre_.
    arrete();
    if (ok_) {
      ::close(maitre_);
      ::close(esclave_);
    }
  }
  bool ok() const { return ok_; }
  const std::string& nom() const { return nom_; }
  // Reads the far end in a thread until arrete().
  void lit() {
    lecteur_ = std::thread([this] {
      for (;;) {
        pollfd p{maitre_, POLLIN, 0};
        // Waits at most 20 ms, so that a stop request is noticed even when nothing arrives.
        const int pret = ::poll(&p, 1, 20);
        if (pret > 0) {
          char tampon[4096];
          const ssize_t n = ::read(maitre_, tampon, sizeof tampon);
          if (n > 0) recus_.append(tampon, static_cast<std::size_t>(n));
          // Goes back to poll without looking at fin_, so bytes already in the line are all
          // collected before the thread stops.
          continue;
        }
        if (fin_) break;
      }
    });
  }
  // Stops the reader and returns what it collected. The join makes recus_ readable from this
  // thread. A second call, such as the destructor's, finds nothing to join and returns the same
  // bytes.
  std::string arrete() {
    if (lecteur_.joinable()) {
      fin_ = true;
      lecteur_.join();
    }
    return recus_;
  }

 private:
  // The slave end is kept open here although only the program writes to it. If the program held
  // the only one, closing it would make poll report a hang-up each time, and the loop in lit would
  // not reach its test of fin_.
  int maitre_ = -1, esclave_ = -1;
  bool ok_ = false;
  std::string nom_;
  std::thread lecteur_;
  // Atomic because it is set in one thread and read in the other. recus_ needs no such protection:
  // it is read only after the join, or when no reader was started.
  std::atomic<bool> fin_{false};
  std::string recus_;
};

TEST_F(Traceur, PseudoTerminalReceivesTheFileBytes) {
  PseudoTerminal pty;
  if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal";
  OptionsHote.com1 = pty.nom();
  pty.lit();
  lance({"type i", "type t", "type t", "key Esc"});
  const std::string recus = pty.arrete();
  EXPECT_EQ(recus, trace_du_dessin(true));
  EXPECT_FALSE(contient("avec le traceur."));
}

TEST_F(Traceur, WithoutClearToSendGivesUpAfterTenSeconds) {
  PseudoTerminal pty;  // nobody reads the far end: the line fills up and holds the bytes
  if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal";
  OptionsHote.com1 = pty.nom();
  dessine_trace_long();
  const std::int64_t debut = Millisecondes();
  lance({"type i", "type t", "type c", "key Esc", "key Esc"});
  EXPECT_GE(Millisecondes() - debut, 10000);
  EXPECT_TRUE(message_en(50, 50, "ALERTE!", alerte_traceur));
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(Traceur, EscapeCancelsTheWait) {
  PseudoTerminal pty;
  if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal";
  OptionsHote.com1 = pty.nom();
  dessine_trace_long();
  const std::int64_t debut = Millisecondes();
  // One Esc more than in the test above, held back by "after 50" so that it arrives during the
  // wait. It ends the wait, the next closes the alert and the last leaves the menu.
  lance({"type i", "type t", "type c", "after 50", "key Esc", "key Esc", "key Esc"});
  EXPECT_LT(Millisecondes() - debut, 10000);
  EXPECT_TRUE(message_en(50, 50, "ALERTE!", alerte_traceur));
}

// The virtual devices: pages in the problem directory, read back.
class Virtuel : public Impression {
 protected:
  // True for any colour but 0, since the printed copy is black and white. The drawing is stored
  // row by row, MaxX() + 1 pixels to a row.
  bool lit_pixel(int x, int r) const { return dessin[static_cast<std::size_t>(r) * (bgi::MaxX() + 1) + x] != 0; }
};

TEST_F(Virtuel, CopyReadBackInTheRightPlaces) {
  lance({"type i", "type i", "type g", "key Enter", "key Esc"});
  const std::string pdf = (dossier / "impression-001.pdf").string();
  ASSERT_EQ(test::NombrePagesPdf(pdf), 1);
  test::PagePdf page;
  // At 360 dots per inch a printed dot is 4 pixels wide and the pins are 5 pixels apart, so
  // sampling at the centre of each dot keeps clear of rounding at the edges.
  const double dpi = 360;
  ASSERT_TRUE(test::LisPagePdf(pdf, 0, dpi, page));
  // Band b is printed 21/216 inch under the one before (after the spacing
  // command's own line feed), pins 1/72 inch apart, so the last row of a band
  // and the first of the next fall on the same line; dots are 1/90 inch wide,
  // from a left margin of 0.135 inch under a top limit of 0.25 inch.
  int noirs = 0;
  for (int r = 0; r <= bgi::MaxY(); ++r) {
    const int b = r / 8, k = r % 8;
    const int py = static_cast<int>((0.25 + 21.0 / 216.0 * (b + 1) + (k + 0.5) / 72.0) * dpi);
    for (int x = 0; x <= bgi::MaxX(); ++x) {
      // On such a shared line a dot is black if either of the two rows is lit, hence the look at
      // the row before for the first pin and the row after for the last.
      const bool attendu = lit_pixel(x, r) || (k == 0 && r > 0 && lit_pixel(x, r - 1)) ||
                           (k == 7 && r < bgi::MaxY() && lit_pixel(x, r + 1));
      const int px = static_cast<int>((0.135 + (x + 0.5) / 90.0) * dpi);
      const bool noir = page.Gris(px, py) < 128;
      noirs += noir;
      ASSERT_EQ(noir, attendu) << "pixel " << x << ", " << r;
    }
  }
  // Makes sure that the loop compared a real drawing, since a blank page would also match an empty
  // screen.
  EXPECT_GT(noirs, 600);
  EXPECT_TRUE(std::filesystem::exists(dossier / "impression-001.pdf"));
  EXPECT_FALSE(std::filesystem::exists(dossier / "impression-002.pdf"));
}

TEST_F(Virtuel, FreeNumbersNeverOverwriting) {
  // Takes number 001 in advance: the two jobs must use 002 and 003 and leave this content alone.
  std::ofstream(dossier / "impression-001.pdf") << "ancien";
  lance({"type i", "type i", "type d", "type Essai", "key Enter", "key Esc"});
  lance({"type i", "type i", "type d", "key Enter", "key Esc"});
  EXPECT_EQ(lis(dossier / "impression-001.pdf"), "ancien");
  test::PagePdf page;
  ASSERT_TRUE(test::LisPagePdf((dossier / "impression-002.pdf").string(), 0, 72, page));
  EXPECT_NE(page.texte.find("Essai"), std::string::npos);
  EXPECT_NE(page.texte.find("Donn\u00e9es du probl\u00e9me:"), std::string::npos) << page.texte;
  EXPECT_NE(page.texte.find("t0="), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dossier / "impression-003.pdf"));
  // Nothing but the pages: no temporary file is left.
  int fichiers = 0;
  for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(dossier)) ++fichiers;
  EXPECT_EQ(fichiers, 3);
}

TEST_F(Virtuel, PngAndChosenName) {
  OptionsHote.lpt1 = (dossier / "copie.png").string();
  lance({"type i", "type i", "type g", "key Enter", "key Esc"});
  lance({"type i", "type i", "type g", "key Enter", "key Esc"});
  // The PNG signature has one byte before the letters, hence the start at 1. The second copy gets
  // a numbered name and does not replace the first.
  EXPECT_EQ(lis(dossier / "copie.png").substr(1, 3), "PNG");
  EXPECT_EQ(lis(dossier / "copie-001.png").substr(1, 3), "PNG");
}

TEST_F(Virtuel, ConverterGivesTheSamePage) {
  // The same job is sent twice, once as raw bytes to a .prn file for the converter and once
  // straight to a PDF. The results are compared as rendered pixels and text, not as file bytes.
  OptionsHote.lpt1 = (dossier / "capture.prn").string();
  lance({"type i", "type i", "type c", "type Lorenz", "key Enter", "key Esc"});
  InitPlateforme();
  OptionsHote.lpt1 = (dossier / "programme.pdf").string();
  lance({"type i", "type i", "type c", "type Lorenz", "key Enter", "key Esc"});
  const std::string commande = std::string(VORN_PAGE_PATH) + " " + (dossier / "capture.prn").string() + " " +
                               (dossier / "converti.pdf").string();
  ASSERT_EQ(std::system(commande.c_str()), 0);
  test::PagePdf programme, converti;
  ASSERT_TRUE(test::LisPagePdf((dossier / "programme.pdf").string(), 0, 100, programme));
  ASSERT_TRUE(test::LisPagePdf((dossier / "converti.pdf").string(), 0, 100, converti));
  EXPECT_EQ(programme.gris, converti.gris);
  EXPECT_EQ(programme.texte, converti.texte);
  EXPECT_NE(programme.texte.find("Choix repres.: plane"), std::string::npos) << programme.texte;
}

TEST_F(Virtuel, PlotterDrawsTheStrokes) {
  lance({"type i", "type t", "type t", "key Esc"});
  lance({"type i", "type t", "type c", "key Esc"});
  const std::string svg = lis(dossier / "trace-001.svg");
  ASSERT_FALSE(svg.empty());
  EXPECT_TRUE(std::filesystem::exists(dossier / "trace-002.svg"));
  // One stroke per run of lit pixels longer than one pixel, in the sheet's
  // plotter units; runs of one pixel are dots.
  std::vector<TraitTraceur> traits;
  std::string erreur;
  // Parses the plot expected for the saved drawing back into strokes, to have an independent count
  // to hold against the SVG.
  ASSERT_TRUE(LisFluxTraceur(trace_du_dessin(true), traits, erreur)) << erreur;
  std::size_t lignes = 0;
  for (const TraitTraceur& t : traits) lignes += !t.EstPoint();
  std::size_t chemins = 0;
  // Counts the line segments in the SVG by their " L " command; dots must not add to the count, as
  // only strokes that are not points were counted above.
  for (std::size_t i = svg.find(" L "); i != std::string::npos; i = svg.find(" L ", i + 1)) ++chemins;
  EXPECT_EQ(chemins, lignes);
  EXPECT_GT(lignes, 100u);
}

}  // namespace
}  // namespace vorn
