// Bytes in pieces, for the pages: where a file's bytes go as they are written,
// and a stream read from its beginning piece by piece (a captured file read
// in chunks), as many times as a drawing needs to read it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vorn {

// Where a file's bytes go, piece by piece; false stops the drawing.
using SortieOctets = std::function<bool(std::string_view)>;

// Reads a stream from its beginning: hands every piece, in order, to
// `morceau`, and answers whether the whole stream was read. It stops at the
// first piece `morceau` refuses (false, `erreur` left to what `morceau` put
// there), and at a read failure (false with a French message in `erreur`).
using LectureFlux = std::function<bool(const SortieOctets& morceau, std::string& erreur)>;

// The stream held in `octets` (which must outlive the reading), in one piece.
LectureFlux LectureMemoire(std::string_view octets);

}  // namespace vorn
