// What an HP-GL pen plotter draws from its byte stream: the virtual plotter
// and the page converter read a stream into pen strokes on an A4 landscape
// sheet, which dessin.h then draws.
//
// The plotter understood here, in plotter units (40 per mm, origin at the
// lower left corner of the sheet): IN (initialise: pen up, absolute moves),
// DF, CA, CS and VS (accepted, nothing to draw), SP n (pen 0 to 8; the pen is
// lifted first; pen 0 draws nothing), PU and PD with or without coordinate
// pairs (pen up or down, then move to each pair), PA and PR (absolute or
// relative moves to each pair, the pen staying as it is). A command is two
// letters followed by its numbers (separated by commas or spaces) and ends
// with ";" or where the next command begins; the stream must end with ";".
// A pen put down and lifted again without moving leaves a dot.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The sheet: A4 landscape in plotter units.
constexpr double LargeurFeuilleTraceur = 297 * 40;
constexpr double HauteurFeuilleTraceur = 210 * 40;
constexpr int NombrePlumesTraceur = 8;

// One stroke of pen `plume` (1..8) from (x0, y0) to (x1, y1); a dot when
// both ends are the same point.
struct TraitTraceur {
  int plume = 1;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool EstPoint() const { return x0 == x1 && y0 == y1; }
};

// Where the plotter's strokes go, in the order drawn: what draws the sheet
// (cairo's SVG, our own SVG writer) or collects them. A false answer stops
// the reading.
class SurfaceTraceur {
 public:
  virtual ~SurfaceTraceur() = default;
  virtual bool Trait(const TraitTraceur& trait) = 0;
};

// Reads `flux` onto `surface`, as below.
bool LisFluxTraceur(std::string_view flux, SurfaceTraceur& surface, std::string& erreur);

// Reads `flux` into `traits`, in the order they were drawn. Returns false with
// a French message naming the byte offset in `erreur` for an unknown command,
// a malformed number or one beyond 2^30 in magnitude, an odd count of
// coordinates, a pen outside 0..8, or a stream that stops inside a command;
// `traits` then holds what was drawn before it.
bool LisFluxTraceur(std::string_view flux, std::vector<TraitTraceur>& traits, std::string& erreur);

}  // namespace vorn
