// Options of the command line: the `--NAME[=VALUE]` arguments, taken out of
// the command line before the program reads its own arguments.
//
// Each option is one row of a table: its name, the name of its value, the
// value in effect without it, its line of --help, the programs that take it
// and how its value is read. The host's table (options.cpp: display,
// devices, script, trace, pace, window) is the platform's; a program adds
// its own rows (vorn2 and vorn1: the batch run and the export, in the shell).
// --help is printed from the rows, and the tests hold the manual pages and the
// user documentation against them. A lone "--" ends the options: what follows
// belongs to the program.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// What display detection finds on this host (keep in step with the names
// table of options.cpp).
enum class CarteHote { Cga, Ega, Ega64, Vga, Hercules, Att, Aucune };

// The values of the host options.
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
  int allure = 0;      // steps drawn per second; 0: as fast as the machine
  // The extensions of the solvers: the analysis menu ends with "Plan de
  // phase..."; off, every menu and screen is the old program's.
  bool etendu = false;
  // The steps of a run are never made as machine code (the same values,
  // portably computed).
  bool sans_code_natif = false;
  // Console lines go to standard error: standard output carries the
  // program's data (set by a program option, --export=-).
  bool console_sur_erreur = false;
  bool aide = false;
  bool version = false;
};

// The largest --pace value.
constexpr int AllureMax = 1000000;

// The options of this run, set by DemarrePlateforme (defaults until then).
extern OptionsPlateforme OptionsHote;

// Restores the defaults.
void InitOptionsHote();

// The programs an option serves (bits).
enum Programmes : unsigned {
  Solveurs = 1,     // vorn2 and vorn1
  Visionneuse = 2,  // show
  TousProgrammes = Solveurs | Visionneuse,
};

// One option.
struct Option {
  std::string_view nom;       // what follows "--"
  std::string_view court;     // a short form understood alone on the command line ("-h"), or empty
  std::string_view argument;  // the name of its value in --help ("FICHIER"); empty: it takes none
  std::string_view defaut;    // the value in effect without it, as typed; empty: none that can be typed
  std::string_view aide;      // its text in --help; lines after the first are continued under it
  unsigned programmes;        // Programmes bits
  // Applies the value (empty for an option without one) to the host options
  // and to the program's own; false with a one-line French message when the
  // value is bad.
  bool (*applique)(std::string_view valeur, OptionsPlateforme& hote, std::string& erreur);
};

// The host's options, in the order of --help.
std::span<const Option> OptionsDeLHote();

// --help and --version, every program's, printed after the program's own.
std::span<const Option> OptionsGenerales();

// What a program brings to its command line.
struct DescriptionProgramme {
  std::string nom;         // "vorn2": messages, --help and --version
  unsigned programme = 0;  // the Programmes bit it is
  std::string usage;       // the first lines of --help
  std::span<const Option> options;  // its own options, after the host's
  // Checks the program's options together once all are read: false with a
  // message. May be null.
  bool (*verifie)(std::string& erreur) = nullptr;
  // The most arguments it takes (beside the options); more are refused.
  std::size_t arguments_max = static_cast<std::size_t>(-1);
};

// option := "--" name [ "=" value ]; argument := anything not starting with "-"
// Parses argv[1..argc-1] into `options` (and the program's own options, through
// their rows) and `arguments` (the program's own arguments, in order; after a
// lone "--" everything is an argument). Returns false with a one-line French
// message in `erreur` for an unknown option, an option of another program, a
// missing or extra value, a bad value, an argument starting with "-" (but a
// short form alone) and an argument beyond the program's arguments_max.
bool LisOptions(int argc, const char* const* argv, const DescriptionProgramme& programme,
                OptionsPlateforme& options, std::vector<std::string>& arguments, std::string& erreur);

// The usage text of --help (several lines, UTF-8) for `programme`: its usage,
// every option it takes, the keys of the window.
std::string AideOptions(const DescriptionProgramme& programme);

// The line of --version for program `nom`: "vorn2 0.1".
std::string VersionProgramme(const std::string& nom);

}  // namespace vorn
