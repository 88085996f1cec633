// Printer and serial sinks. A sink is chosen from its option once, at first
// use: virtual device (bytes kept for the job, drawn at its end by the
// devices' renderer), raw sink (a file, a named pipe, a printer device), or,
// for the serial line, a terminal device driven through termios.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "render/dessin.h"
#include "render/fichier_page.h"
#include "render/format_fichier.h"
#include "base/cp437.h"
#include "base/ouverture.h"
#include "platform/options.h"
#include "platform/peripheriques.h"
#include "platform/plateforme.h"

namespace vorn {

namespace {

constexpr std::uint8_t imprimante_erreur = 0x08;
constexpr int numero_max = 99999;

enum class Sorte { Virtuel, Brut, Terminal };

struct Sortie {
  bool choisie = false;
  Sorte sorte = Sorte::Virtuel;
  std::string chemin;       // the option's path (empty: virtual with default names)
  FormatPage format = FormatPage::Pdf;
  int fd = -1;
  bool deja_ouverte = false;  // a raw file reopened after a failure is appended to
  std::string travail;        // the virtual device's job
};

Sortie imprimante;
Sortie serie;

// A named pipe whose reader has gone answers a write with SIGPIPE, which would
// end the program there and then: while a sink is written the signal is
// ignored, so that the write fails (EPIPE) as a printer or a line that went
// away, and the job stops with its box.
class SansSigpipe {
 public:
  SansSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &avant_);
  }
  ~SansSigpipe() { ::sigaction(SIGPIPE, &avant_, nullptr); }
  SansSigpipe(const SansSigpipe&) = delete;
  SansSigpipe& operator=(const SansSigpipe&) = delete;

 private:
  struct sigaction avant_ {};
};

void ferme(Sortie& s) {
  if (s.fd >= 0) ::close(s.fd);
  s = Sortie{};
}

// Console lines are code page 437: a character the page lacks becomes "?".
void console(const std::string& utf8) {
  Chaine ligne;
  if (!DepuisUtf8(utf8, ligne)) {
    ligne.clear();
    std::size_t i = 0;
    while (i < utf8.size()) {
      char32_t c = 0;
      if (!DecodeUtf8(utf8, i, c)) {
        ++i;
        c = '?';
      }
      const int octet = UnicodeVersCp437(c);
      ligne += octet > 0 ? static_cast<char>(octet) : '?';
    }
  }
  EcritConsole(ligne);
}

void choisit_imprimante() {
  Sortie& s = imprimante;
  if (s.choisie) return;
  s.choisie = true;
  s.chemin = OptionsHote.lpt1;
  const FormatFichier format = FormatDuNom(s.chemin);
  if (s.chemin.empty() || format == FormatFichier::Pdf) {
    s.sorte = Sorte::Virtuel;
  } else if (format == FormatFichier::Png) {
    s.sorte = Sorte::Virtuel;
    s.format = FormatPage::Png;
  } else {
    s.sorte = Sorte::Brut;
  }
}

void choisit_serie() {
  Sortie& s = serie;
  if (s.choisie) return;
  s.choisie = true;
  s.chemin = OptionsHote.com1;
  if (s.chemin.empty() || FormatDuNom(s.chemin) == FormatFichier::Svg) {
    s.sorte = Sorte::Virtuel;
    return;
  }
  struct stat info {};
  s.sorte = ::stat(s.chemin.c_str(), &info) == 0 && S_ISCHR(info.st_mode) ? Sorte::Terminal : Sorte::Brut;
}

// Opens a raw sink for writing: a regular file is created or emptied the
// first time and appended to after; a device or a named pipe is opened as it
// is. The open never waits (a pipe without a reader is refused).
void ouvre_brut(Sortie& s) {
  if (s.fd >= 0) return;
  const int drapeaux = O_WRONLY | O_CREAT | (s.deja_ouverte ? O_APPEND : O_TRUNC);
  s.fd = OuvreDescripteur(s.chemin, drapeaux, SorteFichier::PeripheriqueOuTube);
  if (s.fd >= 0) s.deja_ouverte = true;
}

