// The host platform: the one seam between the program and the machine it runs on.
//
// The program is single-threaded and procedural, so the seam is a set of free
// functions (below) that every unit calls directly. They are implemented once,
// in plateforme.cpp, over the active backend: an object of the small interface
// `Plateforme` (end of this file) with two implementations, the SDL2 window
// (platform/sdl/) and the headless backend (platform/). main() installs
// the backend with `DemarrePlateforme`; code that runs without it (unit tests)
// gets a headless backend on first use.
//
// What lives here and nowhere else: the keyboard buffer with DOS semantics, the
// mouse driver (reset, show/hide counter, position, buttons), the one wait
// primitive of waiting loops, delays and the millisecond clock, console lines,
// the printer and serial byte sinks, the memory and disk figures the program
// sees, the data directory, program end, the window (shown in graphics mode,
// closed in text mode) and the scripted input and trace of test runs (see
// script.h and trace.h for their formats).
//
// Waiting versus computing. Loops that wait for the user (menus, message boxes,
// title screens, cursors, the line editor) test for a key, poll the mouse, and
// when nothing came call `AttendsEntree`, which presents the frame and blocks
// until the next host event (or the next due presentation): an idle window
// takes no time at all. Computation loops (a run, the limits pre-pass) only
// call `ToucheEnAttente`, which costs nanoseconds when nothing is pending and
// presents the frame at most about 60 times a second. A script relies on that
// difference: its events are handed over when the program calls
// `AttendsEntree` (or after `after N` key tests).
//
// Ends the program did not choose. Closing the window (or its destruction by
// another client), the loss of the display and, in a window, SIGTERM or SIGHUP
// end the program through `FinImposee`: the routine the program installed with
// `PoseAvantFinImposee` runs first (the solvers save a changed problem to their
// recovery file and say so in a console line), then the program ends with
// status 0 for a close, 1 for a lost display, 128 + the signal's number for a
// signal (the signal itself is raised again, so that the parent sees it).
// A second such signal while the first waits to be handled ends the process
// at once.
//
// The end in a window. When a program that runs in a desktop window (not a
// batch run, not the page, which shows console lines itself) ends after
// writing console lines in text mode (a fatal error report, the
// line naming the recovery file), TermineProgramme shows those lines in the
// window as the text screen left them (80 x 25 characters of the 8 x 16
// font, light grey on black) and waits for a key, a click or the window's
// close before ending with the status it was given. Under a script that wait
// takes the script's next event like any other, and does not wait at all once
// the script is used up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"
#include "base/vue_ecran.h"

