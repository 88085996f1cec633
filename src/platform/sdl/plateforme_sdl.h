// The SDL2 window backend: the framebuffer scaled into a resizable window at
// 4:3 with sharp pixels, keyboard text input in code page 437, our own mouse
// cursor, real time. SDL's video start is tried at creation; when it fails the
// backend reports no display (EcranDisponible false) and the program still runs
// in text mode.
#pragma once

#include <memory>
#include <string>

#include "platform/plateforme.h"

namespace vorn {

// Pass &CreePlateformeSdl to DemarrePlateforme.
std::unique_ptr<Plateforme> CreePlateformeSdl(const std::string& titre);

}  // namespace vorn
