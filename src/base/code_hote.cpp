#include "base/code_hote.h"

namespace vorn {

namespace {
FabriqueCodeHote fabrique;
bool posee = false;
}  // namespace

void PoseFabriqueCodeHote(const FabriqueCodeHote& f) {
  fabrique = f;
  posee = f.cree != nullptr;
}

const FabriqueCodeHote* FabriqueCodeHotePosee() { return posee ? &fabrique : nullptr; }

std::unique_ptr<CodeHote> CodeHote::Cree(std::span<const std::uint8_t> module) {
  if (!posee || module.empty()) return nullptr;
  const FonctionCodeHote f = fabrique.cree(module.data(), module.size());
  if (f == nullptr) return nullptr;
  return std::make_unique<CodeHote>(Cle{}, f, fabrique.libere);
}

CodeHote::~CodeHote() {
  if (libere_ != nullptr) libere_(fonction_);
}

}  // namespace vorn
