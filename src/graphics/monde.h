// Drawing in world coordinates.
//
// Fenetre maps a window of real coordinates on the whole screen: xmin on pixel
// column 0, xmax on GetMaxX, ymax on row 0, ymin on GetMaxY. A pen position in
// world units (PointCourant) is the origin of each Trace. Segments are clipped
// in real arithmetic against a box five window sizes wider on every side
// (decoupe.h) before they are turned into pixels, so coordinates of any size
// up to 1E100 can be drawn; the graphics library clips the rest to the screen.
// A coordinate that is not a number, or an infinity, is never turned into a
// pixel: such a point lies outside the box, and Trace refuses it as
// "Coordonnées trop grandes".
//
// Lines follow one rule: a library line to the pixel, and in exclusive-or mode
// a zero-length line at the new pen position (the end pixel is inverted once
// more), so drawing a polyline twice in exclusive-or mode restores the screen.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "graphics/decoupe.h"

namespace vorn {

// The world state of the layer. Read freely (tests, read-outs); change it only
// through the routines below.
struct EtatMonde {
  PointMonde PointCourant;       // the pen in world units
  std::uint8_t CodeCourant = 0;  // CodeHors of PointCourant
  BoiteMonde Fenetre{-1, 1, -1, 1};  // as last given to Fenetre
  Extended Largeur = 2;          // W = xmax - xmin
  Extended Hauteur = 2;          // H = ymax - ymin
  BoiteMonde BoiteDecoupe{-11, 11, -11, 11};  // window widened by 5 W and 5 H
  Extended EchelleX = 1;         // GetMaxX / W
  Extended EchelleY = -1;        // GetMaxY / -H
  Extended DecalageX = 0;        // -xmin * EchelleX
  Extended DecalageY = 0;        // -ymax * EchelleY
  int MarqueLargeurPixels = 8;   // the letter "M" when graphics started
  int MarqueHauteurPixels = 8;
  Extended MarqueX = 0;          // marker width in world units
  Extended MarqueY = 0;          // 1.5 marker heights in world units (positive)
  std::uint64_t VersionFenetre = 0;  // counts the windows given to Fenetre
};
extern EtatMonde Monde;

// Restores the start values above.
void InitMonde();

// The pixel of world point (x, y), each coordinate rounded to the nearest
// integer (halves away from zero). Only for points inside the clipping box.
struct PixelEcran {
  int x = 0;
  int y = 0;
};
PixelEcran VersPixel(Extended x, Extended y);

// The end of a curve's last segment, as drawn: its world point, clipping code
// and pixel, for the window it was drawn in.
struct FinSegment {
  PointMonde point;
  std::uint8_t code = 0;
  PixelEcran pixel;
  std::uint64_t version = 0;
  bool connue = false;
};

// Deplace(x0, y0) then Trace(x, y), the same pixels, pen and state, from the
// end of the curve's last segment kept in fin (updated): when (x0, y0) is that
// end, its pixel is not computed again and, inside the clipping box, the trail
// is not touched (nothing there can be reported); a segment that starts and
// ends on a pixel already of its colour (copy mode, solid line) is not drawn
// again.
void TraceSuite(FinSegment& fin, const Extended& x0, const Extended& y0, const Extended& x, const Extended& y);

// The window: accepted when xmax > xmin + 1E-100, ymax > ymin + 1E-100 and
// every bound is below 1E100 in magnitude, else "Taille fenêtre incorrecte"
// (25) and nothing changes. Moves the pen to the window's centre.
void Fenetre(Extended xmin, Extended xmax, Extended ymin, Extended ymax);
// True when Fenetre would accept the window and compute its map (width,
// height, scales, offsets, marker sizes) with no guarded operation failing:
// a window that passes can be drawn in without an error code. Graphics mode
// required.
bool FenetreAdmise(Extended xmin, Extended xmax, Extended ymin, Extended ymax);
// Pen to (x, y); the library's pen follows only when the point is in the box.
void Deplace(Extended x, Extended y);
// Line from the pen to (x, y), clipped; the pen goes to (x, y). An end beyond
// 1E100 (or not finite) is refused, "Coordonnées trop grandes" (32), and the
// pen stays.
void Trace(Extended x, Extended y);
// One pixel at (x, y) when it is in the box; the pen goes there.
void Point(Extended x, Extended y);
// A 5 x 5 plus sign centred on (x, y) when it is in the box; the pen goes there.
void Croix(Extended x, Extended y);
// A diamond 8 x 6 pixels (default font) around (x, y), clipped; the pen ends at (x, y).
void Rond(Extended x, Extended y);
// Text at the pen, justified left and bottom, in the current font and colour;
// the pen then moves right by the text's width.
void Ecris(const Chaine& texte);

}  // namespace vorn
