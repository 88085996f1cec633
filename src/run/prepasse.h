// The limits pre-pass of automatic scales: every set of every network is
// integrated without drawing, the extremes of the plotted quantities are kept,
// and the plot window becomes their exact range.
#pragma once

#include <cstdint>

namespace vorn {

// Contract: runs the sets in the order of the drawing (parameters, initial
// conditions, step), each under the "Zzzzhhhh..." window with its counter
// "Calcul n/total" and a progress bar of 20 boxes (one box per 5 % of the
// time to TempsFinal, at most one per step; no bar when TempsFinal is t0).
// A set ends one step after t passes TempsFinal, or at a key press (the key
// stays waiting, so the remaining sets run one step each). Afterwards Xmin,
// Xmax, Ymin, Ymax are the extremes seen, without margin, except that an axis
// whose quantity never changed keeps its previous bounds; EchellesAuto is
// cleared. The current values are left at the last set run.
// A run without hands (a batch run drawing its picture) passes
// au_clavier = false: no key ends a set; and pas_max >= 1 ends each set after
// that many steps at the latest (starting steps included).
void PrePasseLimites(bool au_clavier = true, std::int64_t pas_max = -1);

}  // namespace vorn
