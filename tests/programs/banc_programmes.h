// Bench of the whole-program tests: runs the real vorn2 or vorn1 in a scratch
// directory of its own on a script, with a trace, and reads back what the run
// left: exit status, trace lines, standard output and error, snapshots.
//
// Each test gets a fresh directory under the system's temporary directory,
// named after the test and the process (so that several builds can run their
// tests at the same time), removed when the test ends. A run is headless
// unless asked for the window, which then opens on a virtual X server through
// xvfb-run.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/instantane.h"

namespace vorn::banc {

namespace fs = std::filesystem;

// The xvfb-run of the build, empty when it or the SDL backend is missing.
extern const std::string xvfb_run;

// What one run of a program left.
struct Execution {
  int code = -1;                   // exit status; -1 when it did not exit
  std::vector<std::string> trace;  // lines of the trace file
  std::string sortie;              // standard output
  std::string erreurs;             // standard error
};

// The whole content of a file (empty when it cannot be read).
std::string lis_fichier(const fs::path& chemin);

// How many trace lines of `e` draw exactly `texte` (UTF-8).
int compte(const Execution& e, const std::string& texte);

// `s` quoted for the shell.
std::string entre_apostrophes(const std::string& s);

// Colour number of pixel (x, y) of a snapshot; -1 outside it.
int pixel(const ImageLue& i, int x, int y);

// Whether pixel (x, y) or one of its eight neighbours has colour `couleur`.
inline bool couleur_autour(const ImageLue& i, int x, int y, int couleur) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (pixel(i, x + dx, y + dy) == couleur) return true;
    }
  }
  return false;
}

// The two programs, for the tests run on both (instantiated with variante2
// and variante1, named after the program).
struct Variante {
  const char* nom;
  const char* chemin;
  int ordre;
  const char* extension;  // of its problem files
  std::size_t taille;     // of its problem record
};
inline void PrintTo(const Variante& v, std::ostream* os) { *os << v.nom; }
#if defined(VORN2_PATH) && defined(VORN1_PATH)
inline const Variante variante2{"vorn2", VORN2_PATH, 2, ".pb2", 4808};
inline const Variante variante1{"vorn1", VORN1_PATH, 1, ".pb1", 3766};
#endif

// Script pieces.
inline const std::string titres = "key Enter\nkey Enter\nkey Esc\n";  // two title screens, the welcome window
inline const std::string quitte = "type t\ntype o\nkey Enter\n";       // confirmed "Termine"

// A value typed into an open value entry: the offered text cleared first.
inline std::string valeur(const std::string& v) { return "key Esc\ntype " + v + "\nkey Enter\n"; }

// The harmonic oscillator through "Simulation": vorn2 x'' = -x, y'' = -y with
// x0 = 8, v0 = 8; vorn1 x' = y, y' = -x with x0 = 8. Both draw a circle of
// radius 8 centred on the origin (vorn1 clockwise). Step 0.01 by the
// predictor-corrector, end time 6.3 (one turn). `ordre` is the variant's.
inline std::string oscillateur(int ordre) {
  std::string s = "type s\ntype m\n";
  if (ordre == 2) {
    s += "type x\n" + valeur("-x") + "type y\n" + valeur("-y");
  } else {
    s += "type x\n" + valeur("y") + "type y\n" + valeur("-x");
  }
  s += "key Esc\n";                               // system menu
  s += "type c\ntype c\ntype x\n" + valeur("8");  // one set of initial conditions
  if (ordre == 2) s += "type v\n" + valeur("8");
  s += "key Esc\n";
  s += "type p\ntype p\n" + valeur("0.01");
  s += "type d\n" + valeur("6.3");
  s += "key Esc\n";  // Simulation
  return s;
}

class BancProgramme : public ::testing::Test {
 protected:
  // `prefixe` starts the name of the scratch directory ("vorn_boucle_").
  explicit BancProgramme(std::string prefixe) : prefixe_(std::move(prefixe)) {}

  void SetUp() override;
  void TearDown() override;

  // Runs `programme` (path of the executable) in the scratch directory with
  // the host options `options`, the script `script` (written to script.txt)
  // and the program's own `arguments`, tracing to trace.txt; headless unless
  // `fenetre`. Waits for its end (at most 120 s).
  Execution lance(const std::string& programme, const std::vector<std::string>& options,
                  const std::vector<std::string>& arguments, const std::string& script, bool fenetre = false);

  // The snapshot `nom` written by the last run (a failure is reported).
  ImageLue image(const std::string& nom);

  fs::path repertoire_;

 private:
  std::string prefixe_;
};

}  // namespace vorn::banc
