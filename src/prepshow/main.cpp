// prepshow: builds a slide-show list of saved screen images (see prepshow.h).

#include <iostream>
#include <string>
#include <vector>

#include "prepshow/prepshow.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return vorn::PrepareShow(arguments, std::cin, std::cout, std::cerr);
}
