// Stroked fonts 1 to 4, read from Hershey font files (".jhf").
//
// File grammar, one glyph after another, for the 96 characters 32..127:
//   glyph   = number(5 columns) count(3 columns) pair{count}
//   pair    = two characters, each a coordinate as its code minus 'R';
//             the first pair is the left and right edges of the glyph,
//             the pair " R" lifts the pen, the others are stroke vertices.
// A glyph's pairs may run over several lines; line ends are not part of them.
//
// Metrics: the capital "H" gives the cap line and the baseline, the "x" the
// top of small letters. A text box is the cap height high; its top is the cap
// line. Sizes scale linearly (size 4 is the font's normal size).
//
// Code page 437 letters beyond ASCII are composed: the base letter with an
// accent drawn above it (cedilla below), two letters side by side (æ), a
// raised small letter (ª º ° ²), a letter with a stem (µ) or a turned sign
// (¿ ¡). Every other character is drawn from the 8 x 8 bitmap font scaled to
// the text height, so no character comes out blank.
#include "bgi/etat.h"
#include "bgi/police8x8.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "base/ouverture.h"

namespace vorn::bgi {

namespace {

constexpr int pen_leve = 127;  // marker vertex in a stroke list

struct GlypheTrait {
  int gauche = 0, droite = 0;
  std::vector<std::array<int, 2>> sommets{};  // {pen_leve, 0} between strokes
};

struct FonteTrait {
  std::array<GlypheTrait, 96> glyphes{};
  int ligne_capitales = -12;  // y of the cap line (font units, y downwards)
  int ligne_base = 9;
  int ligne_minuscules = -5;
};

struct EtatFontes {
  std::vector<std::string> repertoires = {".", "/usr/share/hershey-fonts"};
  std::array<std::optional<FonteTrait>, 5> chargees{};
};

EtatFontes Fontes{};

// Keep in step with the Fonte enumeration.
constexpr std::array<const char*, 5> fichiers = {"", "rowmant.jhf", "rowmans.jhf", "futural.jhf", "gothiceng.jhf"};
// Cap height in pixels at size 4.
constexpr std::array<double, 5> capitales_taille4 = {8, 24, 6, 24, 24};

// glyph = number count pair{count}; false on any malformed glyph.
bool lis_glyphes(const std::string& texte, FonteTrait& fonte) {
  std::size_t i = 0, n = 0;
  auto saute_fins = [&] {
    while (i < texte.size() && (texte[i] == '\n' || texte[i] == '\r')) ++i;
  };
  auto suivant = [&](char& c) {
    saute_fins();
    if (i >= texte.size()) return false;
    c = texte[i++];
    return true;
  };
  while (n < fonte.glyphes.size()) {
    saute_fins();
    if (i >= texte.size()) break;
    if (i + 8 > texte.size()) return false;
    int compte = 0;
    try {
      compte = std::stoi(texte.substr(i + 5, 3));
    } catch (...) {
      return false;
    }
    i += 8;
    if (compte < 1 || compte > 1000) return false;
    GlypheTrait g;
    for (int k = 0; k < compte; ++k) {
      char a = 0, b = 0;
      if (!suivant(a) || !suivant(b)) return false;
      if (a < ' ' || a > '~' || b < ' ' || b > '~') return false;
      if (k == 0) {
        g.gauche = a - 'R';
        g.droite = b - 'R';
      } else if (a == ' ' && b == 'R') {
        g.sommets.push_back({pen_leve, 0});
      } else {
        g.sommets.push_back({a - 'R', b - 'R'});
      }
    }
    fonte.glyphes[n++] = std::move(g);
  }
  if (n < fonte.glyphes.size()) return false;
  auto etendue = [&](char c, int& haut, int& bas) {
    haut = 1000;
    bas = -1000;
    for (const auto& s : fonte.glyphes[static_cast<std::size_t>(c - 32)].sommets) {
      if (s[0] == pen_leve) continue;
      haut = std::min(haut, s[1]);
      bas = std::max(bas, s[1]);
    }
    return haut < bas;
  };
  int haut = 0, bas = 0;
  if (!etendue('H', haut, bas)) return false;
  fonte.ligne_capitales = haut;
  fonte.ligne_base = bas;
  if (etendue('x', haut, bas)) fonte.ligne_minuscules = haut;
  return true;
}

enum class Forme { Simple, Aigu, Grave, Circonflexe, Trema, Tilde, Rond, Cedille, Ligature, Exposant, Micro, Retourne };

struct Composition {
  unsigned char code;
  char base;
  Forme forme;
  char seconde = 0;  // second letter of a ligature
};

// Code page 437 characters built from the ASCII glyphs.
constexpr std::array<Composition, 42> compositions = {{
    {0x80, 'C', Forme::Cedille},     {0x81, 'u', Forme::Trema},       {0x82, 'e', Forme::Aigu},
    {0x83, 'a', Forme::Circonflexe}, {0x84, 'a', Forme::Trema},       {0x85, 'a', Forme::Grave},
    {0x86, 'a', Forme::Rond},        {0x87, 'c', Forme::Cedille},     {0x88, 'e', Forme::Circonflexe},
    {0x89, 'e', Forme::Trema},       {0x8A, 'e', Forme::Grave},       {0x8B, 'i', Forme::Trema},
    {0x8C, 'i', Forme::Circonflexe}, {0x8D, 'i', Forme::Grave},       {0x8E, 'A', Forme::Trema},
    {0x8F, 'A', Forme::Rond},        {0x90, 'E', Forme::Aigu},        {0x91, 'a', Forme::Ligature, 'e'},
    {0x92, 'A', Forme::Ligature, 'E'}, {0x93, 'o', Forme::Circonflexe}, {0x94, 'o', Forme::Trema},
    {0x95, 'o', Forme::Grave},       {0x96, 'u', Forme::Circonflexe}, {0x97, 'u', Forme::Grave},
    {0x98, 'y', Forme::Trema},       {0x99, 'O', Forme::Trema},       {0x9A, 'U', Forme::Trema},
    {0x9E, 'P', Forme::Ligature, 't'}, {0xA0, 'a', Forme::Aigu},      {0xA1, 'i', Forme::Aigu},
    {0xA2, 'o', Forme::Aigu},        {0xA3, 'u', Forme::Aigu},        {0xA4, 'n', Forme::Tilde},
    {0xA5, 'N', Forme::Tilde},       {0xA6, 'a', Forme::Exposant},    {0xA7, 'o', Forme::Exposant},
    {0xA8, '?', Forme::Retourne},    {0xAD, '!', Forme::Retourne},    {0xE6, 'u', Forme::Micro},
    {0xF8, 'o', Forme::Exposant},    {0xFD, '2', Forme::Exposant},    {0xE1, 'B', Forme::Simple},
}};

// Accent strokes in font units: x from the glyph centre, y up from the
// accent's foot (2 units above the letter). Polylines split by pen_leve.
const std::vector<std::array<int, 2>>& accent(Forme f) {
  static const std::vector<std::array<int, 2>> aigu = {{-1, 0}, {2, 4}};
  static const std::vector<std::array<int, 2>> grave = {{1, 0}, {-2, 4}};
  static const std::vector<std::array<int, 2>> circonflexe = {{-3, 1}, {0, 4}, {3, 1}};
  static const std::vector<std::array<int, 2>> trema = {{-3, 1},  {-2, 1}, {-2, 2}, {-3, 2}, {-3, 1},
                                                        {pen_leve, 0}, {2, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1}};
  static const std::vector<std::array<int, 2>> tilde = {{-4, 1}, {-2, 3}, {0, 2}, {2, 1}, {4, 3}};
  static const std::vector<std::array<int, 2>> rond = {{0, 1}, {2, 3}, {0, 5}, {-2, 3}, {0, 1}};
  static const std::vector<std::array<int, 2>> cedille = {{0, 0}, {0, -2}, {2, -3}, {0, -5}, {-2, -5}};
  static const std::vector<std::array<int, 2>> aucun{};
  switch (f) {
    case Forme::Aigu: return aigu;
    case Forme::Grave: return grave;
    case Forme::Circonflexe: return circonflexe;
    case Forme::Trema: return trema;
    case Forme::Tilde: return tilde;
    case Forme::Rond: return rond;
    case Forme::Cedille: return cedille;
    default: return aucun;
  }
}

const Composition* composition(unsigned char c) {
  for (const Composition& k : compositions) {
    if (k.code == c) return &k;
  }
  return nullptr;
}

const GlypheTrait& glyphe(const FonteTrait& f, char c) {
  auto i = static_cast<unsigned char>(c);
  return f.glyphes[i >= 32 && i < 128 ? i - 32 : '?' - 32];
}

int avance_glyphe(const GlypheTrait& g) { return g.droite - g.gauche; }

// Width in font units of one character.
double avance(const FonteTrait& f, unsigned char c) {
  if (c >= 32 && c < 128) return avance_glyphe(f.glyphes[c - 32]);
  const Composition* k = composition(c);
  if (k == nullptr) return 8.0 * (f.ligne_base - f.ligne_capitales) / 7.0;  // bitmap cell
  double a = avance_glyphe(glyphe(f, k->base));
  if (k->forme == Forme::Ligature) a += avance_glyphe(glyphe(f, k->seconde));
  if (k->forme == Forme::Exposant) a *= 0.6;
  return a;
}

double echelle(int fonte, int taille, const FonteTrait& f) {
  double hauteur = f.ligne_base - f.ligne_capitales;
  return capitales_taille4[static_cast<std::size_t>(fonte)] * taille / 4.0 / (hauteur > 0 ? hauteur : 1);
}

// Draws in text-box pixel coordinates (u along the text, v down from the box
// top) through the direction of the text.
struct Plume {
  int gauche, haut, longueur;  // box on the screen; longueur: text width (vertical text)
  int direction;
  const Cadre& cadre;
  int couleur;