// A terminal stays non-blocking: a byte the line cannot take waits in the
// caller, which can give up. A character device that is not a terminal is a
// raw sink after all.
void ouvre_terminal(Sortie& s) {
  if (s.fd >= 0) return;
  s.fd = OuvreDescripteur(s.chemin, O_RDWR, SorteFichier::Peripherique);
  if (s.fd < 0) return;
  if (::isatty(s.fd) == 0) {
    s.sorte = Sorte::Brut;
    return;
  }
  const int drapeaux = ::fcntl(s.fd, F_GETFL);
  if (drapeaux >= 0) ::fcntl(s.fd, F_SETFL, drapeaux | O_NONBLOCK);
}

speed_t vitesse(int bauds) {
  switch (bauds) {
    case 110: return B110;
    case 150: return B150;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    default: return B9600;
  }
}

// The names of a virtual device's next file, in the order tried: the
// option's own path first, then NAME-NNN.EXT beside it; without the option
// PREFIX-NNN.EXT in the directory.
class NomsPage {
 public:
  NomsPage(const Sortie& s, const std::string& repertoire, const std::string& prefixe, const std::string& extension)
      : option_(s.chemin), extension_(extension) {
    if (!option_.empty()) {
      base_ = option_.substr(0, option_.size() - extension.size());
    } else {
      base_ = repertoire;
      if (!base_.empty() && base_.back() != '/') base_ += '/';
      base_ += prefixe;
    }
  }
  // The first name (where the temporary file goes: all are in its directory).
  std::string premier() const { return option_.empty() ? nom(1) : option_; }
  // Gives `page` the first free name; false with a message.
  bool publie(PageProvisoire& page, std::string& chemin, std::string& erreur) const {
    if (!option_.empty()) {
      chemin = option_;
      const EcriturePage e = page.Publie(chemin, false, erreur);
      if (e != EcriturePage::Existe) return e == EcriturePage::Faite;
    }
    for (int numero = 1; numero <= numero_max; ++numero) {
      chemin = nom(numero);
      const EcriturePage e = page.Publie(chemin, false, erreur);
      if (e != EcriturePage::Existe) return e == EcriturePage::Faite;
    }
    erreur = "plus de nom libre pour " + base_ + "-NNN" + extension_;
    return false;
  }

 private:
  std::string nom(int numero) const {
    char suffixe[16];
    std::snprintf(suffixe, sizeof suffixe, "-%03d", numero);
    return base_ + suffixe + extension_;
  }
  std::string option_;
  std::string extension_;
  std::string base_;
};

// The names in the problem directory; in the current directory when no file
// can be made there (the examples' folder of an installed tree is read only).
NomsPage noms_page(const Sortie& s, const std::string& repertoire, const std::string& prefixe,
                   const std::string& extension) {
  NomsPage noms(s, repertoire, prefixe, extension);
  if (!s.chemin.empty() || repertoire.empty()) return noms;
  PageProvisoire essai;
  std::string erreur;
  if (essai.Cree(noms.premier(), erreur)) return noms;
  return NomsPage(s, "", prefixe, extension);
}

}  // namespace

void FermePeripheriques() {
  ferme(imprimante);
  ferme(serie);
}

std::uint8_t EtatImprimante() {
  choisit_imprimante();
  if (imprimante.sorte == Sorte::Virtuel) return ImprimanteEnLigne;
  ouvre_brut(imprimante);
  return imprimante.fd >= 0 ? ImprimanteEnLigne : imprimante_erreur;
}

bool EcritImprimante(std::string_view octets) {
  choisit_imprimante();
  Sortie& s = imprimante;
  if (s.sorte == Sorte::Virtuel) {
    s.travail.append(octets);
    return true;
  }
  if (s.fd < 0) return false;
  const SansSigpipe sans_sigpipe;
  if (EcritTout(s.fd, octets)) return true;
  ::close(s.fd);
  s.fd = -1;
  return false;
}

