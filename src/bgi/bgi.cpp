// Screen, modes and settings of the graphics library.
//
// The adapters are a table of modes (size, colour depth, memory layout).
// Starting graphics allocates the byte framebuffer of the chosen mode and
// puts every setting to its default; the settings are plain fields of the
// global record `Bgi` that the drawing code reads. Detection answers what the
// platform said the host has (VGA mode 2 unless told otherwise).
#include "bgi/etat.h"

#include <algorithm>
#include <cstring>

namespace vorn::bgi {

// Holds the whole state of the graphics screen in one global record. InitialiseGraphique turns a
// driver and mode pair into a row of the mode table, then derives the size, colour mask and pixel
// buffer from it, and the setters check or mask their arguments against those values. Failures are
// left in `Bgi.resultat` until ResultatGraphique reads and clears it. The host reads the picture
// through LisVueEcran, which pairs the pixels with the colours computed by PaletteCourante.
EtatBgi Bgi{};

namespace {

// Keep in step with the Pilote enumeration and with the memory layouts of
// image.cpp.
const std::array<DescriptionMode, 19> modes = {{
    {PiloteCGA, 0, 320, 200, 2, 0, Disposition::Cga4Couleurs, 1, 16384, 80},
    {PiloteCGA, 1, 320, 200, 2, 1, Disposition::Cga4Couleurs, 1, 16384, 80},
    {PiloteCGA, 2, 320, 200, 2, 2, Disposition::Cga4Couleurs, 1, 16384, 80},
    {PiloteCGA, 3, 320, 200, 2, 3, Disposition::Cga4Couleurs, 1, 16384, 80},
    {PiloteCGA, 4, 640, 200, 1, -1, Disposition::Entrelace2, 1, 16384, 80},
    {PiloteEGA, 0, 640, 200, 4, -1, Disposition::Plans, 4, 16000, 80},
    {PiloteEGA, 1, 640, 350, 4, -1, Disposition::Plans, 4, 28000, 80},
    {PiloteEGA64, 0, 640, 200, 4, -1, Disposition::Plans, 4, 16000, 80},
    {PiloteEGA64, 1, 640, 350, 2, -1, Disposition::Plans, 4, 28000, 80},
    {PiloteHercule, 0, 720, 348, 1, -1, Disposition::Entrelace4, 1, 32768, 90},
    {PiloteATT, 0, 320, 200, 2, 0, Disposition::Cga4Couleurs, 1, 32768, 80},
    {PiloteATT, 1, 320, 200, 2, 1, Disposition::Cga4Couleurs, 1, 32768, 80},
    {PiloteATT, 2, 320, 200, 2, 2, Disposition::Cga4Couleurs, 1, 32768, 80},
    {PiloteATT, 3, 320, 200, 2, 3, Disposition::Cga4Couleurs, 1, 32768, 80},
    {PiloteATT, 4, 640, 200, 1, -1, Disposition::Entrelace2, 1, 32768, 80},
    {PiloteATT, 5, 640, 400, 1, -1, Disposition::Entrelace4, 1, 32768, 80},
    {PiloteVGA, 0, 640, 200, 4, -1, Disposition::Plans, 4, 16000, 80},
    {PiloteVGA, 1, 640, 350, 4, -1, Disposition::Plans, 4, 28000, 80},
    {PiloteVGA, 2, 640, 480, 4, -1, Disposition::Plans, 4, 38400, 80},
}};

// The sixteen colours of the colour adapters, 0xRRGGBB.
constexpr std::array<std::uint32_t, 16> couleurs_ega = CouleursEga;
// Colours 1..3 of the four CGA palettes, as colour numbers of couleurs_ega.
constexpr std::array<std::array<int, 3>, 4> palettes_cga = {{{10, 12, 14}, {11, 13, 15}, {2, 4, 6}, {3, 5, 7}}};

// Separates the two failures of InitialiseGraphique: CGA with mode 5 has a known driver and gives
// GrModeInvalide, while a driver with no row gives GrPiloteInvalide.
bool pilote_connu(int pilote) {
  return std::any_of(modes.begin(), modes.end(),
                     [pilote](const DescriptionMode& m) { return m.pilote == pilote; });
}

}  // namespace

// Both numbers must match a row. The pointer leads into the constant table, so `Bgi.mode` can keep
// it without owning it.
const DescriptionMode* cherche_mode(int pilote, int mode) {
  for (const DescriptionMode& m : modes) {
    if (m.pilote == pilote && m.mode == mode) return &m;
  }
  return nullptr;
}

// ---------------------------------------------------------------- host hooks

void PoseCarteDetectee(int pilote, int mode) {
  Bgi.pilote_detecte = pilote;
  Bgi.mode_detecte = mode;
}

void PoseAucuneCarte() {
  Bgi.pilote_detecte = GrNonDetecte;
  Bgi.mode_detecte = 0;
}

void PoseCrochetTexte(CrochetTexte crochet) { Bgi.crochet_texte = std::move(crochet); }

// The view borrows the framebuffer, so its pointer must not be used after graphics is closed or
// started again. With graphics off, only the generation is filled in; the size stays 0 and the
// pixels null.
VueEcran LisVueEcran() {
  VueEcran vue;
  vue.generation = Bgi.generation;
  if (!Bgi.actif) return vue;
  vue.largeur = Bgi.largeur;
  vue.hauteur = Bgi.hauteur;
  vue.pixels = Bgi.pixels.data();
  vue.palette = PaletteCourante();
  return vue;
}

std::array<std::uint32_t, 16> PaletteCourante() {
  std::array<std::uint32_t, 16> palette = couleurs_ega;
  // Pixels of value 0 take the background colour, so changing the background recolours them
  // without touching the framebuffer.
  palette[0] = couleurs_ega[static_cast<std::size_t>(Bgi.fond & 15)];
  if (Bgi.actif && Bgi.mode->bits == 1) {
    palette[1] = couleurs_ega[15];
  } else if (Bgi.actif && Bgi.mode->palette_cga >= 0) {
    const auto& p = palettes_cga[static_cast<std::size_t>(Bgi.mode->palette_cga)];
    // CGA palette 0 maps pixel values 1, 2, 3 to colours 10, 12, 14, that is 0x55FF55, 0xFF5555
    // and 0xFFFF55.
    for (std::size_t i = 0; i < 3; ++i) palette[i + 1] = couleurs_ega[static_cast<std::size_t>(p[i])];
  }
  return palette;
}

bool GraphiqueActif() { return Bgi.actif; }

// Resets the detected card and the text hook too, so the host must set them after this call.
void InitBgi() {
  Bgi = EtatBgi{};
  oublie_fontes();
}

// --------------------------------------------------------- detection and start

void DetecteGraphique(int& pilote, int& mode) {
  // PoseCarteDetectee stores its pair unchecked; a pair without a row is treated here as no card
  // at all.
  if (cherche_mode(Bgi.pilote_detecte, Bgi.mode_detecte) == nullptr) {
    pilote = GrNonDetecte;
    mode = 0;
    Bgi.resultat = GrNonDetecte;
    return;
  }
  pilote = Bgi.pilote_detecte;
  mode = Bgi.mode_detecte;
}

// On failure the caller's `pilote` receives the error code, `mode` is left as it was, and a screen
// already started stays in place.
void InitialiseGraphique(int& pilote, int& mode, const std::string& /*chemin*/) {
  int p = pilote;
  int m = mode;
  if (p == PiloteDetection) {
    DetecteGraphique(p, m);
    if (p < 0) {
      pilote = GrNonDetecte;
      return;
    }
  }
  const DescriptionMode* description = cherche_mode(p, m);
  if (description == nullptr) {
    int echec = pilote_connu(p) ? GrModeInvalide : GrPiloteInvalide;
    Bgi.resultat = echec;
    pilote = echec;
    return;
  }
  pilote = p;
  mode = m;
  Bgi.actif = true;
  Bgi.mode = description;
  Bgi.largeur = description->largeur;
  Bgi.hauteur = description->hauteur;
  // The highest colour number, used as a bit mask: 1, 2 or 4 bits give 1, 3 or 15.
  Bgi.masque = (1 << description->bits) - 1;
  // One byte per pixel whatever the mode's depth, so 640 x 480 takes 307200 bytes.
  Bgi.pixels.assign(static_cast<std::size_t>(Bgi.largeur) * static_cast<std::size_t>(Bgi.hauteur), 0);
  Bgi.fond = 0;
  // Must follow the size and the mask, from which it takes the full-screen zone and the drawing
  // colour.
  ReglagesParDefaut();
  Bgi.resultat = GrOk;
  modifie();
}

// The mask, background and drawing settings survive; with the size at 0, MaxX and MaxY answer -1.
void FermeGraphique() {
  Bgi.actif = false;
  Bgi.mode = nullptr;
  Bgi.largeur = Bgi.hauteur = 0;
  Bgi.pixels.clear();
  Bgi.pixels.shrink_to_fit();
  modifie();
}

void RetourModeTexte() { FermeGraphique(); }

// Leaves the background, the user fill pattern and the pixels alone.
void ReglagesParDefaut() {
  Bgi.couleur = Bgi.masque;
  Bgi.mode_ecriture = Copie;
  Bgi.trait = ReglagesTrait{};
  Bgi.remplissage = ReglagesRemplissage{RemplissagePlein, Bgi.masque};
  Bgi.zone = ZoneAffichage{0, 0, Bgi.largeur - 1, Bgi.hauteur - 1, true};
  Bgi.stylo_x = Bgi.stylo_y = 0;
  Bgi.texte = ReglagesTexte{};
}

// Reading clears the code, so a second call in a row gives GrOk; a caller that needs it twice must
// keep it.
int ResultatGraphique() {
  int r = Bgi.resultat;
  Bgi.resultat = GrOk;
  return r;
}

int ModeGraphiqueCourant() { return Bgi.actif ? Bgi.mode->mode : 0; }
int PiloteGraphiqueCourant() { return Bgi.actif ? Bgi.mode->pilote : 0; }

// ------------------------------------------------------------------- queries

int MaxX() { return Bgi.largeur - 1; }
int MaxY() { return Bgi.hauteur - 1; }
int MaxCouleur() { return Bgi.masque; }
int PositionX() { return Bgi.stylo_x; }
int PositionY() { return Bgi.stylo_y; }

void RapportAspect(int& xasp, int& yasp) {
  // Pixels of a mode shown on a 4:3 screen.
  yasp = 10000;
  // 10000 * 4 * height / (3 * width), with half the divisor added to round to nearest: 640 x 350
  // gives 14000960 / 1920 = 7292. With graphics off the width is 0, hence the fixed answer.
  xasp = Bgi.actif ? (40000 * Bgi.hauteur + 3 * Bgi.largeur / 2) / (3 * Bgi.largeur) : 10000;
}

int LisCouleur() { return Bgi.couleur; }
int LisFond() { return Bgi.fond; }
int LisModeEcriture() { return Bgi.mode_ecriture; }

// ---------------------------------------------------------------- attributes

void PoseCouleur(int couleur) { Bgi.couleur = couleur & Bgi.masque; }

void PoseFond(int couleur) {
  // Masked by 15 rather than by the mode's mask: the background is one of the sixteen adapter
  // colours even in a two-colour mode.
  Bgi.fond = couleur & 15;
  modifie();  // the colours shown change
}

void PoseModeEcriture(int mode) {
  if (mode == Copie || mode == OuExclusif) {
    Bgi.mode_ecriture = mode;
  } else {
    Bgi.resultat = GrErreur;
  }
}

void PoseStyleTrait(int style, std::uint16_t motif, int epaisseur) {
  // Keep in step with the StyleTrait enumeration.
  static constexpr std::array<std::uint16_t, 4> motifs = {0xFFFF, 0xCCCC, 0xFE38, 0xF0F0};
  if (style < TraitPlein || style > TraitUtilisateur || (epaisseur != TraitNormal && epaisseur != TraitEpais)) {
    Bgi.resultat = GrErreur;
    return;
  }
  Bgi.trait.style = style;
  // A predefined style ignores the caller's `motif`. The range test above also keeps the index
  // inside `motifs`.
  Bgi.trait.motif = style == TraitUtilisateur ? motif : motifs[static_cast<std::size_t>(style)];
  Bgi.trait.epaisseur = epaisseur;
}

ReglagesTrait LisStyleTrait() { return Bgi.trait; }

// RemplissageUtilisateur is accepted and reuses the pattern last given to PoseMotifRemplissage.
void PoseStyleRemplissage(int motif, int couleur) {
  if (motif < RemplissageVide || motif > RemplissageUtilisateur) {
    Bgi.resultat = GrErreur;
    return;
  }
  Bgi.remplissage = ReglagesRemplissage{motif, couleur & Bgi.masque};
}

void PoseMotifRemplissage(const std::array<std::uint8_t, 8>& motif, int couleur) {
  Bgi.motif_utilisateur = motif;
  Bgi.remplissage = ReglagesRemplissage{RemplissageUtilisateur, couleur & Bgi.masque};
}

ReglagesRemplissage LisStyleRemplissage() { return Bgi.remplissage; }
std::array<std::uint8_t, 8> LisMotifRemplissage() { return Bgi.motif_utilisateur; }

void PoseZoneAffichage(int x1, int y1, int x2, int y2, bool decoupe) {
  // A zone that overruns the screen is refused whole, not trimmed, and the previous one stays.
  // Corners are inclusive, so x1 == x2 is a valid width of one pixel.
  if (!Bgi.actif || x1 < 0 || y1 < 0 || x2 > MaxX() || y2 > MaxY() || x1 > x2 || y1 > y2) {
    Bgi.resultat = GrErreur;
    return;
  }
  Bgi.zone = ZoneAffichage{x1, y1, x2, y2, decoupe};
  Bgi.stylo_x = Bgi.stylo_y = 0;
}

ZoneAffichage LisZoneAffichage() { return Bgi.zone; }

// ----------------------------------------------------------------- clearing

void EffaceEcran() {
  std::fill(Bgi.pixels.begin(), Bgi.pixels.end(), std::uint8_t{0});
  Bgi.stylo_x = Bgi.stylo_y = 0;
  modifie();
}

void EffaceZone() {
  if (Bgi.actif) {
    Cadre c{std::max(0, Bgi.zone.x1), std::max(0, Bgi.zone.y1), std::min(MaxX(), Bgi.zone.x2),
            std::min(MaxY(), Bgi.zone.y2)};
    for (int y = c.y1; y <= c.y2; ++y) {
      // Cleared row by row, since the zone's rows are apart in memory: at width 640, x 10 to 19 of
      // row 2 is 10 bytes from offset 1290.
      std::memset(&Bgi.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Bgi.largeur) +
                              static_cast<std::size_t>(c.x1)],
                  0, static_cast<std::size_t>(c.x2 - c.x1 + 1));
    }
  }
  Bgi.stylo_x = Bgi.stylo_y = 0;
  modifie();
}

}  // namespace vorn::bgi
