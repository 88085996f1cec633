/*
 * Keeps the one posed maker and wraps each function it makes in an owner that releases it on
 * destruction.
 */
#include "base/code_hote.h"

namespace vorn {

namespace {
FabriqueCodeHote fabrique;
}  // namespace

void PoseFabriqueCodeHote(const FabriqueCodeHote& f) {
  fabrique = f;
}

const FabriqueCodeHote* FabriqueCodeHotePosee() { return fabrique.cree != nullptr ? &fabrique : nullptr; }

std::unique_ptr<CodeHote> CodeHote::Cree(std::span<const std::uint8_t> module) {
  if (fabrique.cree == nullptr || module.empty()) return nullptr;
  const FonctionCodeHote f = fabrique.cree(module.data(), module.size());
  if (f == nullptr) return nullptr;
  // The owner copies libere, so posing another maker later does not change how this function is
  // given back.
  return std::make_unique<CodeHote>(Cle{}, f, fabrique.libere);
}

CodeHote::~CodeHote() {
  if (libere_ != nullptr) libere_(fonction_);
}

}  // namespace vorn
