// The keyboard codes of the system, as LisTouche returns them: a character
// code, or 0 followed by the scan code of an extended key. The one table of
// them: the script reader, the window backend, the toolkit and the analysis
// cursor all take their codes from here.
#pragma once

#include <array>
#include <string_view>

namespace vorn {

// Characters.
constexpr unsigned char CaractereRetourArriere = 8;
constexpr unsigned char CaractereTabulation = 9;
constexpr unsigned char CaractereEntree = 13;
constexpr unsigned char CaractereEchap = 27;

// Scan codes of the extended keys (after a 0).
constexpr unsigned char ToucheMajTabulation = 15;  // Shift+Tab
constexpr unsigned char ToucheF1 = 59;             // F1 .. F10: 59 .. 68
constexpr unsigned char ToucheF10 = 68;
constexpr unsigned char ToucheDebut = 71;
constexpr unsigned char ToucheHaut = 72;
constexpr unsigned char TouchePageHaut = 73;
constexpr unsigned char ToucheGauche = 75;
constexpr unsigned char ToucheDroite = 77;
constexpr unsigned char ToucheFin = 79;
constexpr unsigned char ToucheBas = 80;
constexpr unsigned char TouchePageBas = 81;
constexpr unsigned char ToucheInser = 82;
constexpr unsigned char ToucheSuppr = 83;

// The keys a script names (`key NAME`): `etendue` keys are 0 followed by `code`.
struct ToucheNommee {
  std::string_view nom;
  bool etendue;
  unsigned char code;
};
constexpr std::array<ToucheNommee, 24> TouchesNommees = {{
    {"Enter", false, CaractereEntree},
    {"Esc", false, CaractereEchap},
    {"Backspace", false, CaractereRetourArriere},
    {"Tab", false, CaractereTabulation},
    {"Del", true, ToucheSuppr},
    {"Ins", true, ToucheInser},
    {"Home", true, ToucheDebut},
    {"End", true, ToucheFin},
    {"PgUp", true, TouchePageHaut},
    {"PgDn", true, TouchePageBas},
    {"Up", true, ToucheHaut},
    {"Down", true, ToucheBas},
    {"Left", true, ToucheGauche},
    {"Right", true, ToucheDroite},
    {"F1", true, ToucheF1},
    {"F2", true, ToucheF1 + 1},
    {"F3", true, ToucheF1 + 2},
    {"F4", true, ToucheF1 + 3},
    {"F5", true, ToucheF1 + 4},
    {"F6", true, ToucheF1 + 5},
    {"F7", true, ToucheF1 + 6},
    {"F8", true, ToucheF1 + 7},
    {"F9", true, ToucheF1 + 8},
    {"F10", true, ToucheF10},
}};

}  // namespace vorn
