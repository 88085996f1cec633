// State shared by the parts of the graphics library (private to src/bgi/).
//
// One global record, `Bgi`, holds the framebuffer and every setting; InitBgi
// puts it back to its start-up values. Drawing code works in absolute screen
// pixels on the byte framebuffer: callers' viewport-relative coordinates are
// translated once, and each primitive clips once against `cadre_decoupe()`.
#pragma once

#include "bgi/bgi.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vorn::bgi {

// How a mode lays its pixels out in the adapter's memory (for the memory view).
enum class Disposition {
  Plans,          // 4 bit planes, 80 bytes a row (EGA, VGA, EGA64)
  Cga4Couleurs,   // 2 bits a pixel, 80 bytes a row, even rows then odd rows at 0x2000
  Entrelace2,     // 1 bit a pixel, 80 bytes a row, even rows then odd rows at 0x2000
  Entrelace4,     // 1 bit a pixel, rows in 4 banks of 0x2000 (Hercules 90 bytes a row, AT&T 80)
};

struct DescriptionMode {
  int pilote = 0;
  int mode = 0;
  int largeur = 0;
  int hauteur = 0;
  int bits = 1;           // bits a pixel: 1, 2 or 4 (colours 2, 4 or 16)
  int palette_cga = -1;   // 0..3 for the four-colour modes, else -1
  Disposition disposition = Disposition::Plans;
  int plans = 1;          // memory planes
  std::size_t taille_plan = 0;
  int octets_ligne = 80;  // bytes a row in memory
};

// Clipping rectangle in absolute pixels, both corners included; empty when x1 > x2.
struct Cadre {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
};

struct EtatBgi {
  // host
  int pilote_detecte = PiloteVGA;
  int mode_detecte = 2;
  CrochetTexte crochet_texte{};
  // screen
  bool actif = false;
  const DescriptionMode* mode = nullptr;
  int largeur = 0;
  int hauteur = 0;
  int masque = 0;  // largest colour number, also the mask that reduces colours
  std::vector<std::uint8_t> pixels{};
  std::uint64_t generation = 0;
  int resultat = GrOk;
  // settings
  int couleur = 0;
  int fond = 0;
  int mode_ecriture = Copie;
  ReglagesTrait trait{};
  ReglagesRemplissage remplissage{};
  std::array<std::uint8_t, 8> motif_utilisateur{0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  ZoneAffichage zone{};
  int stylo_x = 0;  // pen, relative to the viewport
  int stylo_y = 0;
  ReglagesTexte texte{};
};

extern EtatBgi Bgi;

// The table of modes; nullptr for an unknown driver or mode.
const DescriptionMode* cherche_mode(int pilote, int mode);

// The viewport when clipping, else the screen (in line: every point of a
// curve asks).
inline Cadre cadre_decoupe() {
  if (!Bgi.actif) return Cadre{};
  if (!Bgi.zone.decoupe) return Cadre{0, 0, Bgi.largeur - 1, Bgi.hauteur - 1};
  return Cadre{std::max(0, Bgi.zone.x1), std::max(0, Bgi.zone.y1), std::min(Bgi.largeur - 1, Bgi.zone.x2),
               std::min(Bgi.hauteur - 1, Bgi.zone.y2)};
}
inline void modifie() { ++Bgi.generation; }  // the framebuffer may have changed

// The 8 x 8 pattern row for fill pattern `motif` (screen row y).
std::uint8_t ligne_motif(int motif, int y);
// Fills columns x1..x2 of row y (absolute, already clipped) with the current fill.
void remplit_segment(int x1, int x2, int y);

// Draws a line in absolute pixels, both ends included, clipped to `cadre`,
// with the 16-bit pattern (bit 15 first, restarting at the first end) in
// colour `couleur`, copying or inverting. Each pixel is visited once.
void trace_segment(long x1, long y1, long x2, long y2, const Cadre& cadre, int couleur, bool inverse,
                   std::uint16_t motif);

// Stroked fonts (hershey.cpp).
void oublie_fontes();
bool charge_fonte(int fonte);  // false and the result set when the file is missing or bad
int largeur_trait(int fonte, int taille, const std::string& texte);
int hauteur_trait(int fonte, int taille);
// Draws with the top-left of the text box at (x, y), absolute pixels.
void dessine_trait(int fonte, int taille, int direction, int x, int y, const std::string& texte,
                   const Cadre& cadre, int couleur);

}  // namespace vorn::bgi
