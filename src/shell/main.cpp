// Program entry of vorn2 and vorn1 (the variant comes from VORN_ORDRE).
#include <cstdio>

int main() {
  std::puts(VORN_ORDRE == 2 ? "vorn2" : "vorn1");
  return 0;
}
