// The settings record: nine colour numbers read from the colour settings file
// named on the command line (words 0..3, the colours of menus and windows) and
// from "config.sav" (words 4..8, the default colours of the five curves). Both
// files hold one or more 18-byte records of little-endian signed 16-bit words;
// only the first record is read. The programs never write these files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "errors/types.h"

namespace vorn {

constexpr std::size_t TailleReglages = 18;

struct Reglages {
  Integer16 CouleurFond = 1;
  Integer16 CouleurTexte = 14;
  Integer16 CouleurCadre = 14;
  Integer16 CouleurOmbre = 8;
  std::array<Integer16, 5> CouleurCourbe{};  // curves 1..5, as words 4..8
};

enum class StatutReglages {
  Lu,           // the first record was read
  Absent,       // the file cannot be opened: the caller uses its defaults
  TropCourt,    // the file holds fewer than 18 bytes
  HorsLimites,  // a word is not a colour number 0..15
};

// Decodes the first record of a settings file's bytes into r. On any status but
// Lu, r is left unchanged.
StatutReglages DecodeReglages(std::span<const std::uint8_t> octets, Reglages& r);

// Reads the settings file at chemin (a host path, UTF-8) into r. On any status
// but Lu, r is left unchanged and the caller keeps its defaults.
StatutReglages LitReglages(const std::string& chemin, Reglages& r);

}  // namespace vorn
