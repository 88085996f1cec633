// The user's answers, read from the console one line per answer.
//
// A name answer is the whole line without its line end ("\n" or "\r\n"). An integer
// answer is the number at the start of its line; whatever follows it after a blank
// is skipped, as a console reading one integer per line always did.
#pragma once

#include <istream>
#include <string>
#include <string_view>

namespace vorn {

// Integer answers hold in the 16-bit integers of the list records.
constexpr int EntierMin = -32768;
constexpr int EntierMax = 32767;

// Contract: reads the next line of `entree` into `ligne`, without "\n" or "\r\n", and
// returns true; a last line without line end counts. Returns false, `ligne` empty,
// when the input has ended before any character of a new line.
bool LisLigne(std::istream& entree, std::string& ligne);

enum class EtatEntier {
  Ok,
  PasEntier,   // the line does not start with a whole number
  HorsBornes,  // a whole number outside EntierMin..EntierMax
};

// Contract: decodes an integer answer from one line (line end already removed);
// sets `valeur` only when Ok.
EtatEntier DecodeEntier(std::string_view ligne, int& valeur);

}  // namespace vorn
