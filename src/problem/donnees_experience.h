// Measured data files (".asc"): text, one point a line, read without the
// screen or the disk, so that any byte string can be given to the reader.
//
// Grammar of a line (its first 255 characters; the line ends at LF, a CR
// before the LF is dropped):
//   line   = space* word1 (space+ word2 (space rest)?)?
//   word   = one or more characters other than the space (a tab is part of
//            a word)
//   number = sign? (digit+ ("." digit*)? | "." digit+) (("E" | "e") sign? digit+)?
// Every line is a point: (word1, word2) when both words are numbers, else
// not-a-number for both coordinates (a blank line, a single word, a word that
// is not a number). A last line without its LF counts; the text ends at the
// first Ctrl-Z (code 26), the end mark of DOS text files.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "base/types.h"

namespace vorn {

// The points of one overlay: abscissa and ordinate of point i at index i - 1.
struct PointsExperience {
  std::vector<Extended> Abscisses;
  std::vector<Extended> Ordonnees;
  std::size_t NbPointsExperience = 0;  // lines read, numbers or not
};

// Positions (1-based) in a line of the first and last character of its first
// two words; 0 for a word the line does not hold. Never beyond the line.
struct MotsLigne {
  std::size_t DebutMot1 = 0, FinMot1 = 0;
  std::size_t DebutMot2 = 0, FinMot2 = 0;
};
MotsLigne ChercheMots(std::string_view ligne);

// A word read as a decimal number of the grammar above; false (and valeur
// left alone) for anything else, and for a number beyond the range of
// Extended.
bool LisNombreMot(std::string_view mot, Extended& valeur);

// Every point of a data file's text.
PointsExperience LisPointsExperience(std::string_view texte);

}  // namespace vorn
