// The headless backend: no window, no real input, no real time. The frame stays
// in the graphics library's memory; delays and waits move a clock that starts
// at 0 and jumps. Used by --headless runs and by every test.
#pragma once

#include <memory>
#include <string>

#include "platform/plateforme.h"

namespace vorn {

std::unique_ptr<Plateforme> CreePlateformeHeadless(const std::string& titre);

}  // namespace vorn
