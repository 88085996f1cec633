// The browser backend (WebAssembly): the framebuffer in the page's <canvas>,
// keyboard and mouse from the page's events, real time through the browser's
// clock; every wait yields to the browser so that the page stays alive.
#pragma once

#include <memory>
#include <string>

#include "platform/plateforme.h"

namespace vorn {

// Pass &CreePlateformeWeb to DemarrePlateforme.
std::unique_ptr<Plateforme> CreePlateformeWeb(const std::string& titre);

}  // namespace vorn
