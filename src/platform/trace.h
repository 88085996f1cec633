// Traces: a UTF-8 text file, one line per event, that whole-program tests read.
//   text X Y "STRING"   a text drawn in graphics mode, (X, Y) its top-left pixel
//                       after justification
//   console "STRING"    a line written in text mode
//   exit CODE           the program ends
//   pace NEW MEASURED   the window's Ctrl+F11 or Ctrl+F12 set the pace to NEW
//                       steps per second (0: as fast as the machine); MEASURED
//                       is the rate of the run just before (0: none measured)
//   native-code refused the host refused executable memory: every step is the
//                       portable one
// In STRING, `"` and `\` are preceded by `\`; code page 437 is written in UTF-8
// (bytes below 32 as their screen glyphs in text lines).
#pragma once

#include <string>

#include "base/types.h"

namespace vorn {

// Opens (truncates) the trace file; false when it cannot be created.
bool OuvreTrace(const std::string& chemin);
// Flushes and closes the trace; harmless without one.
void FermeTrace();
// Whether a trace is open.
bool TraceOuverte();
// The trace goes on in the file open as `descripteur` (a worker process's
// own trace, which the process that started it reads back); the descriptor
// is the caller's.
bool TraceVers(int descripteur);
// Lines already written by another trace, appended as they are.
void TraceLignes(const std::string& lignes);

// The kinds of line. Each line is flushed at once. No-ops without a trace.
void TraceTexte(int x, int y, const Chaine& texte);
void TraceConsole(const Chaine& ligne);
void TraceSortie(int code);
void TraceAllure(int allure, int mesure);
void TraceCodeNatifRefuse();

// `"STRING"`: quotes around the UTF-8 text, `"` and `\` escaped. `glyphes`
// writes bytes below 32 as their screen glyphs (graphics text).
std::string ChaineTrace(const Chaine& texte, bool glyphes);

}  // namespace vorn
