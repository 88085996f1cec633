// The recovery save of a run. An evaluation error during a run ends the
// program (ArretProgramme) and would lose the problem the user typed: while a
// GardeSecours lives, the stop first saves the problem as "secours" with the
// program's extension in the problem directory, and after the line "Erreur
// fatale en cours de programme..." one more console line names that file.
#pragma once

#include "errors/erreurs.h"

namespace vorn {

// RepertoireProblemes + "secours" + ".pb2" (vorn1 ".pb1"), code page 437.
Chaine CheminSecours();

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
