// Test support for the error service: a host that keeps the console lines and
// the requested ends instead of writing to stderr and leaving, so fatal paths
// can be checked in-process. With it, a fatal report returns to its caller
// (which then returns its neutral result), as in the recording regime.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors/types.h"

namespace vorn::test {

struct CaptureErreurs {
  std::vector<std::string> Lignes;  // console lines, converted to UTF-8
  std::vector<int> Fins;            // exit codes asked for, in order
  int RetoursTexte = 0;             // calls of the return-to-text-mode routine
  int AvantArrets = 0;              // calls of the ArretProgramme action
};
extern CaptureErreurs Capture;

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
