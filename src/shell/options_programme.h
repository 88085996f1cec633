// The options of vorn2 and vorn1 themselves, beside the host's: the batch
// run (`--batch`, `--steps`, `--snap`, and its sharing: `--jobs`, `--part`,
// `--trajectoires`), the export of the computed points (`--export`) and the
// list of the example problems (`--exemples`), their rows of the command
// line's table (platform/options.h) and their values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/options.h"

namespace vorn {

struct OptionsProgramme {
  std::string lot;                       // --batch: the problem file; empty: interactive
  std::optional<std::int64_t> pas_max;   // --steps
  std::string export_csv;                // --export: empty: no export; "-": standard output
  std::string image_lot;                 // --snap: empty: nothing drawn
  int travaux = 0;                       // --jobs: worker processes; 0: one per online core
  // --part=K/N: the K-th (1..N) of N slices; absent: the whole run.
  struct Part {
    int k = 1;
    int n = 1;
  };
  std::optional<Part> part;
  // --trajectoires: inclusive ranges of trajectory numbers, in the order
  // given; empty: every trajectory.
  std::vector<std::pair<int, int>> trajectoires;
  bool exemples = false;                 // --exemples: list the example problems
};

// The largest --jobs value, and the largest N of --part and trajectory number
// of --trajectoires (a network has at most 1000 trajectories; parts beyond
// them are empty).
constexpr int TravauxMax = 1024;
constexpr int PartsMax = 1000000;

// The values of this run, set while DemarrePlateforme reads the command line.
extern OptionsProgramme OptionsDuProgramme;

// Restores the defaults.
void InitOptionsProgramme();

// vorn2 or vorn1 for the platform: its name, usage, rows and the checks
// between them (--steps, --snap, --jobs, --part and --trajectoires only with
// --batch; the export and the
// picture replace neither the problem file nor each other).
const DescriptionProgramme& DescriptionSolveur();

}  // namespace vorn
