// Executable memory through mmap and mprotect (W^X: written, then made
// executable and read-only).
#include "base/memoire_executable.h"

#include <cstring>

#if defined(__x86_64__) && defined(__linux__)
#define VORN_MEMOIRE_EXECUTABLE 1
#include <sys/mman.h>
#include <unistd.h>
#else
#define VORN_MEMOIRE_EXECUTABLE 0
#endif

namespace vorn {

namespace {
bool refusee = false;
}

bool MemoireExecutableRefusee() { return refusee; }

bool MemoireExecutableDisponible() {
  static const bool disponible = [] {
    const std::uint8_t ret[] = {0xC3};
    return MemoireExecutable::Cree(ret) != nullptr;
  }();
  return disponible;
}

#if VORN_MEMOIRE_EXECUTABLE

std::unique_ptr<MemoireExecutable> MemoireExecutable::Cree(std::span<const std::uint8_t> code) {
  if (code.empty() || refusee) return nullptr;
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0) return nullptr;
  const auto p = static_cast<std::size_t>(page);
  const std::size_t taille = (code.size() + p - 1) / p * p;
  void* m = mmap(nullptr, taille, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) return nullptr;
  std::memcpy(m, code.data(), code.size());
  if (mprotect(m, taille, PROT_READ | PROT_EXEC) != 0) {
    munmap(m, taille);
    refusee = true;
    return nullptr;
  }
  return std::make_unique<MemoireExecutable>(Cle{}, m, taille);
}

MemoireExecutable::~MemoireExecutable() { munmap(debut_, taille_); }

#else

std::unique_ptr<MemoireExecutable> MemoireExecutable::Cree(std::span<const std::uint8_t>) { return nullptr; }

MemoireExecutable::~MemoireExecutable() = default;

#endif

}  // namespace vorn
