// What the graphics library is told of this host at start-up: the display
// adapter --adapter names, the font directories and the hook that traces texts.
#include "platform/etat_plateforme.h"

#include <array>
#include <string>
#include <system_error>

#include "bgi/bgi.h"
#include "platform/options.h"
#include "platform/trace.h"

namespace vorn {

using namespace plateforme_interne;

namespace plateforme_interne {

// What display detection finds for each --adapter (keep in step with enum
// CarteHote): the adapter and its best mode.
struct CarteDetectee {
  CarteHote carte;
  int pilote;
  int mode;
};
constexpr std::array<CarteDetectee, 6> cartes_detectees = {{
    {CarteHote::Cga, bgi::PiloteCGA, 4},
    {CarteHote::Ega, bgi::PiloteEGA, 1},
    {CarteHote::Ega64, bgi::PiloteEGA64, 1},
    {CarteHote::Vga, bgi::PiloteVGA, 2},
    {CarteHote::Hercules, bgi::PiloteHercule, 0},
    {CarteHote::Att, bgi::PiloteATT, 5},
}};

// Tells the graphics library what this host has: the adapter, the font
// directories (--fonts alone, else the data directories' "fonts" folders and
// the library's own places) and the hook that traces texts.
void relie_bibliotheque_graphique() {
  if (OptionsHote.carte == CarteHote::Aucune) {
    bgi::PoseAucuneCarte();
  } else {
    for (const CarteDetectee& c : cartes_detectees) {
      if (c.carte == OptionsHote.carte) bgi::PoseCarteDetectee(c.pilote, c.mode);
    }
  }
  std::vector<std::string> fontes;
  if (!OptionsHote.fontes.empty()) {
    fontes.push_back(OptionsHote.fontes);
  } else {
    std::error_code ec;
    for (const std::filesystem::path& d : repertoires_donnees()) {
      if (std::filesystem::is_directory(d / "fonts", ec)) fontes.push_back((d / "fonts").string());
    }
    for (const std::string& d : bgi::RepertoiresFontesParDefaut()) fontes.push_back(d);
  }
  etat.repertoires_fontes = fontes;
  bgi::PoseRepertoiresFontes(fontes);
  bgi::PoseCrochetTexte([](int x, int y, const std::string& texte) { TraceTexte(x, y, texte); });
}

}  // namespace plateforme_interne

}  // namespace vorn
