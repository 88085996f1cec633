// World-coordinate drawing over the graphics library.
//
// Fenetre computes the affine map world -> pixel once (scales and offsets,
// through the guarded operations) and the clipping box. Trace keeps the code
// of the pen position, so a segment whose two ends are inside the box goes
// straight to the library; any other is clipped first (decoupe.h). Markers are
// built from Deplace and Trace or from short relative library lines.
#include "graphics/monde.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "bgi/bgi.h"
#include "errors/arithmetique.h"
#include "errors/arithmetique_directe.h"
#include "errors/erreurs.h"
#include "errors/octets_extended.h"
#include "graphics/graphique.h"

namespace vorn {

EtatMonde Monde;

namespace {

constexpr int code_fenetre = 25;
constexpr int code_deplace = 31;
constexpr int code_trace = 32;
constexpr int code_point = 33;
constexpr int code_ecris = 35;
constexpr int code_croix = 36;
constexpr int code_rond = 109;

// Pixels stay within a few screen sizes of the screen for points of the box;
// this bound only keeps a conversion defined if the map itself went wrong
// (a window whose scale computation failed in the recording regime).
constexpr Extended pixel_maxi = 1E6L;

// To the nearest integer, halves away from zero, as lround, without a call
// or a change of the x87 control word: adding and taking off 1.5 * 2^(p-1)
// (p the mantissa's bits) rounds to the nearest integer, ties to even, exactly
// for these magnitudes; a tie that went toward zero is moved away, and the
// whole number goes through a double, which holds it exactly.
int arrondi_pixel(Extended v) {
  if (reels::isnan(v)) return 0;
  v = std::clamp(v, -pixel_maxi, pixel_maxi);
  static constexpr Extended aimant = 1.5L * static_cast<Extended>(1ULL << 62) *
                                     static_cast<Extended>(1ULL << (std::numeric_limits<Extended>::digits - 63));
  static_assert(std::numeric_limits<Extended>::digits >= 63);
  Extended r = (v + aimant) - aimant;
  const Extended reste = v - r;
  if (reste == 0.5L && v > 0) {
    r += 1;
  } else if (reste == -0.5L && v < 0) {
    r -= 1;
  }
  return static_cast<int>(static_cast<double>(r));
}

bool memes_octets(const Extended& a, const Extended& b) { return MemesOctetsExtended(a, b); }

// The pixel of (x, y) as VersPixel gives it, when the point is inside the
// clipping box (CodeHors 0); false otherwise.
bool pixel_dans_boite(Extended x, Extended y, PixelEcran& p) {
  if (CodeHors(Monde.BoiteDecoupe, x, y) != 0) return false;
  p = VersPixel(x, y);
  return true;
}

// The same from the bytes of x and y (octets_extended.h), for the window of
// one version: the box as order keys, the map in doubles.
struct CarteOctets {
  std::uint64_t version = 0;
  bool connue = false;
  bool valide = false;
  __int128 xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  double echelle_x = 0, decalage_x = 0, echelle_y = 0, decalage_y = 0;
  // Doubles inside the box (DoubleInterieur): a point whose doubles lie
  // between them is inside without its keys.
  bool doubles = false;
  double dxmin = 0, dxmax = 0, dymin = 0, dymax = 0;
};
CarteOctets carte_octets;

const CarteOctets& carte_en_octets() {
  CarteOctets& c = carte_octets;
  if (c.connue && c.version == Monde.VersionFenetre) return c;
  c.version = Monde.VersionFenetre;
  c.connue = true;
  const BoiteMonde& b = Monde.BoiteDecoupe;
  c.valide = CleOrdre(b.xmin, c.xmin) && CleOrdre(b.xmax, c.xmax) && CleOrdre(b.ymin, c.ymin) && CleOrdre(b.ymax, c.ymax);
  c.echelle_x = static_cast<double>(Monde.EchelleX);
  c.decalage_x = static_cast<double>(Monde.DecalageX);
  c.echelle_y = static_cast<double>(Monde.EchelleY);
  c.decalage_y = static_cast<double>(Monde.DecalageY);
  for (const double v : {c.echelle_x, c.decalage_x, c.echelle_y, c.decalage_y}) c.valide = c.valide && std::fabs(v) < 1E300;
  c.doubles = DoubleInterieur(b.xmin, false, c.dxmin) && DoubleInterieur(b.xmax, true, c.dxmax) &&
              DoubleInterieur(b.ymin, false, c.dymin) && DoubleInterieur(b.ymax, true, c.dymax);
  return c;
}

// One pixel coordinate, round(v * echelle + decalage) in extended precision,
// from a double within 2^-52 of v: the map computed in doubles lies within
// 2^-50 (|v echelle| + |decalage|) of the extended result (the relative errors
// of the cut value, of the two rounded constants and of the two operations,
// against the extended's two roundings; 2^-48 below, with a little for
// underflows); farther than that from every half-integer, both round to the
// same integer. Declines (false) the others.
static_assert(FLT_EVAL_METHOD == 0, "double operations rounded to double");
bool coordonnee_octets(double v, double echelle, double decalage, int& pixel) {
  const double produit = v * echelle;
  const double t = produit + decalage;
  const double marge = 0x1p-48 * (std::fabs(produit) + std::fabs(decalage)) + 0x1p-900;
  if (!(std::fabs(t) < static_cast<double>(pixel_maxi) - 1)) return false;
  constexpr double aimant = 1.5 * static_cast<double>(1ULL << 52);
  const double r = (t + aimant) - aimant;
  if (!(std::fabs(t - r) < 0.5 - marge)) return false;
  pixel = static_cast<int>(r);
  return true;
}

// pixel_dans_boite without an x87 load of x or y: 1 inside with its pixel,
// 0 outside the box, -1 when the bytes do not tell (pixel_dans_boite then
// answers).
int pixel_dans_boite_octets(const Extended& x, const Extended& y, PixelEcran& p) {
  const CarteOctets& c = carte_en_octets();
  if (!c.valide) return -1;
  double dx = 0, dy = 0;
  const bool approches = DoubleApproche(x, dx) && DoubleApproche(y, dy);
  if (!(approches && c.doubles && dx >= c.dxmin && dx <= c.dxmax && dy >= c.dymin && dy <= c.dymax)) {
    __int128 kx = 0, ky = 0;
    if (!CleOrdre(x, kx) || !CleOrdre(y, ky)) return -1;
    if (kx > c.xmax || kx < c.xmin || ky > c.ymax || ky < c.ymin) return 0;
    if (!approches) return -1;
  }
  if (!coordonnee_octets(dx, c.echelle_x, c.decalage_x, p.x) || !coordonnee_octets(dy, c.echelle_y, c.decalage_y, p.y)) {
    return -1;
  }
  return 1;
}

bool est_fini(const PointMonde& p) { return reels::isfinite(p.x) && reels::isfinite(p.y); }

bool trop_grand(Extended v) { return !(reels::fabs(v) < BorneMaxi); }

// The line rule: a library line to the pixel, plus a zero-length line there in
// exclusive-or mode.
void ligne_vers(const PixelEcran& p) {
  bgi::LigneVers(p.x, p.y);
  if (Graphique.ModeXor) bgi::Ligne(p.x, p.y, p.x, p.y);
}

}  // namespace

void InitMonde() {
  const std::uint64_t version = Monde.VersionFenetre;
  Monde = EtatMonde{};
  Monde.VersionFenetre = version + 1;  // an end of segment kept before is stale
}

PixelEcran VersPixel(Extended x, Extended y) {
  return {arrondi_pixel(x * Monde.EchelleX + Monde.DecalageX), arrondi_pixel(y * Monde.EchelleY + Monde.DecalageY)};
}

void Fenetre(Extended xmin, Extended xmax, Extended ymin, Extended ymax) {
  Routine routine(code_fenetre, "Fenetre");
  VerifieModeGraphique();
  const bool bornes_admises = reels::fabs(xmin) < BorneMaxi && reels::fabs(xmax) < BorneMaxi &&
                              reels::fabs(ymin) < BorneMaxi && reels::fabs(ymax) < BorneMaxi;
  if (!bornes_admises || !(xmax > xmin + BorneMini) || !(ymax > ymin + BorneMini)) {
    SignaleErreur(code_fenetre, "Taille fen\x88tre incorrecte");
    return;
  }
  const Extended w = Subextended(xmax, xmin);
  const Extended h = Subextended(ymax, ymin);
  Monde.Fenetre = {xmin, xmax, ymin, ymax};
  ++Monde.VersionFenetre;
  Monde.Largeur = w;
  Monde.Hauteur = h;
  Monde.BoiteDecoupe = {xmin - 5 * w, xmax + 5 * w, ymin - 5 * h, ymax + 5 * h};
  Monde.EchelleX = Divextended(bgi::MaxX(), w);
  Monde.EchelleY = Divextended(bgi::MaxY(), -h);
  Monde.DecalageX = -Multextended(xmin, Monde.EchelleX);
  Monde.DecalageY = -Multextended(ymax, Monde.EchelleY);
  Deplace((xmin + xmax) / 2, (ymin + ymax) / 2);
  Monde.MarqueX = Divextended(Monde.MarqueLargeurPixels, Monde.EchelleX);
  Monde.MarqueY = Divextended(Monde.MarqueHauteurPixels, Monde.EchelleY) * -1.5L;
}

bool FenetreAdmise(Extended xmin, Extended xmax, Extended ymin, Extended ymax) {
  const bool bornes_admises = reels::fabs(xmin) < BorneMaxi && reels::fabs(xmax) < BorneMaxi &&
                              reels::fabs(ymin) < BorneMaxi && reels::fabs(ymax) < BorneMaxi;
  if (!bornes_admises || !(xmax > xmin + BorneMini) || !(ymax > ymin + BorneMini)) return false;
  // The steps of Fenetre, each tested as its guarded operation tests it.
  if (!AdditionPermise(xmax, -xmin) || !AdditionPermise(ymax, -ymin)) return false;
  const Extended w = xmax - xmin;
  const Extended h = ymax - ymin;
  if (!DivisionPermise(bgi::MaxX(), w) || !DivisionPermise(bgi::MaxY(), -h)) return false;
  const Extended echelle_x = bgi::MaxX() / w;
  const Extended echelle_y = bgi::MaxY() / -h;
  return MultiplicationPermise(xmin, echelle_x) && MultiplicationPermise(ymax, echelle_y) &&
         DivisionPermise(Monde.MarqueLargeurPixels, echelle_x) && DivisionPermise(Monde.MarqueHauteurPixels, echelle_y);
}

void Deplace(Extended x, Extended y) {
  Routine routine(code_deplace, "Deplace");
  VerifieModeGraphique();
  Monde.PointCourant = {x, y};
  Monde.CodeCourant = CodeHors(Monde.BoiteDecoupe, x, y);
  if (Monde.CodeCourant == 0) {
    const PixelEcran p = VersPixel(x, y);
    bgi::DeplaceEn(p.x, p.y);
  }
}

void Trace(Extended x, Extended y) {
  Routine routine(code_trace, "Trace");
  VerifieModeGraphique();
  const std::uint8_t c1 = Monde.CodeCourant;
  const std::uint8_t c2 = CodeHors(Monde.BoiteDecoupe, x, y);
  Monde.CodeCourant = c2;
  if (c1 == 0 && c2 == 0) {
    ligne_vers(VersPixel(x, y));
    Monde.PointCourant = {x, y};
    return;
  }
  if (trop_grand(x) || trop_grand(y)) {
    SignaleErreur(code_trace, "Coordonn\x82" "es trop grandes");
    return;
  }
  // A pen position that is not finite (Deplace to an infinity or a NaN) has no
  // segment to clip: nothing is drawn from it.
  if (est_fini(Monde.PointCourant)) {
    const Extended tx = Maximum(BorneMini, Monde.Largeur / 128);
    const Extended ty = Maximum(BorneMini, Monde.Hauteur / 128);
    PointMonde p1 = Monde.PointCourant;
    PointMonde p2{x, y};
    if (Decoupe(Monde.BoiteDecoupe, tx, ty, p1, c1, p2, c2)) {
      const PixelEcran debut = VersPixel(p1.x, p1.y);
      bgi::DeplaceEn(debut.x, debut.y);
      ligne_vers(VersPixel(p2.x, p2.y));
    }
  }
  Monde.PointCourant = {x, y};
}

void TraceSuite(FinSegment& fin, const Extended& x0, const Extended& y0, const Extended& x, const Extended& y) {
  const bool suite = fin.connue && fin.version == Monde.VersionFenetre && fin.code == 0 &&
                     memes_octets(fin.point.x, x0) && memes_octets(fin.point.y, y0) &&
                     Graphique.EtatEcran == EcranGraphique;
  // The new end read by its bytes (it is often fresh), else once by the x87 unit.
  PixelEcran p;
  const int dedans = suite ? pixel_dans_boite_octets(x, y, p) : 0;
  if (!suite || dedans == 0 || (dedans < 0 && !pixel_dans_boite(x, y, p))) {
    Deplace(x0, y0);
    Trace(x, y);
    fin.point = {x, y};
    fin.code = Monde.CodeCourant;
    fin.pixel = fin.code == 0 ? VersPixel(x, y) : PixelEcran{};
    fin.version = Monde.VersionFenetre;
    fin.connue = true;
    return;
  }
  if (p.x == fin.pixel.x && p.y == fin.pixel.y && !Graphique.ModeXor && bgi::PointDejaTrace(p.x, p.y)) {
    bgi::DeplaceEn(p.x, p.y);
  } else {
    bgi::DeplaceEn(fin.pixel.x, fin.pixel.y);
    ligne_vers(p);
  }
  // By their bytes: an x87 store of an 80-bit value costs far more.
  CopieExtended(Monde.PointCourant.x, x);
  CopieExtended(Monde.PointCourant.y, y);
  Monde.CodeCourant = 0;
  CopieExtended(fin.point.x, x);
  CopieExtended(fin.point.y, y);
  fin.pixel = p;
}

void Point(Extended x, Extended y) {
  Routine routine(code_point, "Point");
  VerifieModeGraphique();
  Deplace(x, y);
  if (Monde.CodeCourant == 0) bgi::LigneDe(0, 0);
}

void Croix(Extended x, Extended y) {
  Routine routine(code_croix, "Croix");
  VerifieModeGraphique();
  if (CodeHors(Monde.BoiteDecoupe, x, y) != 0) {
    Deplace(x, y);
    return;
  }
  Deplace(x, y);
  bgi::LigneDe(2, 0);
  Deplace(x, y);
  bgi::LigneDe(-2, 0);
  Deplace(x, y);
  bgi::LigneDe(0, 2);
  Deplace(x, y);
  bgi::LigneDe(0, -2);
  Deplace(x, y);
}

void Rond(Extended x, Extended y) {
  Routine routine(code_rond, "Rond");
  VerifieModeGraphique();
  const Extended demi_largeur = Monde.MarqueX / 2;
  const Extended quart_hauteur = Monde.MarqueY / 4;
  Deplace(x - demi_largeur, y);
  Trace(x, y + quart_hauteur);
  Trace(x + demi_largeur, y);
  Trace(x, y - quart_hauteur);
  Trace(x - demi_largeur, y);
  Deplace(x, y);
}

void Ecris(const Chaine& texte) {
  Routine routine(code_ecris, "Ecris");
  VerifieModeGraphique();
  bgi::PoseJustification(bgi::JustifieGauche, bgi::JustifieBas);
  bgi::PoseCouleur(Graphique.CouleurCourante);
  bgi::EcritTexte(texte);
  Deplace(Monde.PointCourant.x + bgi::LargeurTexte(texte) / Monde.EchelleX, Monde.PointCourant.y);
}

}  // namespace vorn
