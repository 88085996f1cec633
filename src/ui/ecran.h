// The whole-screen save: a finished drawing makes way for a full screen of
// panels and comes back afterwards.
//
// SauveEcran cuts the screen into four vertical strips, x 0..q1, q1+1..q2,
// q2+1..q3, q3+1..maxX with q1 = Trunc(maxX/4), q2 = Trunc(maxX/2),
// q3 = Trunc(3maxX/4), S being the image size of the first strip. When the
// largest free memory block is strictly larger than 4S the strips go to
// memory; otherwise the screen is dumped to "image.tmp" in the current
// directory (SauveGraphique), provided the disk holds 4S bytes, and the program
// ends for want of space if not. RestaureEcran puts the screen back and
// releases what held it (the file is deleted; a dump that vanished or was cut
// leaves the screen cleared, and the program goes on). The two are always
// paired and never nested.
#pragma once

#include <cstdint>

namespace vorn {

void SauveEcran();
void RestaureEcran();

// Where the last SauveEcran put the screen, and the strip size S. For tests
// and diagnostics.
bool EcranSurDisque();
std::int64_t TailleBande();

// Forgets any saved screen (memory released, nothing drawn). For tests.
void InitSauvegardeEcran();

// Ends the program when the screen save finds neither memory nor disk space:
// text mode, the four lines "Mémoire vive insuffisante et pas assez de place",
// "sur disque pour faire une sauvegarde temporaire", "d'écran. Libérez de la
// place en mémoire ou sur", "le disque.", exit status CodeSortieErreur.
[[noreturn]] void FinFauteDePlace();

}  // namespace vorn
