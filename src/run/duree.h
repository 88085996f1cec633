// How long the trajectories of the problem's networks run before their end
// time: whether a run ends by itself, and in how many steps. The batch run
// refuses a problem whose trajectories never end; a scripted run that ends by
// itself runs to its end before the script goes on (platform: AnnonceCalcul).
#pragma once

#include <cstdint>

#include "base/types.h"

namespace vorn {

// More steps than this in one trajectory is no end at all (a year of
// computing at the fastest): the largest --steps, and the farthest end time a
// run reaches.
constexpr std::int64_t PasMaxTrajectoire = 1'000'000'000'000'000;

// A run under a script that takes more steps than this over all its
// trajectories is treated as endless (about a minute of computing): it ends
// with the script's status when nothing stops it.
constexpr std::int64_t PasMaxSousScript = 100'000'000;

enum class FinCalcul {
  Atteinte,       // every trajectory reaches the end time
  TropLoin,       // a step that does not move towards it, or more than PasMaxTrajectoire steps
  TempsImmobile,  // a step too small to move t at all (1 at t = 1E20)
};

struct DureeCalcul {
  FinCalcul fin = FinCalcul::Atteinte;
  Extended pas = 0;  // the steps of every trajectory together (when they end)
};

// The trajectories of LeProbleme's networks (every parameter set, initial
// condition and step), the first that does not end giving the reason.
DureeCalcul MesureDuree();

// The run of LeProbleme ends by itself under a script: it reaches its end
// time within PasMaxSousScript steps in all.
bool FinAtteignableSousScript();

}  // namespace vorn
