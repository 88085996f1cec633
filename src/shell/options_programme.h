// The options of vorn2 and vorn1 themselves, beside the host's: the batch
// run (`--batch`, `--steps`, `--snap`) and the export of the computed points
// (`--export`), their rows of the command line's table (platform/options.h)
// and their values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/options.h"

namespace vorn {

// More steps than this in one trajectory is no end at all (a year of
// computing at the fastest): the largest --steps, and the bound of an end
// time a batch run can reach.
constexpr std::int64_t PasMaxTrajectoire = 1'000'000'000'000'000;

struct OptionsProgramme {
  std::string lot;                       // --batch: the problem file; empty: interactive
  std::optional<std::int64_t> pas_max;   // --steps
  std::string export_csv;                // --export: empty: no export; "-": standard output
  std::string image_lot;                 // --snap: empty: nothing drawn
};

// The values of this run, set while DemarrePlateforme reads the command line.
extern OptionsProgramme OptionsDuProgramme;

// Restores the defaults.
void InitOptionsProgramme();

// vorn2 or vorn1 for the platform: its name, usage, rows and the checks
// between them (--steps and --snap only with --batch; the export and the
// picture replace neither the problem file nor each other).
const DescriptionProgramme& DescriptionSolveur();

}  // namespace vorn
