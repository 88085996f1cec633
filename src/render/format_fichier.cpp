// The formats of the files drawn or read by name.
#include "render/format_fichier.h"

#include <array>
#include <cctype>

namespace vorn {

namespace {

struct Extension {
  std::string_view texte;
  FormatFichier format;
};

// The first extension of a format is the one it is given.
constexpr std::array<Extension, 6> extensions{{
    {".png", FormatFichier::Png},
    {".pdf", FormatFichier::Pdf},
    {".svg", FormatFichier::Svg},
    {".prn", FormatFichier::FluxImprimante},
    {".hpgl", FormatFichier::FluxTraceur},
    {".plt", FormatFichier::FluxTraceur},
}};

// The extension of the last part of `chemin`, "." included; empty without one.
std::string_view extension(std::string_view chemin) {
  const std::size_t point = chemin.find_last_of('.');
  const std::size_t barre = chemin.find_last_of('/');
  if (point == std::string_view::npos || (barre != std::string_view::npos && point < barre)) return {};
  return chemin.substr(point);
}

bool egales_sans_casse(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

FormatFichier FormatDuNom(std::string_view chemin) {
  const std::string_view e = extension(chemin);
  for (const Extension& x : extensions) {
    if (egales_sans_casse(e, x.texte)) return x.format;
  }
  return FormatFichier::Autre;
}

std::string_view ExtensionDuFormat(FormatFichier format) {
  for (const Extension& x : extensions) {
    if (x.format == format) return x.texte;
  }
  return {};
}

std::string SansExtension(std::string_view chemin) {
  return std::string(chemin.substr(0, chemin.size() - extension(chemin).size()));
}

}  // namespace vorn
