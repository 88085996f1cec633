// The bytes of the HP-GL pen plotter: the serial settings byte, the pen and
// move commands in plotter units, and the trace of the screen as one pen
// stroke per run of lit pixels in each row. Nothing here talks to a host: the
// plotter menu sends the bytes one by one, waiting for clear-to-send before
// each of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/vue_ecran.h"
#include "base/types.h"

namespace vorn {

// The serial initialisation byte of COM1: bits 7-5 the speed code, 4-3 the
// parity (00 none), bit 2 the stop bits (1: two), bits 1-0 the word length
// (10: seven bits). It lives for the whole run of the program.
constexpr std::uint8_t ParametreSerieInitial = 0xE6;  // 9600 baud, no parity, 2 stop bits, 7 bits
extern std::uint8_t ParametreSerie;

// Restores ParametreSerieInitial.
void InitTraceur();

struct VitesseSerie {
  const char* nom;           // the item of the speed menu
  std::uint8_t parametre;    // ParametreSerie it sets
};
// The items of the speed menu in their order (keep in step with its hot
// letters "9421631").
extern const std::array<VitesseSerie, 7> VitessesSerie;

// What a settings byte asks for: the speed in baud of its speed code (110
// for code 0), its data bits (5 to 8), stop bits (1 or 2) and parity ('N'
// none, 'O' odd, 'E' even).
int BaudsSerie(std::uint8_t parametre);
int BitsDonneesSerie(std::uint8_t parametre);
int BitsArretSerie(std::uint8_t parametre);
char PariteSerie(std::uint8_t parametre);

// The plotter's start: initialise, alternate character set 7.
constexpr const char* InitialisationTraceur = "IN;CA7;";

// Plotting area on A4 paper in plotter units (40 per mm).
constexpr int TraceurP1x = 603, TraceurP1y = 521, TraceurP2x = 10603, TraceurP2y = 7721;

// A plot being encoded: the world window is 0..MaxX by 0..MaxY (screen
// pixels, y upward), and the bytes are appended to Octets.
struct Traceur {
  int MaxX = 639;
  int MaxY = 479;
  std::string Octets;
};

// A plotter coordinate: rounded to the nearest integer (halves away from 0)
// when its magnitude is below 32767, else 32767 with its sign (-32767 for 0
// and below).
int CoordonneeTraceur(double valeur);
int AbscisseTraceur(const Traceur& t, double x);
int OrdonneeTraceur(const Traceur& t, double y);

// "SP" pen ";": colour c < 0 first gets 16 added; 0 gives pen 0, others c
// mod 7 with 0 replaced by 1.
void ChoisitPlume(Traceur& t, int couleur);
int PlumeDeCouleur(int couleur);
// "PU;PA X Y;" and "PD;PA X Y;".
void LeveEtPlace(Traceur& t, double x, double y);
void BaisseEtTrace(Traceur& t, double x, double y);
// LeveEtPlace to the point, then "PD;PU;".
void MarquePoint(Traceur& t, double x, double y);

// The trace of the whole screen after the plotter's start: one pass that
// takes every non-zero colour as lit (monochrome), or one pass per colour
// 1..couleur_max; each run of lit pixels in a row becomes one stroke, a pen
// being selected before every run; ends with "SP0;".
std::string TraceEcran(const VueEcran& ecran, bool monochrome, int couleur_max);

}  // namespace vorn
