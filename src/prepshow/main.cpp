// prepshow: builds a slide-show list of saved screen images (see prepshow.h).

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "prepshow/prepshow.h"

int main(int argc, char** argv) {
  // Nothing escapes: whatever is thrown ends the program with a message and status 1.
  try {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return vorn::PrepareShow(arguments, std::cin, std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "prepshow: erreur interne (" << e.what() << ")" << std::endl;
  } catch (...) {
    std::cerr << "prepshow: erreur interne" << std::endl;
  }
  return 1;
}
