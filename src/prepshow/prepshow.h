// prepshow: asks on the console for a list of screen images saved by vorn1 and
// vorn2 and writes it as a slide-show list NAME.shw for the viewer SHOW.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace vorn {

// Exit statuses of the program.
constexpr int SortieOk = 0;
constexpr int SortieEchec = 1;      // bad answer, end of input, file error
constexpr int SortieArguments = 2;  // unknown command-line argument

// Contract: runs the whole program. `arguments` are the command-line arguments after
// the program name ("--help", "-h" alone and "--version" are understood); prompts and the closing lines go
// to `sortie` in UTF-8, answers are read one per line from `entree`, failures are
// explained on `erreurs`. Returns the exit status. A run that fails after the list
// file was created leaves it holding the whole records of the images described so
// far.
int PrepareShow(const std::vector<std::string>& arguments, std::istream& entree,
                std::ostream& sortie, std::ostream& erreurs);

}  // namespace vorn
