// Pages a user can open, drawn with cairo: printer pages as a PDF document
// (one A4 page each) or as one PNG image (the pages one under the other at
// 180 dots per inch), plotter strokes as an SVG drawing of the A4 landscape
// sheet. The files' bytes are returned, not written (fichier_page.h writes
// them).
//
// Ink is black; text is set in DejaVu Sans Mono (through fontconfig's
// "monospace" when it is missing), each character in its 1/10 inch cell.
// Pens are 0.35 mm wide with round ends, in the colours of CouleurPlume.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/flux_imprimante.h"
#include "render/flux_traceur.h"

namespace vorn {

enum class FormatPage { Pdf, Png };

constexpr double ResolutionPngImprimante = 180;  // dots per inch

// The bytes of the pages as a PDF or PNG file; false with a message when
// cairo fails.
bool DessinePages(const std::vector<PageImprimee>& pages, FormatPage format, std::string& octets,
                  std::string& erreur);

// 0xRRGGBB of pen 1..8: black, green, cyan, red, magenta, brown, blue, grey
// (pens 2 to 6 as the screen colours that choose them).
std::uint32_t CouleurPlume(int plume);

// The bytes of the strokes as an SVG file (297 x 210 mm).
bool DessineTraits(const std::vector<TraitTraceur>& traits, std::string& octets, std::string& erreur);

// Stream to file bytes in one call: LisFlux* then Dessine*. The message names
// what failed.
bool RendFluxImprimante(std::string_view flux, FormatPage format, std::string& octets, std::string& erreur);
bool RendFluxTraceur(std::string_view flux, std::string& octets, std::string& erreur);

}  // namespace vorn
