// Code that the host makes from a module of its own format, where a program
// cannot write machine code to memory itself (the browser: a WebAssembly
// module, instantiated by the page's engine on the program's memory and
// function table). The platform that can do it poses its maker at start-up;
// until then (and on every other host) there is none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace vorn {

// The function a module exports: three bases and a data block, as the
// machine code of natif::CodeNatif takes them.
using FonctionCodeHote = int (*)(const void*, const void*, const void*, void*);

struct FabriqueCodeHote {
  // The module's function, ready to call; null when the host refuses it.
  FonctionCodeHote (*cree)(const std::uint8_t* octets, std::size_t taille) = nullptr;
  // Gives the function back (it is not called again).
  void (*libere)(FonctionCodeHote f) = nullptr;
};

void PoseFabriqueCodeHote(const FabriqueCodeHote& f);
// Null when no platform has posed one.
const FabriqueCodeHote* FabriqueCodeHotePosee();

// A function made by the host, given back when its owner goes.
class CodeHote {
 public:
  struct Cle {
   private:
    Cle() = default;
    friend class CodeHote;
  };
  CodeHote(Cle, FonctionCodeHote f, void (*libere)(FonctionCodeHote)) : fonction_(f), libere_(libere) {}
  ~CodeHote();
  CodeHote(const CodeHote&) = delete;
  CodeHote& operator=(const CodeHote&) = delete;

  // Null when there is no maker or it refused the module.
  static std::unique_ptr<CodeHote> Cree(std::span<const std::uint8_t> module);

  FonctionCodeHote fonction() const { return fonction_; }

 private:
  FonctionCodeHote fonction_;
  void (*libere_)(FonctionCodeHote);
};

}  // namespace vorn
