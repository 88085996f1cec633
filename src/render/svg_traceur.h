// The plotter's sheet as SVG, written by us in every build: the bytes cairo's
// SVG surface (1.16, DessineTraits in dessin.h) gives for the same strokes,
// written as they are made where cairo holds the whole document until its
// end, and the same in the browser page, which has no cairo.
//
// The drawing is the desktop's: the A4 landscape sheet (297 x 210 mm), one
// stroked path per pen in plotter units under the sheet's transform, then the
// dots of that pen as filled discs in points. Numbers go through what cairo
// does to them: user to device space, rounded to its 24.8 fixed point, back
// to user space for the strokes, printed with "%f" less its trailing zeros
// (more digits below 0.1). The one difference: cairo numbers its surfaces
// in each process, so its group is "surface1" only in a process's first
// drawing; ours is always "surface1".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/flux_traceur.h"

namespace vorn {

// 0xRRGGBB of pen 1..8: black, green, cyan, red, magenta, brown, blue, grey
// (pens 2 to 6 as the screen colours that choose them).
std::uint32_t CouleurPlume(int plume);

// The pen's width in plotter units (0.35 mm) and the sheet's scale: points
// per plotter unit.
constexpr double LargeurPlumeTraceur = 0.35 * 40;
constexpr double PointsParUniteTraceur = 72.0 / 25.4 / 40.0;

// The sheet drawn stroke by stroke as the plotter reads them, then written
// out: only what the file needs of each stroke is kept (16 bytes: its ends
// in cairo's fixed point, or the centre of a dot), and the file's bytes are
// handed on as they are written, 64 KiB at a time.
class FeuilleSvg final : public SurfaceTraceur {
 public:
  FeuilleSvg();
  ~FeuilleSvg() override;
  FeuilleSvg(const FeuilleSvg&) = delete;
  FeuilleSvg& operator=(const FeuilleSvg&) = delete;

  bool Trait(const TraitTraceur& trait) override;
  // The SVG file of the strokes drawn so far, to `sortie`; false when it
  // refused a piece.
  bool Ecris(const SortieOctets& sortie) const;

 private:
  struct Plumes;
  std::unique_ptr<Plumes> plumes_;
};

// The SVG file of `traits`.
std::string SvgTraits(const std::vector<TraitTraceur>& traits);

// Reads a plotter stream (the bounds of flux_traceur.h) and writes its SVG
// file (297 x 210 mm) to `sortie`; false with a French message for a stream
// that cannot be read (nothing handed to `sortie` then) or a refused write.
bool RendFluxTraceur(const LectureFlux& flux, const SortieOctets& sortie, std::string& erreur);
bool RendFluxTraceur(std::string_view flux, std::string& octets, std::string& erreur);

// A number as cairo's SVG surface prints it.
std::string NombreSvg(double d);

}  // namespace vorn
