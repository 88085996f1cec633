// The graphics settings a toolkit routine changes, saved on entry and put back
// on exit (RAII), so that a pop-up looks the same whatever the caller was
// drawing and leaves the caller's settings as they were.
#pragma once

#include <array>
#include <cstdint>

#include "bgi/bgi.h"

namespace vorn {

class ReglagesGraphiques {
 public:
  // Saves fill, line, text, viewport and drawing colour, then sets the
  // toolkit's defaults: empty fill in colour 1, solid lines, default font
  // horizontal at size 1, left and bottom justification, the whole screen as
  // viewport with clipping. The drawing colour is left as it is.
  ReglagesGraphiques();
  ~ReglagesGraphiques();
  ReglagesGraphiques(const ReglagesGraphiques&) = delete;
  ReglagesGraphiques& operator=(const ReglagesGraphiques&) = delete;

 private:
  bgi::ReglagesRemplissage remplissage_;
  std::array<std::uint8_t, 8> motif_{};
  bgi::ReglagesTrait trait_;
  bgi::ReglagesTexte texte_;
  bgi::ZoneAffichage zone_;
  int couleur_ = 0;
};

}  // namespace vorn
