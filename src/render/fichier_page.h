// Writing a page file whole or not at all: the bytes go to a temporary file
// beside it, which then takes the file's name. A reader never sees half a
// page, and a failed write leaves nothing behind.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

enum class EcriturePage { Faite, Existe, Echec };

// Writes `octets` to `chemin` (UTF-8 path). With `remplace` false an existing
// file is never replaced: the result is then Existe and nothing changed.
// Echec comes with a French message in `erreur`.
EcriturePage EcritPage(const std::string& chemin, std::string_view octets, bool remplace, std::string& erreur);

// Writes all of `octets` to the descriptor `fd` (again after a signal);
// false, with errno set, when a write fails.
bool EcritTout(int fd, std::string_view octets);

}  // namespace vorn
