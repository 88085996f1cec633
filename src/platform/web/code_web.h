// The page's maker of code (base/code_hote.h): a WebAssembly module of the
// program's own, compiled and instantiated by the browser's engine on the
// program's memory and function table, its function put in that table.
#pragma once

namespace vorn {

// Poses the maker (the page does at start-up when its address asks for it,
// CodeWebDemande; a test that runs the made code under node does it first).
void PoseCodeWeb();

// The page's address has code-natif-web (Module.vornCodeNatifWeb): for now
// the made code is a trial, slower on Lorenz than the portable steps, and
// the page computes portably unless asked.
bool CodeWebDemande();

}  // namespace vorn
