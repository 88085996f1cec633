// The value bytes of an Extended: copied and compared, padding left out.
#include "base/types.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vorn {
namespace {

// Two values that differ in one byte: the same bytes only when that byte lies
// beyond the value's (the padding of a 16-byte Extended).
TEST(OctetsExtended, SameBytesComparesTheValueBytesOnly) {
  Extended a = 0;
  std::memset(&a, 0x5A, sizeof(Extended));
  for (std::size_t i = 0; i < sizeof(Extended); ++i) {
    Extended b{};
    std::memcpy(&b, &a, sizeof(Extended));
    reinterpret_cast<unsigned char*>(&b)[i] ^= 0x01;
    EXPECT_EQ(MemesOctetsExtended(a, b), i >= OctetsValeurExtended) << "octet " << i;
    Extended c{};
    std::memset(&c, 0, sizeof(Extended));
    CopieExtended(c, b);
    EXPECT_TRUE(MemesOctetsExtended(c, b)) << "octet " << i;
  }
  // Values equal as numbers but not as bytes (the two zeros) differ.
  EXPECT_FALSE(MemesOctetsExtended(Extended(0), -Extended(0)));
  EXPECT_TRUE(MemesOctetsExtended(Extended(55), Extended(55)));
}

}  // namespace
}  // namespace vorn
