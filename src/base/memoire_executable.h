// Executable memory: the one place of the system that maps pages for machine
// code. The bytes are written while the pages are writable and not
// executable; then the pages become executable and read-only (never both
// writable and executable), and they are unmapped when the owner goes.
//
// Machine code is made only on x86-64 Linux; elsewhere, and when the host
// refuses executable memory (a hardened kernel, a sandbox), Cree returns null
// and says why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace vorn {

class MemoireExecutable {
 public:
  struct Cle {
   private:
    Cle() = default;
    friend class MemoireExecutable;
  };
  MemoireExecutable(Cle, void* debut, std::size_t taille) : debut_(debut), taille_(taille) {}
  ~MemoireExecutable();
  MemoireExecutable(const MemoireExecutable&) = delete;
  MemoireExecutable& operator=(const MemoireExecutable&) = delete;

  // The code copied into pages of its own, then made executable; null when
  // that cannot be done.
  static std::unique_ptr<MemoireExecutable> Cree(std::span<const std::uint8_t> code);

  const void* debut() const { return debut_; }

 private:
  void* debut_;
  [[maybe_unused]] std::size_t taille_;  // unused where no machine code is made
};

// False once the host has refused executable memory (and then for good):
// the callers keep their portable paths.
bool MemoireExecutableRefusee();

// Whether machine code can run here: tried once with one page (false where
// no machine code is made at all).
bool MemoireExecutableDisponible();

}  // namespace vorn
