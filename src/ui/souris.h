// The mouse layer of the toolkit: five requests to the mouse driver and the
// flag telling whether one answered.
//
// Every use is guarded by AvecSouris: without a driver no request is made and
// the keyboard alone drives the program. Hide and show follow the driver's
// counting rule: each hide must be matched by a show before the cursor comes
// back, and a show with nothing outstanding has no effect.
#pragma once

namespace vorn {

// True when the driver answered the reset at start-up (set once from
// SourisPresente, read everywhere).
extern bool AvecSouris;

// Restores AvecSouris to false. For tests.
void InitSouris();

// Reset and status: true when a driver answers; also resets it (cursor hidden,
// centred). The start-up sets AvecSouris from it before graphics mode.
bool SourisPresente();
// Show the cursor (the hide counter goes back up, never above "shown").
void MontreSouris();
// Hide the cursor (one more hide outstanding).
void CacheSouris();
// Position in pixels of the current mode and button state (bit 0 left, bit 1
// right, bit 2 middle): x, y, buttons in that order.
void EtatSouris(int& x, int& y, int& boutons);
// Moves the pointer to (x, y) of the current mode.
void PlaceSouris(int x, int y);

}  // namespace vorn
