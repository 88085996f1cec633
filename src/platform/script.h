// Scripts: a text file that replaces the keyboard and mouse of a test run.
//
// One event per line; blank lines and lines starting with # are skipped.
//   type TEXT            each character of TEXT (UTF-8) as one key press
//   key NAME [N]         a named key N times (default 1): Enter Esc Backspace Tab
//                        Del Ins Home End PgUp PgDn Up Down Left Right F1..F10
//   mouse X Y [BUTTONS]  pointer to pixel (X, Y) of the current mode, buttons held
//                        until the next mouse line: none (default), left, right,
//                        middle, both, left+middle
//   after N              the next event becomes available once the program has
//                        made N more key tests (ToucheEnAttente), without waiting
//   snap FILE.png        write the screen as a PNG (instantane.h) now
//   screenshot           the window's screenshot (Ctrl+F5): vorn-NNN.png and
//                        vorn-NNN-raw.png in the current directory, now
// Events are handed over one at a time when the program waits for input
// (AttendsEntree), snaps being carried out at that moment, before the event
// that follows them; see plateforme.cpp. An extended key is one event whose
// two codes (0, then the scan code) reach the keyboard buffer together, as
// from a real keyboard.
//
// A script stays small in memory whatever it asks: a repeated key is one entry
// with its count, a `type` line one entry with its text. A script is refused
// (with the line number) beyond LongueurMaxLigneScript bytes on a line,
// EvenementsMaxScript events in all (each key press, typed character, mouse,
// after and snap line counts one) or EntreesMaxScript lines giving events.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

constexpr std::size_t LongueurMaxLigneScript = 1 << 20;
constexpr long EvenementsMaxScript = 10000000;
constexpr long EntreesMaxScript = 1000000;

struct EvenementScript {
  enum class Sorte { Touche, Texte, Souris, Apres, Instantane };
  Sorte sorte = Sorte::Touche;
  int code = 0;        // Touche: a character, or the scan code of an extended key
  bool etendue = false;  // Touche: an extended key, handed over as 0 then `code` at once
  long fois = 1;       // Touche: how many presses of it, one after the other
  std::string texte;   // Texte: code page 437 characters, each one key press
  int x = 0;           // Souris
  int y = 0;           // Souris
  int boutons = 0;     // Souris
  long nombre = 0;     // Apres: the number of key tests
  std::string fichier;  // Instantane: UTF-8 path of a snap; empty: a screenshot
  int ligne = 0;       // line number in the script file, from 1
};

// Parses one line (without its line feed) and appends its events to
// `evenements`. Returns false with a French message in `erreur` (without the
// line number) for a malformed line; `evenements` is then unchanged.
bool AnalyseLigneScript(std::string_view ligne, int numero, std::vector<EvenementScript>& evenements,
                        std::string& erreur);

// How many events an entry stands for (key presses, characters, or 1).
long PoidsEvenement(const EvenementScript& e);

// Parses a whole script. On a malformed line (or one beyond the bounds above)
// returns false with "ligne N: message" in `erreur`. Never reads more than
// one line beyond LongueurMaxLigneScript into memory.
bool AnalyseScript(std::istream& entree, std::vector<EvenementScript>& evenements, std::string& erreur);

// Makes `evenements` the script of this run (replacing any other), as if it
// had been read from --script. For tests.
void PoseScript(std::vector<EvenementScript> evenements);

// True while script events remain to be handed over.
bool ScriptEnCours();

}  // namespace vorn
