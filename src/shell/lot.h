// Runs without hands: `--batch=FILE` loads a problem file, computes every
// trajectory of its networks to the end time without a window and without
// waiting for anyone, and prints the final state of each trajectory:
//
//   trajectoire=1 parametres=1 conditions=1 pas=1 t=... x=... y=... z=... [u= v= w=]
//
// one line per trajectory in the run order (parameters outermost, then initial
// conditions, then the step), the reals in the shortest form that reads back
// to the same extended value. With `--export=-` the CSV rows take standard
// output and these lines go to standard error.
//
// `--steps=N` stops each trajectory after N steps at the latest; without it
// the problem's end time must be reachable (finite, and a step that moves t
// towards it). `--export=FILE` writes every computed point (export.h);
// `--snap=FILE.png` draws the run as the window would show it and writes the
// final picture, on the display the program's own arguments name (`vga`: 640 x
// 480) or else the one detection finds. Without `--snap` nothing is drawn.
//
// Exit status: 0 when every trajectory ran; 1 for a refused problem file (its
// reason on standard error), an endless run, an export that cannot be
// written, or a fatal evaluation error (the error service's report).
#pragma once

#include <string>
#include <vector>

namespace vorn {

// The whole batch run, from the program options (OptionsDuProgramme) and the
// program's own arguments (colour file, display). Call after the platform is
// started. Never returns.
[[noreturn]] void LanceLot(const std::vector<std::string>& arguments);

// `--exemples`: the program's example problems and their descriptions on
// standard output, status 0; without any, one line on standard error and
// status 1. Never returns.
[[noreturn]] void ListeLesExemples();

// Opens the CSV export of an interactive run when `--export` was given; the
// export is closed when the program ends. False (message on standard error)
// when the file cannot be created.
bool OuvreExportInteractif();

}  // namespace vorn
