// Error service of the system's libraries.
//
// Every library routine (guarded arithmetic, expression language, graphics
// layer, image files) registers its entry and exit in a trail, so a report
// names the routine the application called, not the inner routine where the
// fault was found. Two regimes, chosen by the application at any time:
//   - fatal (the default): the report line goes to the console and the program
//     ends with exit code 1;
//   - recording: only the first error code since the last LisErreur survives;
//     the failing routine returns a neutral value and the caller reads the code
//     afterwards with LisErreur.
//
// Texts are Chaine (code page 437). The service itself knows no screen: the
// platform layer installs an HoteErreurs at start-up, after InitErreurs, to
// leave graphics mode, write console lines and end the program.
#pragma once

#include <string_view>

#include "base/types.h"

namespace vorn {

// Exit codes of the solvers: 0 for a normal end only, 1 for every fatal end
// (fatal report, internal fault, ArretProgramme, start-up failure).
constexpr int CodeSortieNormale = 0;
constexpr int CodeSortieErreur = 1;

constexpr std::size_t LongueurMaxMessage = 80;        // messages and names are cut to this
constexpr unsigned ProfondeurMaxi = 65534;            // deepest nesting of registered routines
inline constexpr std::string_view NomProgrammePrincipal = "le programme principal";

// The whole state of the service (one instance, Erreurs). Read it freely;
// change it only through the routines below (and InitErreurs in tests).
struct EtatErreurs {
  Integer16 ErreurEnAttente = 0;   // first error recorded since the last LisErreur; 0: none
  bool ArretSurErreur = true;      // true: fatal regime; false: recording regime
  unsigned Profondeur = 0;         // registered library routines currently active
  Chaine RoutineCourante{NomProgrammePrincipal};  // name of the outermost active routine
  Integer16 CodeRoutine = 0;       // code of the outermost active routine
};
extern EtatErreurs Erreurs;

// What the service needs from the host. A null member means the default.
struct HoteErreurs {
  // Back to text mode if graphics is on (fatal report, ArretProgramme).
  // Default: nothing.
  void (*RetourModeTexte)() = nullptr;
  // Write one console line (CP437, no line end). Default: UTF-8 to stderr
  // followed by '\n'.
  void (*EcrisLigneConsole)(const Chaine& ligne) = nullptr;
  // End the program with this exit code. Default: std::exit. Never returns:
  // it exits the process or, in tests, throws; the service aborts if it comes
  // back, so no caller ever runs on after an end.
  void (*TermineProgramme)(int code_sortie) = nullptr;
  // Run by ArretProgramme before its console line (the run loop saves a
  // recovery file). Default: nothing.
  void (*AvantArret)() = nullptr;
};

// Restore the initial state: no pending error, fatal regime, depth 0, current
// routine "le programme principal", default host.
void InitErreurs();
// Install the host routines (replaces every member, nulls included).
void InstalleHoteErreurs(const HoteErreurs& hote);
// The host routines installed now (so that a caller can chain to them and put
// them back).
const HoteErreurs& HoteErreursInstalle();

// Trail. EntreRoutine first thing in a registered routine, SortRoutine before
// every return of it (also after a recorded error). Misuse (deeper than
// ProfondeurMaxi, SortRoutine at depth 0) ends through ErreurInterne("").
void EntreRoutine(Integer16 code, std::string_view nom);
void SortRoutine();

// Registers for the lifetime of the object (EntreRoutine now, SortRoutine when
// it goes out of scope).
class Routine {
 public:
  Routine(Integer16 code, std::string_view nom) { EntreRoutine(code, nom); }
  ~Routine() { SortRoutine(); }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
};

// Report a fault found in the current routine (message cut to 80 characters).
// Fatal regime: text mode, empty line, "Erreur fatale <code>: '<message>'
// détectée dans <routine>" then ", une erreur <n> s'étant produite
// auparavant." or ".", and the end with CodeSortieErreur (no return); the code
// shown is negative when no routine is registered. Recording regime: records
// the code (depth 0 or 1) or CodeRoutine (depth 2 or more) through NoteErreur
// and returns; the caller then returns its neutral result.
void SignaleErreur(Integer16 code, std::string_view message);

// Record code unless an error is already pending.
void NoteErreur(Integer16 code);
// The pending code (0: none), which is cleared.
Integer16 LisErreur();

void PoseArretSurErreur(bool arret);
bool LisArretSurErreur();

// Unconditional stop: empty line, "Erreur fatale : <texte>." and the end with
// CodeSortieErreur, whatever the regime.
[[noreturn]] void ErreurInterne(std::string_view texte);

// For a program's entry, in a catch (...) block: ends the program through
// ErreurInterne with a line saying what was thrown (memory exhausted, or an
// unexpected exception and its text), and CodeSortieErreur.
void ErreurExceptionEnCours();

// The application's stop after a library error it cannot handle: text mode,
// the host's AvantArret, the line "Erreur fatale en cours de programme..." and
// the end with CodeSortieErreur.
[[noreturn]] void ArretProgramme();

}  // namespace vorn
