// Host options: the `--NAME[=VALUE]` arguments that configure the platform,
// taken out of the command line before the program reads its own arguments.
//
//   --headless        no window: framebuffer in memory, delays take no time
//   --script=FILE     scripted keyboard and mouse (script.h)
//   --trace=FILE      trace of texts, console lines and the exit (trace.h)
//   --no-mouse        no mouse driver answers
//   --adapter=NAME    what display detection finds: cga ega ega64 vga hercules att none
//   --memory=BYTES    the largest free memory block the program sees
//   --disk-free=BYTES the free disk space the program sees
//   --fonts=DIR       directory of the stroked font files
//   --lpt1=PATH       the printer: .pdf/.png virtual printer, else raw bytes
//   --com1=PATH       the plotter: .svg virtual plotter, a terminal, else raw bytes
//   --scale=N         initial window scale (1 to 8)
//   --batch=FILE      run the problem FILE without a window and print its end states
//   --steps=N         at most N steps per trajectory (batch runs)
//   --export=FILE     every computed point to a CSV file ("-": standard output)
//   --snap=FILE.png   the final picture of a batch run
//   --pace=N          steps of a run drawn per second (0: as fast as the machine)
//   --help            usage ("-h" alone on the command line too)
//   --version         program name and version
// A lone "--" ends the host options: what follows belongs to the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// What display detection finds on this host (keep in step with the names
// table of options.cpp).
enum class CarteHote { Cga, Ega, Ega64, Vga, Hercules, Att, Aucune };

struct OptionsPlateforme {
  bool headless = false;
  std::string script;  // empty: no script
  std::string trace;   // empty: no trace
  bool sans_souris = false;
  CarteHote carte = CarteHote::Vga;
  std::optional<std::int64_t> memoire_octets;
  std::optional<std::int64_t> disque_libre_octets;
  std::string fontes;  // empty: looked up in the data directories
  std::string lpt1;    // empty: the virtual printer's impression-NNN.pdf
  std::string com1;    // empty: the virtual plotter's trace-NNN.svg
  int echelle = 0;     // 0: chosen from the desktop size
  std::string lot;     // --batch: the problem file; empty: interactive
  std::optional<std::int64_t> pas_max;  // --steps
  std::string export_csv;   // --export: empty: no export
  std::string image_lot;    // --snap: empty: nothing drawn
  int allure = 0;      // steps drawn per second; 0: as fast as the machine
  bool aide = false;
  bool version = false;
};

// The largest --pace value.
constexpr int AllureMax = 1000000;

// The options of this run, set by DemarrePlateforme (defaults until then).
extern OptionsPlateforme OptionsHote;

// Restores the defaults.
void InitOptionsHote();

// option := "--" name [ "=" value ]; argument := anything not starting with "--"
// Parses argv[1..argc-1] into `options` and `arguments` (the program's own
// arguments, in order). Returns false with a one-line French message in
// `erreur` for an unknown option, a missing or extra value, or a bad value.
bool LisOptionsHote(int argc, const char* const* argv, OptionsPlateforme& options,
                    std::vector<std::string>& arguments, std::string& erreur);

// True when `o` holds an option of the solvers alone (printer, plotter, batch
// run, export, pace), which the viewer `show` refuses.
bool OptionsDeSolveur(const OptionsPlateforme& o);

// The usage text of --help (several lines, UTF-8) for program `nom`; the
// viewer's leaves out the options of the solvers alone.
std::string AideOptionsHote(const std::string& nom);

// The line of --version for program `nom`: "vorn2 0.1".
std::string VersionProgramme(const std::string& nom);

}  // namespace vorn
