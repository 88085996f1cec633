// The core's tests under node: the page's maker of code posed before any
// test, so that the steps' machine code is the WebAssembly the page makes.
#include "platform/web/code_web.h"

namespace {
const bool pose = (vorn::PoseCodeWeb(), true);
}  // namespace
