// Pages a user can open, drawn with cairo: printer pages as a PDF document
// (one A4 page each) or as one PNG image (the pages one under the other at
// 180 dots per inch); plotter strokes as an SVG drawing of the A4 landscape
// sheet, the reference of our own writer (svg_traceur.h), which draws them.
//
// A printer stream is read twice: once to check it (nothing is drawn for a
// stream that is malformed or beyond the bounds of flux_imprimante.h), then
// drawn page by page, each page's bytes handed on as soon as it is finished,
// so that no more than one page is held in memory.
//
// Ink is black; text is set in DejaVu Sans Mono (through fontconfig's
// "monospace" when it is missing), each character in its 1/10 inch cell.
// Pens are 0.35 mm wide with round ends, in the colours of CouleurPlume.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "render/flux.h"
#include "render/flux_imprimante.h"
#include "render/flux_traceur.h"
#include "render/svg_traceur.h"

namespace vorn {

enum class FormatPage { Pdf, Png };

constexpr double ResolutionPngImprimante = 180;  // dots per inch
constexpr double EcartPagesPngImprimante = 0.2;  // inch of grey between the pages of a PNG
constexpr std::uint8_t GrisEcartPng = 153;       // that grey (0.6)

// Checks then draws a printer stream as a PDF or PNG file into `sortie`,
// reading it twice; false with a French message for a stream that cannot be
// drawn (nothing was handed to `sortie` then), cairo's failure or a refused
// write.
bool RendFluxImprimante(const LectureFlux& flux, FormatPage format, const SortieOctets& sortie, std::string& erreur);
bool RendFluxImprimante(std::string_view flux, FormatPage format, const SortieOctets& sortie, std::string& erreur);
bool RendFluxImprimante(std::string_view flux, FormatPage format, std::string& octets, std::string& erreur);

// The strokes as cairo draws them into an SVG file: what our own writer
// (svg_traceur.h), which draws the plotter's sheets, is checked against.
bool DessineTraits(const std::vector<TraitTraceur>& traits, std::string& octets, std::string& erreur);

}  // namespace vorn