bool FinImpression(const std::string& repertoire) {
  choisit_imprimante();
  Sortie& s = imprimante;
  if (s.sorte != Sorte::Virtuel || s.travail.empty()) return true;
  std::string erreur, chemin;
  const std::string extension = s.format == FormatPage::Png ? ".png" : ".pdf";
  bool fait = false;
  const bool montree = PlateformeActive().MontreImpression(s.travail, fait, chemin, erreur);
  if (!montree) {
    // The pages go to a temporary file as they are drawn, which then takes
    // the first free name.
    const NomsPage noms = noms_page(s, repertoire, "impression", extension);
    PageProvisoire page;
    const SortieOctets sortie = [&page](std::string_view morceau) { return page.Ecris(morceau); };
    fait = page.Cree(noms.premier(), erreur) && RendFluxImprimante(s.travail, s.format, sortie, erreur) &&
           noms.publie(page, chemin, erreur);
  }
  s.travail.clear();
  console(fait ? (montree ? chemin : "Impression écrite dans " + chemin) : "Impression non écrite: " + erreur);
  return fait;
}

bool CtsSerie() {
  choisit_serie();
  Sortie& s = serie;
  if (s.sorte == Sorte::Virtuel) return true;
  if (s.sorte == Sorte::Terminal) ouvre_terminal(s);
  if (s.sorte == Sorte::Brut) ouvre_brut(s);
  if (s.fd < 0) return false;
  if (s.sorte == Sorte::Brut) return true;
  int lignes = 0;
  if (::ioctl(s.fd, TIOCMGET, &lignes) != 0) return true;  // no modem lines to read
  return (lignes & TIOCM_CTS) != 0;
}

bool InitialiseSerie(const ReglageSerie& reglage) {
  choisit_serie();
  Sortie& s = serie;
  if (s.sorte == Sorte::Virtuel) return true;
  if (s.fd < 0) return false;
  if (s.sorte == Sorte::Brut) return true;
  termios t{};
  if (::tcgetattr(s.fd, &t) != 0) return false;
  ::cfmakeraw(&t);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB);
  t.c_cflag |= CREAD | CLOCAL | CRTSCTS;
  switch (reglage.bits_donnees) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 8: t.c_cflag |= CS8; break;
    default: t.c_cflag |= CS7; break;
  }
  if (reglage.bits_arret == 2) t.c_cflag |= CSTOPB;
  if (reglage.parite == 'O') t.c_cflag |= PARENB | PARODD;
  if (reglage.parite == 'E') t.c_cflag |= PARENB;
  ::cfsetispeed(&t, vitesse(reglage.bauds));
  ::cfsetospeed(&t, vitesse(reglage.bauds));
  return ::tcsetattr(s.fd, TCSANOW, &t) == 0;
}

int EcritSerie(std::uint8_t octet) {
  choisit_serie();
  Sortie& s = serie;
  if (s.sorte == Sorte::Virtuel) {
    s.travail += static_cast<char>(octet);
    return 1;
  }
  if (s.fd < 0) return -1;
  const SansSigpipe sans_sigpipe;
  for (;;) {
    const ssize_t n = ::write(s.fd, &octet, 1);
    if (n == 1) return 1;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    return -1;
  }
}

bool FinTrace(const std::string& repertoire) {
  choisit_serie();
  Sortie& s = serie;
  if (s.sorte != Sorte::Virtuel || s.travail.empty()) return true;
  std::string octets, erreur, chemin;
  const NomsPage noms = noms_page(s, repertoire, "trace", ".svg");
  PageProvisoire page;
  const bool fait = RendFluxTraceur(s.travail, octets, erreur) && page.Cree(noms.premier(), erreur) &&
                    page.Ecris(octets) && noms.publie(page, chemin, erreur);
  if (fait) PlateformeActive().TraceEcrit(chemin);
  s.travail.clear();
  console(fait ? "Tracé écrit dans " + chemin : "Tracé non écrit: " + erreur);
  return fait;
}

}  // namespace vorn
