// Plotting from the analysis menu: the "Traceur" menu (line speed, plot in
// one pen or one pen per colour) and the sending of the HP-GL bytes of
// devices/traceur.h to the plotter on COM1, each byte after clear-to-send.
#pragma once

#include <cstdint>

#include "base/types.h"

namespace vorn {

// The plotter menu, removed after the choice; Esc returns at once. A plot
// that cannot start, or stops because clear-to-send did not come, shows the
// "Connexion non établie" box.
void MenuTraceur();

// Clear-to-send, then the line set from ParametreSerie, then "IN;CA7;".
// Returns true when it failed (nothing sent when clear-to-send was off).
bool OuvreTraceur();

// Waits for clear-to-send, then sends the byte. The wait gives up after 10
// seconds, or at once when Esc is typed: the result is then true (failed).
bool EnvoieOctet(std::uint8_t octet);

// Sends the characters of `texte` with EnvoieOctet; true at the first failure.
bool EnvoieTexte(const Chaine& texte);

}  // namespace vorn
