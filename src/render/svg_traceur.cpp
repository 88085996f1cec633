// Our SVG writer of the plotter's sheet: cairo's path and number handling
// redone step by step (see svg_traceur.h).
#include "render/svg_traceur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>

namespace vorn {

namespace {

// cairo's 24.8 fixed point from a double: the magic-number conversion, which
// rounds to the nearest 1/256 (ties to even) and keeps the low 32 bits.
std::int32_t fixe(double d) {
  const double t = d + 26388279066624.0;  // 1.5 * 2^44
  std::uint64_t bits = 0;
  std::memcpy(&bits, &t, sizeof bits);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
}

double double_de(std::int32_t f) { return static_cast<double>(f) / 256.0; }

// The sheet's transforms as cairo builds them from cairo_scale(s, -s) then
// cairo_translate(0, -H): user to device (x' = s x, y' = -s y + s H) and its
// inverse kept alongside (x = x' / s, y = y' / -s + H).
constexpr double s = PointsParUniteTraceur;
const double ty_directe = HauteurFeuilleTraceur * s;  // (-H) * (-s)
const double xx_inverse = 1 / s;
const double yy_inverse = 1 / -s;

struct PointFixe {
  std::int32_t x, y;
};

// The device box of a path, as cairo gathers it (its points in fixed point),
// and whether cairo draws it: a path whose box, rounded out to whole points,
// misses the sheet (ceil of its size in points) is left out of the file.
struct Boite {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  void ajoute(double x, double y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  void ajoute(PointFixe p) { ajoute(double_de(p.x), double_de(p.y)); }
  bool touche_feuille(double marge) const {
    const double largeur = std::ceil(LargeurFeuilleTraceur * s);
    const double hauteur = std::ceil(HauteurFeuilleTraceur * s);
    return std::floor(x0 - marge) < largeur && std::ceil(x1 + marge) > 0 && std::floor(y0 - marge) < hauteur &&
           std::ceil(y1 + marge) > 0;
  }
};

PointFixe vers_appareil(double x, double y) {
  const double dx = s * x + 0.0 * y + 0.0;
  const double dy = 0.0 * x + -s * y + ty_directe;
  return {fixe(dx), fixe(dy)};
}

void ecris_point(std::string& sortie, const char* verbe, PointFixe p, bool vers_utilisateur) {
  double x = double_de(p.x);
  double y = double_de(p.y);
  if (vers_utilisateur) {
    const double ux = xx_inverse * x + 0.0 * y;
    const double uy = 0.0 * x + yy_inverse * y;
    x = ux + 0.0;
    y = uy + HauteurFeuilleTraceur;
  }
  sortie += verbe;
  sortie += ' ';
  sortie += NombreSvg(x);
  sortie += ' ';
  sortie += NombreSvg(y);
  sortie += ' ';
}

std::string couleur(std::uint32_t rgb) {
  return "rgb(" + NombreSvg(((rgb >> 16) & 0xFF) / 255.0 * 100.0) + "%," +
         NombreSvg(((rgb >> 8) & 0xFF) / 255.0 * 100.0) + "%," + NombreSvg((rgb & 0xFF) / 255.0 * 100.0) + "%)";
}

// The path of a disc as cairo_new_sub_path then cairo_arc(0, 2 pi) gives it
// at this scale: two half circles of one Bezier curve each (the tolerance of
// 0.1 point needs no more for a radius of half a point), in device space;
// its text goes to `sortie` when there is one.
void disque(std::string* sortie, Boite& boite, double xc, double yc, double r) {
  const auto point = [&](double angle) { return vers_appareil(xc + r * std::cos(angle), yc + r * std::sin(angle)); };
  const PointFixe depart = point(0.0);
  if (sortie != nullptr) ecris_point(*sortie, "M", depart, false);
  boite.ajoute(depart);
  PointFixe courant = depart;
  const double milieu = 0.0 + (2 * M_PI - 0.0) / 2.0;
  const double bornes[2][2] = {{0.0, milieu}, {milieu, 2 * M_PI}};
  for (const auto& b : bornes) {
    const double a = b[0];
    const double fin = b[1];
    const double r_sin_a = r * std::sin(a);
    const double r_cos_a = r * std::cos(a);
    const double r_sin_b = r * std::sin(fin);
    const double r_cos_b = r * std::cos(fin);
    const double h = 4.0 / 3.0 * std::tan((fin - a) / 4.0);
    const PointFixe c1 = vers_appareil(xc + r_cos_a - h * r_sin_a, yc + r_sin_a + h * r_cos_a);
    const PointFixe c2 = vers_appareil(xc + r_cos_b + h * r_sin_b, yc + r_sin_b - h * r_cos_b);
    const PointFixe p = vers_appareil(xc + r_cos_b, yc + r_sin_b);
    if (sortie != nullptr) {
      *sortie += "C ";
      for (const PointFixe& q : {c1, c2, p}) {
        *sortie += NombreSvg(double_de(q.x));
        *sortie += ' ';
        *sortie += NombreSvg(double_de(q.y));
        *sortie += ' ';
      }
    }
    // A half circle reaches its farthest from its chord half-way.
    const auto milieu_courbe = [](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
      return (double_de(a) + 3 * double_de(b) + 3 * double_de(c) + double_de(d)) / 8;
    };
    boite.ajoute(p);
    boite.ajoute(milieu_courbe(courant.x, c1.x, c2.x, p.x), milieu_courbe(courant.y, c1.y, c2.y, p.y));
    courant = p;
  }
}

constexpr double rayon_point = LargeurPlumeTraceur / 2;
constexpr std::size_t taille_morceau = 1 << 16;

// The file's text, handed on by pieces of about taille_morceau bytes.
class Morceaux {
 public:
  explicit Morceaux(const SortieOctets& sortie) : sortie_(sortie) { texte.reserve(taille_morceau + 4096); }
  std::string texte;
  // Hands the text on once a piece is full (`tout`: whatever there is).
  bool passe(bool tout = false) {
    if (ok_ && (tout ? !texte.empty() : texte.size() >= taille_morceau)) {
      ok_ = sortie_(texte);
      texte.clear();
    }
    return ok_;
  }

