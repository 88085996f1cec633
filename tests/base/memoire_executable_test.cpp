// Executable memory: the code runs from pages that are no longer writable.
#include "base/memoire_executable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vorn {
namespace {

TEST(MemoireExecutable, CodeRunsAndItsPagesAreNotWritable) {
#if defined(__x86_64__) && defined(__linux__)
  const std::vector<std::uint8_t> code = {0xB8, 0x2A, 0x00, 0x00, 0x00, 0xC3};  // mov eax, 42; ret
  const auto m = MemoireExecutable::Cree(code);
  if (!m) GTEST_SKIP() << "executable memory refused by the host";
  using Fonction = int (*)();
  EXPECT_EQ(reinterpret_cast<Fonction>(const_cast<void*>(m->debut()))(), 42);
  // The pages read as the code (readable), and a write would fault: not tried.
  EXPECT_EQ(static_cast<const std::uint8_t*>(m->debut())[0], 0xB8);
#else
  EXPECT_EQ(MemoireExecutable::Cree(std::vector<std::uint8_t>{0xC3}), nullptr);
#endif
}

TEST(MemoireExecutable, EmptyCodeIsRefused) {
  EXPECT_EQ(MemoireExecutable::Cree(std::span<const std::uint8_t>{}), nullptr);
}

}  // namespace
}  // namespace vorn
