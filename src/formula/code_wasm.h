// WebAssembly for straight-line programs (code_natif.h), where Extended is
// the software real Reel80: a module that imports the program's memory and
// function table and exports one function, which the host instantiates
// (base/code_hote.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formula/code_natif.h"

namespace vorn::natif {

// The scratch memory at the start of the data block a run of the module is
// given; the slots of the values that go from one of its functions to the
// next follow.
constexpr std::size_t OctetsDonneesWasm = 64;

// The module's bytes and the size of its data block; false when the
// program cannot be made into one.
bool GenereModuleWasm(const std::vector<Etape>& etapes, std::vector<std::uint8_t>& module, std::size_t& octets_donnees);

}  // namespace vorn::natif
