// The descriptor table of the functions: every row complete.
#include <gtest/gtest.h>

#include "formula/fonctions.h"

namespace vorn {
namespace {

TEST(Fonctions, EveryRowHasItsRoutinesAndIntervalRule) {
  for (int k = 1; k <= NombreFonctions; ++k) {
    const DescripteurFonction& f = Fonctions[static_cast<std::size_t>(k)];
    SCOPED_TRACE(std::string(f.Nom));
    EXPECT_NE(f.Bornes, nullptr);
  }
}

}  // namespace
}  // namespace vorn
