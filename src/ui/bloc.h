// A saved block of screen pixels, owned by the record that saved it.
//
// Pop-ups never redraw what lies beneath them: before drawing, each saves the
// rectangles it will cover, and removing it puts them back. A BlocEcran holds
// one such rectangle. It is move-only, so a block is put back at most once by
// construction; putting back a block that holds nothing is a programming error
// (an assertion in the debug build, nothing at all otherwise).
//
// Memory rule of the system: a block is only taken when the largest free
// memory block the program sees (PlusGrandBlocLibre) is at least its size;
// otherwise the program leaves graphics mode, writes "Memoire vive
// insuffisante..." on the text screen and ends (FinFauteDeMemoire).
#pragma once

#include <cstdint>
#include <vector>

#include "ui/geometrie.h"

namespace vorn {

class BlocEcran {
 public:
  BlocEcran() = default;
  BlocEcran(const BlocEcran&) = delete;
  BlocEcran& operator=(const BlocEcran&) = delete;
  BlocEcran(BlocEcran&& autre) noexcept;
  BlocEcran& operator=(BlocEcran&& autre) noexcept;
  ~BlocEcran() = default;  // a block never put back is simply released

  // Copies the pixels of `zone` (screen coordinates) into the block. The
  // block must be empty (asserted).
  void Sauve(const RectangleEcran& zone);
  // Copies the block back at its rectangle's top-left corner in copy mode and
  // releases it. The block must hold pixels (asserted; no-op in release).
  void Restaure();
  // The same, with every colour bit of every pixel complemented (the
  // highlight of a menu item).
  void RestaureInverse();
  // Releases the pixels without drawing.
  void Libere();

  bool Present() const { return present_; }
  const RectangleEcran& Zone() const { return zone_; }

 private:
  RectangleEcran zone_;
  std::vector<std::uint8_t> image_;
  bool present_ = false;
};

// Ends the program for want of memory for a pixel block: text mode, the two
// lines "Memoire vive insuffisante. Désinstaller les logiciels" and "résidents
// avant de relancer V_ORN", exit status CodeSortieErreur. Does not return.
[[noreturn]] void FinFauteDeMemoire();

// Checks that `octets` bytes can be taken (FinFauteDeMemoire otherwise).
void VerifieMemoire(std::int64_t octets);

}  // namespace vorn
