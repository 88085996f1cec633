// The recovery save of a run. An evaluation error during a run ends the
// program (ArretProgramme) and would lose the problem the user typed: while a
// GardeSecours lives, the stop first saves the problem as "secours" with the
// program's extension in the problem directory, and after the line "Erreur
// fatale en cours de programme..." one more console line names that file.
// The ends the program does not choose (the window closed, the display lost,
// SIGTERM or SIGHUP) save the same file, when the problem changed since it
// was last loaded or saved, with the same line.
#pragma once

#include "errors/erreurs.h"

namespace vorn {

// RepertoireProblemes + "secours" + ".pb2" (vorn1 ".pb1"), code page 437.
Chaine CheminSecours();

// The recovery save of an imposed end (PoseAvantFinImposee): when the problem
// differs from the record last loaded or saved, saves it in the recovery file
// and writes the line naming it (or saying the save failed).
void SauveSecoursSiModifie();

// Installs the recovery save in the error service's stop for its lifetime
// (chaining to the host routines installed before) and puts them back when it
// ends. Not nested.
class GardeSecours {
 public:
  GardeSecours();
  ~GardeSecours();
  GardeSecours(const GardeSecours&) = delete;
  GardeSecours& operator=(const GardeSecours&) = delete;

 private:
  HoteErreurs precedent_;
};

}  // namespace vorn
