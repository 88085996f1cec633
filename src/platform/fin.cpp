// The ends of the program: TermineProgramme with the end screen of a window,
// the ends the program did not choose (FinImposee) and the signals that ask
// for one.
//
// End screen. Console lines written in text mode are kept as the rows of an
// 80 x 25 text screen (a longer line goes on in the next row, the oldest rows
// scroll away); entering graphics mode forgets them. When a program in a
// window ends with rows kept, the window shows them, 8 x 16 pixels a
// character, light grey on black, at 4:3 like every mode, until a key, a
// click (a button pressed after the screen appeared) or the window's close;
// the waits are the ordinary ones, so a script's snaps see the screen and its
// next key or click ends it. A script used up ends it at once.
//
// Signals. SIGTERM and SIGHUP, when the program runs in a window, only note
// their number and write one byte to a pipe whose read end the backend's
// wait watches; the seam acts on them at the next pump of host events (every
// key test of a computation within a few ms, every wait at once), outside
// the handler, through the imposed end. The handler is reset by its first
// call, so a second signal ends the process at once if the program never
// gets back to a key test. A signal the program was started ignoring (nohup)
// stays ignored.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "base/cp437.h"
#include "base/temporaire.h"
#include "bgi/police8x16.h"
#include "platform/etat_plateforme.h"
#include "platform/peripheriques.h"
#include "platform/trace.h"

namespace vorn {

using namespace plateforme_interne;

namespace {

constexpr int colonnes_texte = 80;
constexpr std::size_t lignes_ecran_texte = 25;
constexpr int largeur_caractere = 8;
constexpr int hauteur_caractere = 16;
constexpr std::uint8_t couleur_texte = 7;  // light grey on black (0)
constexpr std::uint64_t generation_ecran_fin = ~std::uint64_t{0};

volatile std::sig_atomic_t signal_recu = 0;
std::array<int, 2> tube_reveil = {-1, -1};
constexpr std::array<int, 2> signaux_fin = {SIGTERM, SIGHUP};

extern "C" void note_signal(int numero) {
  if (signal_recu == 0) signal_recu = numero;
  if (tube_reveil[1] >= 0) {
    const char octet = 1;
    const ssize_t ecrits = ::write(tube_reveil[1], &octet, 1);
    (void)ecrits;
  }
}

// The trace, the sinks and the backend closed, the streams flushed.
void ferme_tout(int code) {
  TraceSortie(code);
  FermeTrace();
  FermePeripheriques();
  if (etat.plateforme) etat.plateforme->Arrete();
  std::fflush(stdout);
  std::fflush(stderr);
}

bool ecran_fin_voulu() {
  return etat.fenetre && !etat.lignes_texte.empty() && plateforme().MontreFinEnTexte() && plateforme().EcranDisponible();
}

// The rows kept, drawn into a 640 x 400 screen of colour numbers.
std::vector<std::uint8_t> compose_ecran_fin() {
  const int largeur = colonnes_texte * largeur_caractere;
  const int hauteur = static_cast<int>(lignes_ecran_texte) * hauteur_caractere;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(largeur) * static_cast<std::size_t>(hauteur), 0);
  int rangee = 0;
  for (const Chaine& ligne : etat.lignes_texte) {
    for (std::size_t c = 0; c < ligne.size() && c < static_cast<std::size_t>(colonnes_texte); ++c) {
      const auto& glyphe = bgi::Police8x16[static_cast<unsigned char>(ligne[c])];
      for (int r = 0; r < hauteur_caractere; ++r) {
        const std::uint8_t bits = glyphe[static_cast<std::size_t>(r)];
        std::uint8_t* point = &pixels[static_cast<std::size_t>(rangee * hauteur_caractere + r) * largeur +
                                      c * largeur_caractere];
        for (int b = 0; b < largeur_caractere; ++b) {
          if ((bits & (0x80 >> b)) != 0) point[b] = couleur_texte;
        }
      }
    }
    ++rangee;
  }
  return pixels;
}

// Shows the end screen until a key, a click, the window's close, or the end
// of a used-up script.
void montre_ecran_fin(int code) {
  etat.code_fin = code;
  etat.ecran_fin = compose_ecran_fin();
  if (!OuvreEcranGraphique(colonnes_texte * largeur_caractere,
                           static_cast<int>(lignes_ecran_texte) * hauteur_caractere)) {
    etat.ecran_fin.clear();
    return;
  }
  etat.compteur_souris = -1;
  etat.clavier.clear();
  etat.boutons_tapes = 0;
  int tenus = etat.boutons;  // buttons already down do not count
  const bool scripte = !etat.script.empty();
  for (;;) {
    if (ToucheEnAttente()) break;
    const int boutons = etat.boutons | etat.boutons_tapes;
    etat.boutons_tapes = 0;
    if ((boutons & ~tenus) != 0) break;
    tenus &= boutons;
    if (scripte && !ScriptEnCours() && etat.apres_restant < 0) break;
    AttendsEntree();
  }
}

[[noreturn]] void fin_sur_signal(int numero) {
  if (!etat.fin_en_cours) {
    etat.fin_en_cours = true;
    if (etat.avant_fin_imposee != nullptr) etat.avant_fin_imposee();
  }
  ferme_tout(128 + numero);
  // The outputs being written go with the program (an export, a page).
  RetireTemporairesEnCours();
  struct sigaction defaut {};
  defaut.sa_handler = SIG_DFL;
  sigemptyset(&defaut.sa_mask);
  ::sigaction(numero, &defaut, nullptr);
  sigset_t ensemble;
  sigemptyset(&ensemble);
  sigaddset(&ensemble, numero);
  ::sigprocmask(SIG_UNBLOCK, &ensemble, nullptr);
  ::raise(numero);
  std::_Exit(128 + numero);
}

}  // namespace

