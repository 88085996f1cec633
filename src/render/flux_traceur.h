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
// A pen put down and lifted again without moving leaves a dot; a stroke or
// dot the same as the one just drawn adds no ink and is left out.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/flux.h"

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

// The bound of one stream: the strokes and dots drawn (pen 1 to 8). Pen-up
// moves draw nothing and are not counted; a stroke or dot that repeats the
// one just drawn (a pen put down again where it stands) is drawn once. The
// largest screen, 640 x 480, traced in colour with every pixel a run of its
// own gives 307,200; beyond the bound a stream is refused, whatever it holds.
constexpr std::size_t TraitsMaxTraceur = 1000000;

// A stream read piece by piece as it comes (a file read in chunks): the
// pieces may be cut anywhere, inside a command or a number too, and give the
// surface what the whole stream gives it, with the same messages. Nothing of
// the stream is held but the command being read (its name, the number being
// read and the first coordinate of a pair).
//
// A command's moves are made as its pairs are read: a command refused at its
// end (an odd count of coordinates) has made those before.
class LecteurTraceur {
 public:
  explicit LecteurTraceur(SurfaceTraceur& surface);
  ~LecteurTraceur();
  LecteurTraceur(const LecteurTraceur&) = delete;
  LecteurTraceur& operator=(const LecteurTraceur&) = delete;

  // The next bytes of the stream; false when the stream is refused, with
  // the message of LisFluxTraceur in `erreur` (every later call false).
  bool Lis(std::string_view morceau, std::string& erreur);
  // The end of the stream, after its last piece.
  bool Termine(std::string& erreur);

 private:
  struct Etat;
  std::unique_ptr<Etat> etat_;
};

// Reads `flux` onto `surface`. Returns false with a French message naming
// the byte offset in `erreur` for an unknown command, a malformed number or
// one beyond 2^30 in magnitude, an odd count of coordinates, a pen outside
// 0..8, a stream that stops inside a command, or more strokes and dots than
// TraitsMaxTraceur; the surface then has what was drawn before it.
bool LisFluxTraceur(std::string_view flux, SurfaceTraceur& surface, std::string& erreur);
bool LisFluxTraceur(const LectureFlux& flux, SurfaceTraceur& surface, std::string& erreur);

// The same into `traits`, in the order they were drawn.
bool LisFluxTraceur(std::string_view flux, std::vector<TraitTraceur>& traits, std::string& erreur);

}  // namespace vorn
