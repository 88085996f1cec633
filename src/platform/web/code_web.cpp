// The module is compiled and instantiated synchronously, on the thread that
// asks (a step's code is made between two steps); its imports are the
// program's memory and function table, and its one export takes a free entry
// of that table (addFunction), given back when the code goes.
#include "platform/web/code_web.h"

#include <emscripten.h>

#include <cstdint>

#include "base/code_hote.h"

namespace vorn {

namespace {

// The table index of the module's function, 0 when the engine refused it.
EM_JS(int, cree_code_js, (const void* octets, int taille), {
  try {
    var module = new WebAssembly.Module(HEAPU8.slice(octets, octets + taille));
    var instance = new WebAssembly.Instance(module, {e: {m: wasmMemory, t: wasmTable}});
    return addFunction(instance.exports.f, 'iiiii');
  } catch (erreur) {
    return 0;
  }
});

// The entry freed for the next one, and the instance let go.
EM_JS(void, libere_code_js, (int indice), {
  removeFunction(indice);
  wasmTable.set(indice, null);
});

FonctionCodeHote cree(const std::uint8_t* octets, std::size_t taille) {
  if (taille > 0x7FFFFFFF) return nullptr;
  const int indice = cree_code_js(octets, static_cast<int>(taille));
  if (indice <= 0) return nullptr;
  return reinterpret_cast<FonctionCodeHote>(static_cast<std::uintptr_t>(indice));
}

void libere(FonctionCodeHote f) { libere_code_js(static_cast<int>(reinterpret_cast<std::uintptr_t>(f))); }

}  // namespace

void PoseCodeWeb() { PoseFabriqueCodeHote({&cree, &libere}); }

}  // namespace vorn