namespace plateforme_interne {

VueEcran ecran_montre() {
  if (etat.ecran_fin.empty()) return EcranCourant();
  VueEcran ecran;
  ecran.largeur = colonnes_texte * largeur_caractere;
  ecran.hauteur = static_cast<int>(lignes_ecran_texte) * hauteur_caractere;
  ecran.pixels = etat.ecran_fin.data();
  ecran.generation = generation_ecran_fin;
  return ecran;
}

void note_ligne_texte(const Chaine& ligne) {
  std::size_t debut = 0;
  do {
    etat.lignes_texte.push_back(ligne.substr(debut, colonnes_texte));
    debut += colonnes_texte;
  } while (debut < ligne.size());
  while (etat.lignes_texte.size() > lignes_ecran_texte) etat.lignes_texte.pop_front();
}

void arme_signaux() {
  if (tube_reveil[0] < 0 && ::pipe2(tube_reveil.data(), O_CLOEXEC | O_NONBLOCK) != 0) tube_reveil = {-1, -1};
  for (const int numero : signaux_fin) {
    struct sigaction avant {};
    if (::sigaction(numero, nullptr, &avant) != 0 || avant.sa_handler == SIG_IGN) continue;
    struct sigaction garde {};
    garde.sa_handler = &note_signal;
    sigemptyset(&garde.sa_mask);
    garde.sa_flags = SA_RESETHAND | SA_RESTART;
    ::sigaction(numero, &garde, nullptr);
  }
}

void verifie_signal() {
  if (signal_recu != 0) fin_sur_signal(signal_recu);
}

}  // namespace plateforme_interne

int DescripteurReveil() { return tube_reveil[0]; }

void PoseAvantFinImposee(AvantFinImposee routine) { etat.avant_fin_imposee = routine; }

void FinImposee(int code) {
  if (etat.fin_en_cours) TermineProgramme(etat.ecran_fin.empty() ? code : etat.code_fin);
  etat.fin_en_cours = true;
  if (etat.avant_fin_imposee != nullptr) etat.avant_fin_imposee();
  TermineProgramme(code);
}

void TermineProgramme(int code) {
  if (!etat.fin_en_cours) {
    etat.fin_en_cours = true;
    if (ecran_fin_voulu()) montre_ecran_fin(code);
    code = etat.ecran_fin.empty() ? code : etat.code_fin;
  }
  ferme_tout(code);
  std::exit(code);
}

}  // namespace vorn