namespace vorn {

// ---------------------------------------------------------------------------
// Start-up and end

class Plateforme;
struct DescriptionProgramme;
using FabriquePlateforme = std::unique_ptr<Plateforme> (*)(const std::string& titre);

// Reads the options (options.h: the host's and `programme`'s own) out of argv,
// loads the script and opens the trace they name, creates the backend
// (headless with --headless or when `fenetre` is null, else
// `fenetre(programme.nom)`) and installs it. The program's name ("vorn2") is
// used for the window title and messages. On success
// `arguments` holds the program's own arguments (argv without argv[0] and
// without the host options) and the result is -1. Otherwise the result is the
// exit status main must return at once: 0 after --help (usage printed on
// stdout), 2 after a bad option or a malformed script (message on stderr).
// On success it has also told the graphics library what detection finds
// (--adapter), where the stroked fonts are (--fonts) and installed the hook
// that traces drawn texts. Call once, first thing in main, before any other
// seam function:
//   std::vector<std::string> arguments;
//   const int statut = DemarrePlateforme(argc, argv, description, &CreePlateformeSdl, arguments);
//   if (statut >= 0) return statut;
// (pass nullptr instead of &CreePlateformeSdl in a build without SDL).
int DemarrePlateforme(int argc, char** argv, const DescriptionProgramme& programme, FabriquePlateforme fenetre,
                      std::vector<std::string>& arguments);

// Installs `plateforme` as the active backend (replacing and destroying the
// previous one). Used by DemarrePlateforme and by tests. Never null.
void InstallePlateforme(std::unique_ptr<Plateforme> plateforme);

// Puts every piece of seam state back to its start value: headless backend,
// default options, empty keyboard buffer, no script, no trace, no sinks, mouse
// reset, clock at 0. Tests call it in SetUp.
void InitPlateforme();

// Ends the program with exit status `code`: in a window, first the end screen
// of the console lines written since text mode began, if any (see above);
// then writes "exit CODE" to the trace, flushes and closes the trace and the
// device sinks, closes the window, exits the process. Does not return. Every
// end of the program goes through here (normal end, failures, fatal error
// reports, imposed ends). May be called at any time, also before
// DemarrePlateforme.
[[noreturn]] void TermineProgramme(int code);

// The exit status of an end on a lost display.
constexpr int CodeSortieEcranPerdu = 1;

// What the program does before an end it did not choose (see above), called
// at most once, with the window as it was; null: nothing. InitPlateforme
// removes it.
using AvantFinImposee = void (*)();
void PoseAvantFinImposee(AvantFinImposee routine);

// An end the program did not choose, with status `code` (0 closed,
// CodeSortieEcranPerdu): the routine of PoseAvantFinImposee, then
// TermineProgramme(code) without the end screen. During the end screen, the
// end with the status already given. Backends call it when the display is
// lost, from wherever they notice it (then nothing may be drawn any more).
[[noreturn]] void FinImposee(int code);

// A descriptor that becomes readable when a signal asks the program to end:
// a window backend's wait watches it beside its own events, so that the end
// comes at once. -1 when no signal is watched.
int DescripteurReveil();

// ---------------------------------------------------------------------------
// Keyboard (DOS semantics)

// True when a key code is waiting in the keyboard buffer. Cheap enough to call
// once per integration step: it pumps host events only every few milliseconds
// and presents the frame at most ~60 times a second. Counts one key test for a
// script's `after N`. Never blocks, never sleeps.
bool ToucheEnAttente();

// The key test of a computation loop (a run, the limits pre-pass): as
// ToucheEnAttente. A computation never waits for a script, whose events are
// handed over at waits only. Headless, when the buffer is empty and no
// `after` is being counted: a computation announced as ending by itself
// (AnnonceCalcul) goes on to its end, the script's events waiting for the
// waits that follow; any other goes on while the waits within it (menus,
// alerts) took an event since its previous key test, else carries out the
// snaps that come next in the script and ends the program with status 3 and
// one line saying why, so that an endless computation never hangs a scripted
// run. An `after N` lets it go on for N more key tests, and the event after
// it then reaches it.
bool ToucheEnCalcul();

// Tells the key tests of the computation about to start whether it ends by
// itself within a bound the computation sets (its end time reachable in few
// enough steps). Until the next call; false at start-up.
void AnnonceCalcul(bool fin_atteignable);

// Takes the next code from the keyboard buffer: a code page 437 character
// (Enter 13, Esc 27, Backspace 8, Tab 9), or 0 for an extended key, whose scan
// code is then the result of the next call (Up 72, Down 80, Left 75, Right 77,
// Home 71, End 79, PgUp 73, PgDn 81, Ins 82, Del 83, F1 59 .. F10 68); the
// names of these codes are in platform/touches.h.
// When the buffer is empty it waits (through AttendsEntree) until a key comes.
int LisTouche();

// The wait primitive of waiting loops: call it when a waiting loop found no key
// and no mouse change. Presents the frame, then sleeps until the next host
// event, or the time the frame may next be presented when it changed too
// soon after the last one (headless: the clock moves on a few ms). Hands
// over the next script event, if any (snap lines first; an extended key puts
// its two codes in the buffer together); an `after` being
// counted is not shortened. While the script has events, the window's own keys
// and mouse are ignored (closing it still ends the program). When the script
// is used up: headless, ends the program with status 3; window, real input
// takes over. Never call it from a computation loop.
void AttendsEntree();

// ---------------------------------------------------------------------------
// Pace of a run

// Called by the run loop once for every step it draws, just before it tests
// the keyboard. Holds the pace of --pace and of the window's Ctrl+F11 and
// Ctrl+F12 (steps drawn per second): when the step comes early it waits for
// its time, handling host events and presenting meanwhile (headless: the clock
// jumps). At the default pace (as fast as the machine) it only counts the
// step. Never changes what is computed.
void AllureTrace();

// The current pace in steps drawn per second; 0: as fast as the machine.
int AllureCourante();

// Sets the pace (clamped to 0..AllureMax of options.h) and shows it in the
// window title.
void PoseAllure(int pas_par_seconde);

// ---------------------------------------------------------------------------
// Time

// Waits `delai_ms` milliseconds (negative counts as 0). Presents the frame
// first. Window: real time, host events keep being handled (closing works).
// Headless: no real time passes, the clock jumps by `delai_ms`.
void Delai(int delai_ms);

// Milliseconds since the platform started (headless: the jumping clock, 0 at
// start). Monotonic.
std::int64_t Millisecondes();

// ---------------------------------------------------------------------------
// Mouse driver. The program's own layer (ui/souris.h) calls these only when a
// driver answered the reset. Positions are pixels of the current graphics mode.

constexpr int BoutonGauche = 1;
constexpr int BoutonDroit = 2;
constexpr int BoutonMilieu = 4;

// Reset and status: returns false when there is no mouse (--no-mouse), true
// otherwise. Resets the driver: cursor hidden (counter -1), pointer at the
// centre of the current mode (of 640 x 200 in text mode).
bool SourisInitialise();

// Show: the counter goes up by one unless it is already 0; the cursor is drawn
// over the presented image while the counter is 0. Never drawn into the
// framebuffer: getpixel and getimage never see it.
void SourisAffiche();

// Hide: the counter goes down by one (no lower bound).
void SourisMasque();

// Position and buttons: x, y in pixels of the current mode, buttons as bits
// (BoutonGauche | BoutonDroit | BoutonMilieu) held now.
void SourisLit(int& x, int& y, int& boutons);

// Moves the pointer to (x, y), clamped to the current mode.
void SourisPositionne(int x, int y);

// The counter as the driver holds it (0 shown, negative hidden). For tests.
int SourisCompteur();

// ---------------------------------------------------------------------------
// Screen

// What the backend presents: the framebuffer of the graphics library
// (base/vue_ecran.h, the one view of it).

// The current framebuffer of the graphics library (pixels null in text mode).
VueEcran EcranCourant();

// False when there is no display at all (no X server: window video start
// failed). Graphics start must then fail as for a missing driver
// ("driver non trouvé"). Headless: always true.
bool EcranDisponible();

// Entering graphics mode: shows (or resizes) the window for a mode of
// `largeur` x `hauteur` pixels, shown at 4:3. Returns false when no display is
// available (then nothing changed). Call after the graphics library has set
// the mode, before drawing is presented. Should the library's mode size change
// later without a call, the next presentation reopens at the new size.
bool OuvreEcranGraphique(int largeur, int hauteur);

// Text mode: closes (hides) the window; later console lines go to the terminal.
// Harmless when already in text mode.
void FermeEcranGraphique();

// True between OuvreEcranGraphique and FermeEcranGraphique.
bool EnModeGraphique();

// Presents the frame now if the window needs it (rarely needed: waiting,
// delays and key tests present on their own).
void PresenteEcran();

// ---------------------------------------------------------------------------
// Console (text mode). Lines are code page 437; written in UTF-8 with a line
// feed, and each one is traced as `console "..."`.

void EcritConsole(const Chaine& ligne);        // standard output (messages)
void EcritConsoleErreur(const Chaine& ligne);  // standard error (fatal reports)

// ---------------------------------------------------------------------------
// Devices: the printer (LPT1) and the serial line of the plotter (COM1).
//
// --lpt1=PATH: a name ending in ".pdf" or ".png" is the virtual printer
// writing that file; any other path (a printer device, a file, a named pipe)
// receives the raw bytes, created or emptied at first use and appended to
// for the rest of the run. Without the option, the virtual printer writes
// impression-NNN.pdf in the problem directory.
// --com1=PATH: ".svg" is the virtual plotter; a terminal device is set up
// through termios and its clear-to-send read from the modem lines; any other
// path receives the raw bytes. Without the option, the virtual plotter
// writes trace-NNN.svg in the problem directory.
// The virtual devices keep a job's bytes in memory and draw them into a new
// file at its end (FinImpression, FinTrace): written whole through a
// temporary file, never over an existing file (a name taken gets the next
// free number), and named in one console line. Sinks are opened on first
// use, so a bad path is only reported as a device that is not ready.

// The printer status byte as the BIOS printer service gave it: 0x90 (not
// busy, selected) when the sink is open (trying to open it if it is not) and
// its last write succeeded, 0x08 (input/output error) otherwise.
constexpr std::uint8_t ImprimanteEnLigne = 0x90;
std::uint8_t EtatImprimante();

// Sends bytes to the printer. False when they could not all be written: the
// sink is then closed, and the next EtatImprimante tries to open it again.
bool EcritImprimante(std::string_view octets);

// Ends a print job. Virtual printer: draws the job's bytes into a new file
// (its directory: `repertoire`, UTF-8, empty for the current directory, for
// the default names), writes the console line naming it, and forgets the
// bytes; false when the file could not be written (the console line says
// why). Raw sinks: nothing to do, true. A job without bytes writes nothing.
bool FinImpression(const std::string& repertoire);

// What the serial initialisation byte asks for, decoded by the caller.
struct ReglageSerie {
  int bauds = 9600;
  int bits_donnees = 7;
  int bits_arret = 2;
  char parite = 'N';  // 'N' none, 'O' odd, 'E' even
};

// Clear-to-send, opening the line on first use: true for the virtual plotter
// and raw sinks, the modem line's state for a terminal (true when the device
// cannot report it, as a pseudo-terminal); false when the line cannot be
// opened.
bool CtsSerie();

// Sets the line up (terminal: speed, data bits, parity and stop bits as
// asked, raw bytes, RTS/CTS flow control; others: nothing). False when the
// line is not open or refuses the settings.
bool InitialiseSerie(const ReglageSerie& reglage);

// Sends one byte: 1 when sent, 0 when the line cannot take it now (flow
// control holds it: try again later), -1 when the write failed.
int EcritSerie(std::uint8_t octet);

// Ends a plot: as FinImpression, for the virtual plotter's trace-NNN.svg.
bool FinTrace(const std::string& repertoire);

// ---------------------------------------------------------------------------
// Memory and disk as the program sees them.

// The largest free memory block in bytes: --memory=BYTES, else the host's
// available memory (at most 2^31 - 1).
std::int64_t PlusGrandBlocLibre();

// Free space in bytes of the disk holding `repertoire` (UTF-8 path; empty: the
// current directory): --disk-free=BYTES, else the real free space; -1 when the
// directory does not exist.
std::int64_t EspaceDisqueLibre(const std::string& repertoire);

// ---------------------------------------------------------------------------
// Data files (fonts, help file).

// Full path (UTF-8) of data file `nom`: the first of the current directory, the
// data folder beside the executable (../share/vorn from bin/), the configured
// data directory and, for the programs of a build, the source tree's data
// folder where a regular file of that name exists (a directory or a named pipe
// of that name is passed over); empty when none holds it.
std::string CheminDonnees(const std::string& nom);

// The directory of the stroked font files: --fonts=DIR, else the first of the
// data directories (as above) holding a "fonts" folder; empty when none.
std::string RepertoireFontes();

// After the stroked fonts were found missing: one line on standard error (not
// traced) naming the folders searched and the Debian package that provides
// the fonts.
void ExpliqueFontesManquantes();

// ---------------------------------------------------------------------------
// The backend interface. Only plateforme.cpp calls it; the two backends and
// test doubles implement it.

// One input from the host (window): a key code (as LisTouche returns them, an
// extended key being two events 0 and scan code), a pointer move or button
// change (x, y in pixels of the current mode), the window being closed, or one
// of the window's own keys that never reach the program: Ctrl+F5 (Instantane:
// a screenshot) and Ctrl+F11 / Ctrl+F12 (Allure, code -1 / +1: halve or
// double the pace of a run; code 0, from the browser page's toolbar: as fast
// as the machine).
struct EvenementHote {
  enum class Sorte { Touche, Souris, Fermeture, Instantane, Allure };
  Sorte sorte = Sorte::Touche;
  int code = 0;
  int x = 0;
  int y = 0;
  int boutons = 0;
};

// What is drawn over the presented image: our arrow cursor at (x, y).
struct CurseurSouris {
  bool visible = false;
  int x = 0;
  int y = 0;
};

class Plateforme {
 public:
  virtual ~Plateforme() = default;

