// Test support for the error service: a host that keeps the console lines and
// the requested ends instead of writing to stderr and leaving, so fatal paths
// can be checked in-process. Its end throws FinProgramme, which unwinds the
// code under test as leaving the process would stop it; Sortie catches it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "errors/erreurs.h"
#include "base/types.h"

namespace vorn::test {

struct CaptureErreurs {
  std::vector<std::string> Lignes;  // console lines, converted to UTF-8
  std::vector<int> Fins;            // exit codes asked for, in order
  int RetoursTexte = 0;             // calls of the return-to-text-mode routine
  int AvantArrets = 0;              // calls of the ArretProgramme action
};
extern CaptureErreurs Capture;

// What the capturing host's end throws: the exit code asked for.
struct FinProgramme {
  int CodeSortie;
};

// Runs f; the exit code when the program ended during it, nothing when f
// returned. After an end the trail is put back as it was before f, as if
// every routine f entered had left (the program would have gone).
template <class F>
std::optional<int> Sortie(F&& f) {
  const EtatErreurs avant = Erreurs;
  try {
    std::forward<F>(f)();
  } catch (const FinProgramme& fin) {
    Erreurs.Profondeur = avant.Profondeur;
    Erreurs.RoutineCourante = avant.RoutineCourante;
    Erreurs.CodeRoutine = avant.CodeRoutine;
    return fin.CodeSortie;
  }
  return std::nullopt;
}

// InitErreurs, then the capturing host; Capture emptied.
void InstalleCapture();

// The last non-empty captured line ("" if none).
std::string DerniereLigne();

// Every test of the core starts from the initial error state, with the
// capturing host and the expression language reset.
class AvecErreursCapturees : public ::testing::Test {
 protected:
  void SetUp() override;
};

}  // namespace vorn::test
