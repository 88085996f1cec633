/*
 * Wraps bytes in memory as a rereadable stream; empty input hands over no piece.
 */
#include "render/flux.h"

namespace vorn {

LectureFlux LectureMemoire(std::string_view octets) {
  return [octets](const SortieOctets& morceau, std::string&) { return octets.empty() || morceau(octets); };
}

}  // namespace vorn