  // False when the backend cannot show graphics at all. Constant after creation.
  virtual bool EcranDisponible() = 0;
  // Shows the window for a mode of largeur x hauteur; false when impossible.
  virtual bool OuvreEcran(int largeur, int hauteur) = 0;
  // Hides the window (text mode). Harmless when hidden.
  virtual void FermeEcran() = 0;
  // Shows `ecran` with `curseur` drawn over it (never into `ecran`). Only
  // called between OuvreEcran and FermeEcran, with the mode's size.
  virtual void Presente(const VueEcran& ecran, const CurseurSouris& curseur) = 0;
  // Appends the host events that arrived since the last call; never blocks.
  virtual void Pompe(std::vector<EvenementHote>& recus) = 0;
  // Sleeps until a host event arrives or `delai_max_ms` passed (headless: the
  // clock moves on by delai_max_ms); AttenteIllimitee: until a host event
  // (or, in a window, DescripteurReveil becoming readable). A backend that
  // cannot wake on its events sleeps a short while instead.
  static constexpr int AttenteIllimitee = -1;
  virtual void AttendsHote(int delai_max_ms) = 0;
  // Sleeps `delai_ms` (headless: the clock jumps).
  virtual void Dors(int delai_ms) = 0;
  // Milliseconds since creation, monotonic.
  virtual std::int64_t Millisecondes() = 0;
  // True when a reading of Millisecondes costs far more than a key test (the
  // browser's clock): a fast computation's key tests then read it about once
  // a millisecond instead of on one test in eight.
  virtual bool HorlogeCouteuse() { return false; }
  // True when real keyboard and mouse input exists (the window), which takes
  // over when a script is used up.
  virtual bool EntreeReelle() = 0;
  // Moves the host pointer to pixel (x, y) of the mode (window: warps the
  // system pointer so that later moves start from there). Default: nothing.
  virtual void PlacePointeur(int x, int y) {
    (void)x;
    (void)y;
  }
  // Told by AttendsEntree, each time round, that the program now waits for
  // the user's input (not a delay, not a computation). Default: nothing.
  virtual void EntreeAttendue() {}
  // Shows `titre` as the window's title. Default: nothing.
  virtual void PoseTitre(const std::string& titre) { (void)titre; }
  // True when the program's last console lines are to be shown in the window
  // at its end (see "The end in a window"): a desktop window, whose user may
  // never see the terminal. Default: false (the page shows them itself).
  virtual bool MontreFinEnTexte() { return false; }
  // The virtual printer's pages of a finished job (the bytes of `flux`):
  // true when the backend shows them itself (the browser page draws them),
  // `fait` then telling whether it did, with the console line in `message`,
  // else the failure in `erreur`. Default: false, the pages go to a file.
  virtual bool MontreImpression(std::string_view flux, bool& fait, std::string& message, std::string& erreur) {
    (void)flux;
    (void)fait;
    (void)message;
    (void)erreur;
    return false;
  }
  // Told that the virtual plotter wrote `chemin`. Default: nothing (the
  // browser page shows it).
  virtual void TraceEcrit(const std::string& chemin) { (void)chemin; }
  // Told that a screenshot's two files (4:3 picture, raw copy) were written
  // in the current directory. Default: nothing (the browser page downloads
  // them).
  virtual void CopieEcranEcrite(const std::string& image, const std::string& brute) {
    (void)image;
    (void)brute;
  }
  // Called once by TermineProgramme before the process exits.
  virtual void Arrete() = 0;
};

// The active backend (installed by DemarrePlateforme, else headless).
Plateforme& PlateformeActive();

}  // namespace vorn