  void vers_ecran(double u, double v, long& x, long& y) const {
    long ru = std::lround(u), rv = std::lround(v);
    if (direction == TexteHorizontal) {
      x = gauche + ru;
      y = haut + rv;
    } else {
      x = gauche + rv;
      y = haut + longueur - 1 - ru;
    }
  }
  void segment(double u1, double v1, double u2, double v2) const {
    long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    vers_ecran(u1, v1, x1, y1);
    vers_ecran(u2, v2, x2, y2);
    trace_segment(x1, y1, x2, y2, cadre, couleur, false, 0xFFFF);
  }
  void point(long u, long v) const {
    long x = 0, y = 0;
    vers_ecran(static_cast<double>(u), static_cast<double>(v), x, y);
    trace_segment(x, y, x, y, cadre, couleur, false, 0xFFFF);
  }
};

// Strokes of a glyph. Vertex (gx, gy) lands at u = origine + (gx - gauche) * e * r,
// v = (gy - ligne_capitales) * e * r + dv; omit_haut drops strokes wholly above
// the small letters (the dot of an i under an accent); retourne turns it.
void trace_glyphe(const FonteTrait& f, const GlypheTrait& g, const Plume& plume, double origine, double e,
                  double r, double dv, bool omet_haut, bool retourne) {
  std::vector<std::array<int, 2>> trait;
  auto vide = [&] {
    bool au_dessus = omet_haut && std::all_of(trait.begin(), trait.end(), [&](const std::array<int, 2>& s) {
                       return s[1] < f.ligne_minuscules;
                     });
    for (std::size_t k = 1; k < trait.size() && !au_dessus; ++k) {
      auto place = [&](const std::array<int, 2>& s, double& u, double& v) {
        double gx = s[0], gy = s[1];
        if (retourne) {
          gx = g.gauche + g.droite - gx;
          gy = f.ligne_capitales + f.ligne_base - gy;
        }
        u = origine + (gx - g.gauche) * e * r;
        v = (gy - f.ligne_capitales) * e * r + dv;
      };
      double u1 = 0, v1 = 0, u2 = 0, v2 = 0;
      place(trait[k - 1], u1, v1);
      place(trait[k], u2, v2);
      plume.segment(u1, v1, u2, v2);
    }
    if (trait.size() == 1) {
      plume.point(std::lround(origine + (trait[0][0] - g.gauche) * e * r),
                  std::lround((trait[0][1] - f.ligne_capitales) * e * r + dv));
    }
    trait.clear();
  };
  for (const auto& s : g.sommets) {
    if (s[0] == pen_leve) {
      vide();
    } else {
      trait.push_back(s);
    }
  }
  vide();
}

void trace_caractere(const FonteTrait& f, unsigned char c, const Plume& plume, double origine, double e) {
  if (c >= 32 && c < 128) {
    trace_glyphe(f, f.glyphes[c - 32], plume, origine, e, 1.0, 0.0, false, false);
    return;
  }
  const Composition* k = composition(c);
  if (k == nullptr) {
    // The bitmap glyph, one square of cote pixels per bit.
    double cote = (f.ligne_base - f.ligne_capitales) * e / 7.0;
    const auto& bitmap = Police8x8[c];
    for (int ligne = 0; ligne < 8; ++ligne) {
      for (int colonne = 0; colonne < 8; ++colonne) {
        if (((bitmap[static_cast<std::size_t>(ligne)] >> (7 - colonne)) & 1) == 0) continue;
        long u0 = std::lround(origine + colonne * cote), u1 = std::lround(origine + (colonne + 1) * cote);
        long v0 = std::lround(ligne * cote), v1 = std::lround((ligne + 1) * cote);
        for (long v = v0; v < std::max(v1, v0 + 1); ++v) {
          for (long u = u0; u < std::max(u1, u0 + 1); ++u) plume.point(u, v);
        }
      }
    }
    return;
  }
  const GlypheTrait& base = glyphe(f, k->base);
  switch (k->forme) {
    case Forme::Ligature:
      trace_glyphe(f, base, plume, origine, e, 1.0, 0.0, false, false);
      trace_glyphe(f, glyphe(f, k->seconde), plume, origine + avance_glyphe(base) * e, e, 1.0, 0.0, false, false);
      return;
    case Forme::Exposant:
      // Three fifths of the size, its top on the cap line.
      trace_glyphe(f, base, plume, origine, e, 0.6, -(f.ligne_base - f.ligne_capitales) * e * 0.2, false, false);
      return;
    case Forme::Retourne:
      trace_glyphe(f, base, plume, origine, e, 1.0, 0.0, false, true);
      return;
    case Forme::Simple:
      trace_glyphe(f, base, plume, origine, e, 1.0, 0.0, false, false);
      return;
    case Forme::Micro: {
      trace_glyphe(f, base, plume, origine, e, 1.0, 0.0, false, false);
      int gauche_tige = 1000;
      for (const auto& s : base.sommets) {
        if (s[0] != pen_leve) gauche_tige = std::min(gauche_tige, s[0]);
      }
      double u = origine + (gauche_tige - base.gauche) * e;
      plume.segment(u, (f.ligne_minuscules - f.ligne_capitales) * e, u,
                    (f.ligne_base + 7 - f.ligne_capitales) * e);
      return;
    }
    default:
      break;
  }
  bool minuscule = k->base >= 'a' && k->base <= 'z';
  trace_glyphe(f, base, plume, origine, e, 1.0, 0.0, k->base == 'i', false);
  // Foot of the accent: 2 units above the letter, or the baseline for a cedilla.
  double pied = k->forme == Forme::Cedille ? f.ligne_base : (minuscule ? f.ligne_minuscules : f.ligne_capitales) - 2;
  double centre = origine + avance_glyphe(base) * e / 2.0;
  std::vector<std::array<int, 2>> suite;
  auto vide = [&] {
    for (std::size_t i = 1; i < suite.size(); ++i) {
      plume.segment(centre + suite[i - 1][0] * e, (pied - suite[i - 1][1] - f.ligne_capitales) * e,
                    centre + suite[i][0] * e, (pied - suite[i][1] - f.ligne_capitales) * e);
    }
    suite.clear();
  };
  for (const auto& s : accent(k->forme)) {
    if (s[0] == pen_leve) {
      vide();
    } else {
      suite.push_back(s);
    }
  }
  vide();
}

}  // namespace

void PoseRepertoiresFontes(const std::vector<std::string>& repertoires) {
  Fontes.repertoires = repertoires;
  Fontes.chargees = {};
}

std::vector<std::string> RepertoiresFontesParDefaut() { return EtatFontes{}.repertoires; }

void oublie_fontes() { Fontes = EtatFontes{}; }

bool charge_fonte(int fonte) {
  if (fonte < FonteTriplex || fonte > FonteGothique) return false;
  auto& place = Fontes.chargees[static_cast<std::size_t>(fonte)];
  if (place) return true;
  bool trouve = false;
  for (const std::string& repertoire : Fontes.repertoires) {
    std::string nom = repertoire.empty() ? fichiers[static_cast<std::size_t>(fonte)]
                                         : repertoire + "/" + fichiers[static_cast<std::size_t>(fonte)];
    LectureFichier fichier(nom);  // never blocks on a named pipe
    if (!fichier.ouvert()) continue;
    trouve = true;
    std::ostringstream contenu;
    contenu << fichier.rdbuf();
    if (fichier.bad()) continue;
    FonteTrait f;
    if (lis_glyphes(contenu.str(), f)) {
      place = std::move(f);
      return true;
    }
  }
  Bgi.resultat = trouve ? GrFonteInvalide : GrFonteAbsente;
  return false;
}

int largeur_trait(int fonte, int taille, const std::string& texte) {
  if (!charge_fonte(fonte)) return 0;
  const FonteTrait& f = *Fontes.chargees[static_cast<std::size_t>(fonte)];
  double unites = 0;
  for (char c : texte) unites += avance(f, static_cast<unsigned char>(c));
  return static_cast<int>(std::lround(unites * echelle(fonte, taille, f)));
}

int hauteur_trait(int fonte, int taille) {
  if (!charge_fonte(fonte)) return 0;
  const FonteTrait& f = *Fontes.chargees[static_cast<std::size_t>(fonte)];
  return static_cast<int>(std::lround((f.ligne_base - f.ligne_capitales) * echelle(fonte, taille, f)));
}

void dessine_trait(int fonte, int taille, int direction, int x, int y, const std::string& texte,
                   const Cadre& cadre, int couleur) {
  if (!charge_fonte(fonte)) return;
  const FonteTrait& f = *Fontes.chargees[static_cast<std::size_t>(fonte)];
  const double e = echelle(fonte, taille, f);
  Plume plume{x, y, largeur_trait(fonte, taille, texte), direction, cadre, couleur};
  double origine = 0;
  for (char c : texte) {
    auto code = static_cast<unsigned char>(c);
    trace_caractere(f, code, plume, origine, e);
    origine += avance(f, code) * e;
  }
}

}  // namespace vorn::bgi
