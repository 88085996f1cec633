// The settings record: nine colour numbers read from the colour settings file
// named on the command line (words 0..3, the colours of menus and windows) and
// from "config.sav" (words 4..8, the default colours of the five curves). Both
// files hold one or more 18-byte records of little-endian signed 16-bit words;
// only the first record is read. The programs never write these files.
//
// The caller fills a Reglages with its defaults before reading: a word that is
// not a colour number 0..15 leaves that one colour at its default, the others
// are taken; a file too short for a record leaves every default.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/types.h"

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
  Lu,           // the first record was read, every word a colour number
  Absent,       // the file cannot be opened: r keeps its defaults
  TropCourt,    // the file holds fewer than 18 bytes: r keeps its defaults
  HorsLimites,  // the record was read, but a word outside 0..15 kept its default
};

// Decodes the first record of a settings file's bytes into r, which holds the
// caller's defaults on entry. Lu and HorsLimites: every word in 0..15 is taken,
// every other one leaves its field of r as it was. TropCourt: r is unchanged.
StatutReglages DecodeReglages(std::span<const std::uint8_t> octets, Reglages& r);

// Reads the settings file at chemin (a host path, UTF-8) into r, as
// DecodeReglages does. Absent and TropCourt leave r unchanged.
StatutReglages LitReglages(const std::string& chemin, Reglages& r);

}  // namespace vorn
