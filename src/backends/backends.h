// The table of the host backends a program may run on: the headless one
// (always there), the SDL2 window and the browser page, each with whether this
// build has it and its factory. The programs' entries pick their window from
// it at run time; the headless backend is the seam's own default.
#pragma once

#include <span>
#include <string_view>

#include "platform/plateforme.h"

namespace vorn {

struct Backend {
  std::string_view nom;          // "headless", "sdl", "web"
  bool disponible;               // built into this program
  bool fenetre;                  // shows a window (or a page) to a user
  FabriquePlateforme fabrique;   // null when not built
};

// Every backend, available or not, in order of preference for a window.
std::span<const Backend> Backends();

// The factory of the first available window backend, null when the build has
// none (then DemarrePlateforme runs headless).
FabriquePlateforme FabriqueFenetre();

}  // namespace vorn
