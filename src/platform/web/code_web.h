// The page's maker of code (base/code_hote.h): a WebAssembly module of the
// program's own, compiled and instantiated by the browser's engine on the
// program's memory and function table, its function put in that table.
#pragma once

namespace vorn {

// Poses the maker (the page does at start-up; a test that runs the made code
// under node does it first). --sans-code-natif (the page's sans-code-natif)
// still keeps every step portable.
void PoseCodeWeb();

}  // namespace vorn
