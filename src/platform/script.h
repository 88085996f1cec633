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
// Events are handed over one at a time when the program waits for input
// (AttendsEntree), snaps being carried out at that moment, before the event
// that follows them; see plateforme.cpp. An extended key is one event whose
// two codes (0, then the scan code) reach the keyboard buffer together, as
// from a real keyboard.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct EvenementScript {
  enum class Sorte { Touche, Souris, Apres, Instantane };
  Sorte sorte = Sorte::Touche;
  int code = 0;        // Touche: a character, or the scan code of an extended key
  bool etendue = false;  // Touche: an extended key, handed over as 0 then `code` at once
  int x = 0;           // Souris
  int y = 0;           // Souris
  int boutons = 0;     // Souris
  long nombre = 0;     // Apres: the number of key tests
  std::string fichier; // Instantane: UTF-8 path
  int ligne = 0;       // line number in the script file, from 1
};

// Parses one line (without its line feed) and appends its events to
// `evenements`. Returns false with a French message in `erreur` (without the
// line number) for a malformed line; `evenements` is then unchanged.
bool AnalyseLigneScript(std::string_view ligne, int numero, std::vector<EvenementScript>& evenements,
                        std::string& erreur);

// Parses a whole script. On a malformed line returns false with
// "ligne N: message" in `erreur`.
bool AnalyseScript(std::istream& entree, std::vector<EvenementScript>& evenements, std::string& erreur);

// Makes `evenements` the script of this run (replacing any other), as if it
// had been read from --script. For tests.
void PoseScript(std::vector<EvenementScript> evenements);

// True while script events remain to be handed over.
bool ScriptEnCours();

}  // namespace vorn