 private:
  const SortieOctets& sortie_;
  bool ok_ = true;
};

}  // namespace

// Each pen's strokes (their ends in device space, all that their text
// needs) and dots (their centres), in the order drawn, with the boxes that
// tell whether their paths are written.
struct FeuilleSvg::Plumes {
  struct Plume {
    std::deque<std::array<PointFixe, 2>> traits;
    Boite boite_traits;
    std::deque<std::array<double, 2>> points;
    Boite boite_points;
  };
  std::array<Plume, NombrePlumesTraceur> plumes;
};

FeuilleSvg::FeuilleSvg() : plumes_(std::make_unique<Plumes>()) {}

FeuilleSvg::~FeuilleSvg() = default;

bool FeuilleSvg::Trait(const TraitTraceur& t) {
  if (t.plume < 1 || t.plume > NombrePlumesTraceur) return true;  // no pen, no ink
  Plumes::Plume& p = plumes_->plumes[static_cast<std::size_t>(t.plume - 1)];
  if (t.EstPoint()) {
    p.points.push_back({t.x0, t.y0});
    disque(nullptr, p.boite_points, t.x0, t.y0, rayon_point);
  } else {
    const PointFixe a = vers_appareil(t.x0, t.y0);
    const PointFixe b = vers_appareil(t.x1, t.y1);
    p.traits.push_back({a, b});
    p.boite_traits.ajoute(a);
    p.boite_traits.ajoute(b);
  }
  return true;
}

bool FeuilleSvg::Ecris(const SortieOctets& sortie) const {
  Morceaux m(sortie);
  m.texte =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
      NombreSvg(LargeurFeuilleTraceur * s) + "pt\" height=\"" + NombreSvg(HauteurFeuilleTraceur * s) +
      "pt\" viewBox=\"0 0 " + NombreSvg(LargeurFeuilleTraceur * s) + " " + NombreSvg(HauteurFeuilleTraceur * s) +
      "\" version=\"1.1\">\n<g id=\"surface1\">\n";
  const std::string transformation = "matrix(" + NombreSvg(s) + ",0,0," + NombreSvg(-s) + ",0," +
                                     NombreSvg(ty_directe) + ")";
  // A stroke reaches half the pen's width beyond its path.
  const double demi_plume = double_de(fixe(0.5 * std::hypot(s, 0.0) * LargeurPlumeTraceur));
  for (int plume = 1; plume <= NombrePlumesTraceur; ++plume) {
    const Plumes::Plume& p = plumes_->plumes[static_cast<std::size_t>(plume - 1)];
    const std::string teinte = couleur(CouleurPlume(plume));
    if (!p.traits.empty() && p.boite_traits.touche_feuille(demi_plume)) {
      m.texte += "<path style=\"fill:none;stroke-width:" + NombreSvg(LargeurPlumeTraceur) +
                 ";stroke-linecap:round;stroke-linejoin:round;stroke:" + teinte +
                 ";stroke-opacity:1;stroke-miterlimit:10;\" d=\"";
      for (const auto& [a, b] : p.traits) {
        ecris_point(m.texte, "M", a, true);
        ecris_point(m.texte, "L", b, true);
        if (!m.passe()) return false;
      }
      m.texte += "\" transform=\"" + transformation + "\"/>\n";
    }
    if (!p.points.empty() && p.boite_points.touche_feuille(0)) {
      m.texte += "<path style=\" stroke:none;fill-rule:nonzero;fill:" + teinte + ";fill-opacity:1;\" d=\"";
      Boite boite;
      for (const auto& [x, y] : p.points) {
        disque(&m.texte, boite, x, y, rayon_point);
        if (!m.passe()) return false;
      }
      m.texte += "\"/>\n";
    }
  }
  m.texte += "</g>\n</svg>\n";
  return m.passe(true);
}

std::uint32_t CouleurPlume(int plume) {
  static constexpr std::uint32_t couleurs[NombrePlumesTraceur + 1] = {
      0xFFFFFF, 0x000000, 0x00A000, 0x00A0A0, 0xC00000, 0xA000A0, 0x965000, 0x0000C0, 0x808080};
  return plume >= 1 && plume <= NombrePlumesTraceur ? couleurs[plume] : 0x000000;
}

std::string NombreSvg(double d) {
  if (d == 0.0) d = 0.0;  // no minus sign for a negative zero
  char tampon[512];
  if (std::fabs(d) >= 0.1) {
    std::snprintf(tampon, sizeof tampon, "%f", d);
  } else {
    // Six significant digits after the zeros that follow the point.
    std::snprintf(tampon, sizeof tampon, "%.18f", d);
    const char* p = tampon;
    if (*p == '+' || *p == '-') ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') ++p;
    int zeros = 0;
    while (*p++ == '0') ++zeros;
    const int decimales = zeros + 6;
    if (decimales < 18) std::snprintf(tampon, sizeof tampon, "%.*f", decimales, d);
  }
  std::string texte = tampon;
  const std::size_t point = texte.find('.');
  if (point != std::string::npos) {
    while (texte.back() == '0') texte.pop_back();
    if (texte.back() == '.') texte.pop_back();
  }
  return texte;
}

bool RendFluxTraceur(const LectureFlux& flux, const SortieOctets& sortie, std::string& erreur) {
  FeuilleSvg feuille;
  if (!LisFluxTraceur(flux, feuille, erreur)) return false;
  if (feuille.Ecris(sortie)) return true;
  erreur = "écriture du tracé impossible";
  return false;
}

bool RendFluxTraceur(std::string_view flux, std::string& octets, std::string& erreur) {
  octets.clear();
  return RendFluxTraceur(
      LectureMemoire(flux),
      [&octets](std::string_view morceau) {
        octets += morceau;
        return true;
      },
      erreur);
}

std::string SvgTraits(const std::vector<TraitTraceur>& traits) {
  FeuilleSvg feuille;
  for (const TraitTraceur& t : traits) feuille.Trait(t);
  std::string svg;
  feuille.Ecris([&svg](std::string_view morceau) {
    svg += morceau;
    return true;
  });
  return svg;
}

}  // namespace vorn
