// Our graphics library: the drawing services of the system over an in-memory
// indexed framebuffer (one colour number per pixel).
//
// The library emulates the display adapters of the original machines (CGA,
// EGA, EGA64, Hercules, AT&T, VGA) as modes of a plain byte framebuffer. It
// knows no window, no clock and no file system beyond the stroked font files
// it is asked to load: the platform layer tells it what adapter the host has,
// where the fonts are, reads the framebuffer to present it and records the
// texts drawn through a hook.
//
// Coordinates are pixels, origin at the top left of the current viewport,
// y growing downwards. Every operation is clipped to the screen (and to the
// viewport when its clipping is on): callers may draw anywhere, nothing is
// ever written or read outside the framebuffer.
//
// Results: operations that can fail set the graphics result, read (and reset)
// with ResultatGraphique(). Strings are code page 437 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/vue_ecran.h"

namespace vorn::bgi {

// ---------------------------------------------------------------- constants

// Adapter (driver) numbers.
enum Pilote : int {
  PiloteDetection = 0,  // ask InitialiseGraphique to use the detected adapter
  PiloteCGA = 1,        // modes 0..3 320 x 200 four colours, mode 4 640 x 200 two colours
  PiloteEGA = 3,        // mode 0 640 x 200, mode 1 640 x 350, 16 colours
  PiloteEGA64 = 4,      // mode 0 640 x 200 16 colours, mode 1 640 x 350 four colours
  PiloteHercule = 7,    // mode 0 720 x 348 monochrome
  PiloteATT = 8,        // modes 0..3 320 x 200 four colours, 4 640 x 200, 5 640 x 400 two colours
  PiloteVGA = 9,        // modes 0, 1, 2: 640 x 200, 640 x 350, 640 x 480, 16 colours
};

// Graphics results (0 success, negative failures).
enum Resultat : int {
  GrOk = 0,
  GrNonInitialise = -1,     // graphics not started
  GrNonDetecte = -2,        // no adapter detected
  GrFichierAbsent = -3,
  GrPiloteInvalide = -4,    // unknown driver number
  GrMemoireRemplissage = -7,
  GrFonteAbsente = -8,      // stroked font file not found or unreadable
  GrModeInvalide = -10,     // mode not offered by the driver
  GrErreur = -11,           // invalid argument (viewport, style...)
  GrErreurES = -12,
  GrFonteInvalide = -13,    // font file found but malformed
  GrNumeroFonteInvalide = -14,
  GrBlocInvalide = -15,     // image block or memory plane refused (malformed, too short)
};

// Write modes: lines use Copie and OuExclusif; image blocks all five.
enum ModeEcriture : int { Copie = 0, OuExclusif = 1, Ou = 2, Et = 3, Non = 4 };

// Line styles and thicknesses.
enum StyleTrait : int { TraitPlein = 0, TraitPointille = 1, TraitMixte = 2, TraitTirete = 3, TraitUtilisateur = 4 };
enum EpaisseurTrait : int { TraitNormal = 1, TraitEpais = 3 };

// Fill patterns (12 is the user pattern given by PoseMotifRemplissage).
enum MotifRemplissage : int {
  RemplissageVide = 0, RemplissagePlein = 1, RemplissageLignes = 2, RemplissageObliqueFine = 3,
  RemplissageOblique = 4, RemplissageContreOblique = 5, RemplissageContreObliqueFine = 6,
  RemplissageQuadrillage = 7, RemplissageCroisillons = 8, RemplissageEntrelace = 9,
  RemplissagePointsEspaces = 10, RemplissagePointsSerres = 11, RemplissageUtilisateur = 12,
};

// Fonts: 0 the 8 x 8 bitmap font, 1..4 stroked fonts loaded when selected.
enum Fonte : int { FonteDefaut = 0, FonteTriplex = 1, FontePetite = 2, FonteSansSerif = 3, FonteGothique = 4 };
enum DirectionTexte : int { TexteHorizontal = 0, TexteVertical = 1 };
// Justification: horizontal 0 left, 1 centre, 2 right; vertical 0 bottom, 1 centre, 2 top.
enum Justification : int { JustifieGauche = 0, JustifieBas = 0, JustifieCentre = 1, JustifieDroite = 2, JustifieHaut = 2 };

// ------------------------------------------------------------ records read back

struct ReglagesTrait {
  int style = TraitPlein;
  std::uint16_t motif = 0xFFFF;  // the 16-pixel pattern in force (bit 15 first)
  int epaisseur = TraitNormal;
};

struct ReglagesRemplissage {
  int motif = RemplissagePlein;
  int couleur = 0;
};

struct ZoneAffichage {  // viewport in screen pixels, both corners included
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool decoupe = true;
};

struct ReglagesTexte {
  int fonte = FonteDefaut;
  int direction = TexteHorizontal;
  int taille = 1;
  int horizontal = JustifieGauche;
  int vertical = JustifieHaut;
};

struct Sommet {
  int x = 0, y = 0;
};

// Read-only view of the framebuffer (base/vue_ecran.h).
using VueEcran = vorn::VueEcran;

// ---------------------------------------------------------------- host hooks

// What adapter detection finds on this host. Default: VGA, mode 2.
// Contract: takes effect at the next DetecteGraphique / InitialiseGraphique.
void PoseCarteDetectee(int pilote, int mode);
void PoseAucuneCarte();  // detection answers "no adapter"

// Directories searched, in order, for the stroked font files (Debian's
// Hershey files: rowmant, rowmans, futural, gothiceng with ".jhf").
// Contract: replaces the list and forgets the fonts already loaded.
void PoseRepertoiresFontes(const std::vector<std::string>& repertoires);
std::vector<std::string> RepertoiresFontesParDefaut();  // ".", then the system directory

// Called once for every text written in graphics mode (EcritTexte, EcritTexteEn), with the
// top-left screen pixel of the text after justification and the CP437 string.
using CrochetTexte = std::function<void(int x, int y, const std::string& texte)>;
void PoseCrochetTexte(CrochetTexte crochet);  // an empty function removes the hook

VueEcran LisVueEcran();
// Colours as shown, 0xRRGGBB per colour number (entry 0 is the background colour).
std::array<std::uint32_t, 16> PaletteCourante();
bool GraphiqueActif();  // between InitialiseGraphique and FermeGraphique / RetourModeTexte

// Restores every setting of the library to its start-up state (tests).
void InitBgi();

// --------------------------------------------------------- detection and start

void DetecteGraphique(int& pilote, int& mode);  // pilote negative (GrNonDetecte) when none
// Starts graphics. pilote 0 uses detection. On failure pilote becomes the
// negative result (also kept for ResultatGraphique) and nothing changes.
// The path names where drivers were looked for; it is accepted and unused.
void InitialiseGraphique(int& pilote, int& mode, const std::string& chemin);
void FermeGraphique();
void RetourModeTexte();
void ReglagesParDefaut();       // every drawing setting back to its start value, pen at (0, 0)
int ResultatGraphique();        // last result, then reset to GrOk
int ModeGraphiqueCourant();
int PiloteGraphiqueCourant();

// ------------------------------------------------------------------- queries

int MaxX();
int MaxY();
int MaxCouleur();
int PositionX();  // pen, relative to the viewport
int PositionY();
void RapportAspect(int& xasp, int& yasp);  // pixel width / height = xasp / yasp
int LisCouleur();
int LisFond();
int LisModeEcriture();

// ---------------------------------------------------------------- attributes

void PoseCouleur(int couleur);  // reduced to the mode's colours
void PoseFond(int couleur);
void PoseModeEcriture(int mode);  // Copie or OuExclusif, for lines
void PoseStyleTrait(int style, std::uint16_t motif, int epaisseur);  // motif used by TraitUtilisateur
ReglagesTrait LisStyleTrait();
void PoseStyleRemplissage(int motif, int couleur);
void PoseMotifRemplissage(const std::array<std::uint8_t, 8>& motif, int couleur);
ReglagesRemplissage LisStyleRemplissage();
std::array<std::uint8_t, 8> LisMotifRemplissage();  // the user pattern
void PoseZoneAffichage(int x1, int y1, int x2, int y2, bool decoupe);  // GrErreur when off screen
ZoneAffichage LisZoneAffichage();

// ------------------------------------------------------------------- drawing

void DeplaceEn(int x, int y);
void DeplaceDe(int dx, int dy);
void LigneVers(int x, int y);  // pen moves there
void LigneDe(int dx, int dy);
void Ligne(int x1, int y1, int x2, int y2);  // both end points drawn; pen unchanged
// True when LigneVers(x, y) with the pen at (x, y) would change no pixel: copy
// mode, a solid line of normal thickness, and the pixel (viewport
// coordinates) outside the clipping frame or already of the current colour.
bool PointDejaTrace(int x, int y);
void Rectangle(int x1, int y1, int x2, int y2);  // outline, each pixel once
void Barre(int x1, int y1, int x2, int y2);      // filled, no outline
void PolygoneRempli(std::span<const Sommet> sommets);  // filled then outlined, closed
void Polygone(std::span<const Sommet> sommets);        // outline as given (not closed)
void Remplissage(int x, int y, int bordure);           // flood fill up to the border colour
void PosePixel(int x, int y, int couleur);
int LisPixel(int x, int y);  // 0 outside the screen
void EffaceEcran();          // background, pen at (0, 0)
void EffaceZone();           // the viewport only

// ---------------------------------------------------------------------- text

void EcritTexte(const std::string& texte);  // at the pen; advances it when left-justified
void EcritTexteEn(int x, int y, const std::string& texte);
void PoseJustification(int horizontal, int vertical);
void PoseStyleTexte(int fonte, int direction, int taille);  // GrFonteAbsente when a file is missing
ReglagesTexte LisReglagesTexte();
int LargeurTexte(const std::string& texte);
int HauteurTexte(const std::string& texte);

// -------------------------------------------------------------- image blocks

// Block layout: width-1 and height-1 as two little-endian 16-bit words, then
// for each row, for each colour plane of the mode, (width+7)/8 bytes (leftmost
// pixel in the high bit), then two bytes (the plane count and 0).
// Size in bytes of the block for the rectangle (corners in any order).
std::uint32_t TailleImage(int x1, int y1, int x2, int y2);
// Copies the rectangle into bloc (at least TailleImage bytes, else GrBlocInvalide
// and false). Pixels outside the screen read as 0.
bool LisImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> bloc);
// Puts a block with its top-left corner at (x, y), clipped. A block whose
// header asks for more bytes than bloc holds is refused (GrBlocInvalide, false).
bool PoseImage(int x, int y, std::span<const std::uint8_t> bloc, int mode);

// ------------------------------------------------------- video memory view

// The framebuffer as the memory planes of the adapter: 4 planes of 80 bytes a
// row on EGA and VGA (16000, 28000, 38400 bytes), one interleaved plane of
// 16384 bytes on CGA, 32768 on Hercules and AT&T.
int NombrePlansMemoire();
std::size_t TaillePlanMemoire();
bool ExportePlan(int plan, std::span<std::uint8_t> sortie);  // sortie: at least TaillePlanMemoire bytes
// Sets the pixels the plane bytes cover; bytes beyond entree's end leave their pixels as they are.
bool ImportePlan(int plan, std::span<const std::uint8_t> entree);

}  // namespace vorn::bgi
