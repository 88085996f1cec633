// The formats of the files drawn or read by name, told by the name's
// extension in one place (letters in any case): the picture of --snap and of
// Ctrl+F5, the printer's page (--lpt1), the plotter's sheet (--com1), and the
// streams and pages of vorn-page.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

enum class FormatFichier {
  Autre,           // no extension we know: a raw sink for --lpt1 and --com1
  Png,             // .png
  Pdf,             // .pdf
  Svg,             // .svg
  FluxImprimante,  // .prn: a printer's byte stream
  FluxTraceur,     // .hpgl or .plt: an HP-GL stream
};

// The format of the file `chemin` names, from the extension of its last part.
FormatFichier FormatDuNom(std::string_view chemin);

// The extension a file of `format` is given (".png"; ".hpgl" for an HP-GL
// stream; empty for Autre).
std::string_view ExtensionDuFormat(FormatFichier format);

// `chemin` without the extension of its last part ("a/b.prn" -> "a/b").
std::string SansExtension(std::string_view chemin);

}  // namespace vorn
