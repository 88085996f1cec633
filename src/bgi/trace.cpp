// Lines, pixels, rectangles, bars, polygons and flood fill.
//
// Every primitive turns its viewport-relative coordinates into screen pixels,
// clips once against the clipping rectangle and then runs a flat loop over
// the byte framebuffer.
//
// Lines follow the midpoint rule: along the major axis pixel i (from 0 at the
// first end to the length at the last) sits at minor offset
// floor((2 i dminor + dmajor) / (2 dmajor)). That closed form lets a clipped
// line start directly at its first visible pixel with exactly the pixels the
// whole line would have, so clipping never moves a pixel and exclusive-or
// drawing of the same line twice always restores the screen. A line and its
// reverse light the same pixels.
#include "bgi/etat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <cstdint>
#include <limits>
#include <vector>

namespace vorn::bgi {

namespace {

using Large = __int128;  // products of two pixel distances, whatever the int coordinates

// a / b and a % b, truncated toward zero, in 64 bits when both fit (the
// usual case, far cheaper than a 128-bit division), the same numbers.
void divise(Large a, Large b, Large& q, Large& r) {
  constexpr Large mini = std::numeric_limits<std::int64_t>::min() + 1;
  constexpr Large maxi = std::numeric_limits<std::int64_t>::max();
  if (a >= mini && a <= maxi && b >= mini && b <= maxi) {
    const auto a64 = static_cast<std::int64_t>(a), b64 = static_cast<std::int64_t>(b);
    q = a64 / b64;
    r = a64 % b64;
    return;
  }
  q = a / b;
  r = a % b;
}

Large division_plancher(Large a, Large b) {  // b > 0
  Large q = 0, r = 0;
  divise(a, b, q, r);
  return (r != 0 && a < 0) ? q - 1 : q;
}

Large division_plafond(Large a, Large b) {  // b > 0
  Large q = 0, r = 0;
  divise(a, b, q, r);
  return (r != 0 && a > 0) ? q + 1 : q;
}

// Fill patterns, one bit a pixel, the pattern anchored at the screen origin.
// Keep in step with the MotifRemplissage enumeration.
constexpr bool motif_allume(int motif, int x, int y) {
  switch (motif) {
    case RemplissagePlein: return true;
    case RemplissageLignes: return y < 2;
    case RemplissageObliqueFine: return (x + y) % 8 == 7;
    case RemplissageOblique: return (x + y) % 8 >= 5;
    case RemplissageContreOblique: return (x - y + 8) % 8 < 3;
    case RemplissageContreObliqueFine: return (x - y + 8) % 8 == 0;
    case RemplissageQuadrillage: return x == 0 || y == 0;
    case RemplissageCroisillons: return (x + y) % 8 == 0 || (x - y + 8) % 8 == 0;
    case RemplissageEntrelace: return y % 2 == 0 ? x % 4 < 2 : x % 4 >= 2;
    case RemplissagePointsEspaces: return (y == 0 && x == 0) || (y == 4 && x == 4);
    case RemplissagePointsSerres: return x % 2 == 0 && y % 2 == 0;
    default: return false;
  }
}

constexpr std::array<std::array<std::uint8_t, 8>, 12> calcule_motifs() {
  std::array<std::array<std::uint8_t, 8>, 12> motifs{};
  for (int m = 0; m < 12; ++m) {
    for (int y = 0; y < 8; ++y) {
      int ligne = 0;
      for (int x = 0; x < 8; ++x) {
        if (motif_allume(m, x, y)) ligne |= 0x80 >> x;
      }
      motifs[static_cast<std::size_t>(m)][static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(ligne);
    }
  }
  return motifs;
}

constexpr auto motifs_predefinis = calcule_motifs();

std::uint8_t* pixel(int x, int y) {
  return &Bgi.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Bgi.largeur) + static_cast<std::size_t>(x)];
}

// A line with the current colour, write mode, style and thickness; absolute pixels.
void trace_ligne_courante(long x1, long y1, long x2, long y2) {
  if (!Bgi.actif) return;
  Cadre cadre = cadre_decoupe();
  bool inverse = Bgi.mode_ecriture == OuExclusif;
  // A solid thin line to a neighbour (a curve's usual step), both ends
  // inside: its pixels are its ends, as trace_segment lights them.
  if (Bgi.trait.motif == 0xFFFF && Bgi.trait.epaisseur != TraitEpais && x1 >= cadre.x1 && x1 <= cadre.x2 &&
      y1 >= cadre.y1 && y1 <= cadre.y2 && x2 >= cadre.x1 && x2 <= cadre.x2 && y2 >= cadre.y1 && y2 <= cadre.y2 &&
      x2 - x1 <= 1 && x1 - x2 <= 1 && y2 - y1 <= 1 && y1 - y2 <= 1) {
    const auto c = static_cast<std::uint8_t>(Bgi.couleur);
    const long largeur = Bgi.largeur;
    std::uint8_t* debut = Bgi.pixels.data() + y1 * largeur + x1;
    std::uint8_t* fin = Bgi.pixels.data() + y2 * largeur + x2;
    if (inverse) {
      *debut ^= c;
      if (fin != debut) *fin ^= c;
    } else {
      *debut = c;
      *fin = c;
    }
    modifie();
    return;
  }
  trace_segment(x1, y1, x2, y2, cadre, Bgi.couleur, inverse, Bgi.trait.motif);
  if (Bgi.trait.epaisseur == TraitEpais) {
    // Two neighbours across the major axis: disjoint from the line itself.
    bool horizontal = std::labs(x2 - x1) >= std::labs(y2 - y1);
    long ex = horizontal ? 0 : 1, ey = horizontal ? 1 : 0;
    trace_segment(x1 - ex, y1 - ey, x2 - ex, y2 - ey, cadre, Bgi.couleur, inverse, Bgi.trait.motif);
    trace_segment(x1 + ex, y1 + ey, x2 + ex, y2 + ey, cadre, Bgi.couleur, inverse, Bgi.trait.motif);
  }
  modifie();
}

long absolu_x(int x) { return static_cast<long>(Bgi.zone.x1) + x; }
long absolu_y(int y) { return static_cast<long>(Bgi.zone.y1) + y; }

}  // namespace

std::uint8_t ligne_motif(int motif, int y) {
  if (motif == RemplissageUtilisateur) return Bgi.motif_utilisateur[static_cast<std::size_t>(y & 7)];
  if (motif < 0 || motif > RemplissageUtilisateur) return 0;
  return motifs_predefinis[static_cast<std::size_t>(motif)][static_cast<std::size_t>(y & 7)];
}

void remplit_segment(int x1, int x2, int y) {
  if (x1 > x2) return;
  std::uint8_t* p = pixel(x1, y);
  std::uint8_t ligne = ligne_motif(Bgi.remplissage.motif, y);
  auto couleur = static_cast<std::uint8_t>(Bgi.remplissage.couleur);
  if (ligne == 0xFF || ligne == 0) {
    std::memset(p, ligne == 0 ? 0 : couleur, static_cast<std::size_t>(x2 - x1 + 1));
    return;
  }
  for (int x = x1; x <= x2; ++x, ++p) {
    *p = ((ligne >> (7 - (x & 7))) & 1) != 0 ? couleur : std::uint8_t{0};
  }
}

void trace_segment(long x1, long y1, long x2, long y2, const Cadre& cadre, int couleur, bool inverse,
                   std::uint16_t motif) {
  if (cadre.x1 > cadre.x2 || cadre.y1 > cadre.y2) return;
  const long dx = std::labs(x2 - x1), dy = std::labs(y2 - y1);
  const bool horizontal = dx >= dy;
  // Drawn from the end with the smaller major coordinate, so that a line and
  // its reverse light the same pixels; the pattern still starts at (x1, y1).
  const bool renverse = horizontal ? x2 < x1 : y2 < y1;
  if (renverse) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // a: major axis, b: minor axis.
  const long a0 = horizontal ? x1 : y1, b0 = horizontal ? y1 : x1;
  const long da = horizontal ? dx : dy, db = horizontal ? dy : dx;
  const long sa = (horizontal ? x2 >= x1 : y2 >= y1) ? 1 : -1;
  const long sb = (horizontal ? y2 >= y1 : x2 >= x1) ? 1 : -1;
  const long amin = horizontal ? cadre.x1 : cadre.y1, amax = horizontal ? cadre.x2 : cadre.y2;
  const long bmin = horizontal ? cadre.y1 : cadre.x1, bmax = horizontal ? cadre.y2 : cadre.x2;

  const long deux_da = 2 * da;
  long premier = 0, dernier = da, q = 0, reste = da;
  const auto dans_cadre = [&cadre](long x, long y) {
    return x >= cadre.x1 && x <= cadre.x2 && y >= cadre.y1 && y <= cadre.y2;
  };
  // A line with both ends inside needs no clipping: every step is drawn, from
  // minor offset 0.
  if (!dans_cadre(x1, y1) || !dans_cadre(x2, y2)) {
    // Steps i whose major coordinate is inside.
    Large imin = sa > 0 ? amin - a0 : a0 - amax;
    Large imax = sa > 0 ? amax - a0 : a0 - amin;
    imin = std::max<Large>(imin, 0);
    imax = std::min<Large>(imax, da);
    // Minor offsets q inside, then the steps that reach them.
    Large qmin = sb > 0 ? bmin - b0 : b0 - bmax;
    Large qmax = sb > 0 ? bmax - b0 : b0 - bmin;
    if (qmax < 0) return;
    qmin = std::max<Large>(qmin, 0);
    if (db == 0) {
      if (qmin > 0) return;
    } else {
      imin = std::max(imin, division_plafond(Large{2} * da * qmin - da, Large{2} * db));
      imax = std::min(imax, division_plancher(Large{2} * da * (qmax + 1) - da - 1, Large{2} * db));
    }
    if (imin > imax) return;

    premier = static_cast<long>(imin);
    dernier = static_cast<long>(imax);
    q = 0;
    reste = 0;
    if (da > 0) {
      const Large num = Large{2} * premier * db + da;
      Large lq = 0, lr = 0;
      divise(num, deux_da, lq, lr);
      q = static_cast<long>(lq);
      reste = static_cast<long>(lr);
    }
  }
  const long largeur = Bgi.largeur;
  // Framebuffer steps for one major and one minor step.
  const long pas_a = horizontal ? sa : sa * largeur;
  const long pas_b = horizontal ? sb * largeur : sb;
  long xa = a0 + sa * premier, xb = b0 + sb * q;
  long x = horizontal ? xa : xb, y = horizontal ? xb : xa;
  std::uint8_t* p = Bgi.pixels.data() + y * largeur + x;
  const auto c = static_cast<std::uint8_t>(couleur);
  const long deux_db = 2 * db;
  for (long i = premier;; ++i) {
    const long rang = renverse ? da - i : i;
    if (((motif >> (15 - (rang & 15))) & 1) != 0) {
      if (inverse) {
        *p ^= c;
      } else {
        *p = c;
      }
    }
    if (i == dernier) break;
    p += pas_a;
    reste += deux_db;
    if (reste >= deux_da) {
      reste -= deux_da;
      p += pas_b;
    }
  }
}

// ------------------------------------------------------------------- pen

void DeplaceEn(int x, int y) {
  Bgi.stylo_x = x;
  Bgi.stylo_y = y;
}

void DeplaceDe(int dx, int dy) {
  Bgi.stylo_x += dx;
  Bgi.stylo_y += dy;
}

void LigneVers(int x, int y) {
  trace_ligne_courante(absolu_x(Bgi.stylo_x), absolu_y(Bgi.stylo_y), absolu_x(x), absolu_y(y));
  DeplaceEn(x, y);
}

void LigneDe(int dx, int dy) { LigneVers(Bgi.stylo_x + dx, Bgi.stylo_y + dy); }

bool PointDejaTrace(int x, int y) {
  if (!Bgi.actif) return true;  // nothing is drawn at all
  if (Bgi.mode_ecriture != Copie || Bgi.trait.motif != 0xFFFF || Bgi.trait.epaisseur != TraitNormal) return false;
  const Cadre cadre = cadre_decoupe();
  const long ax = absolu_x(x), ay = absolu_y(y);
  if (ax < cadre.x1 || ax > cadre.x2 || ay < cadre.y1 || ay > cadre.y2) return true;
  return Bgi.pixels[static_cast<std::size_t>(ay * Bgi.largeur + ax)] == static_cast<std::uint8_t>(Bgi.couleur);
}

void Ligne(int x1, int y1, int x2, int y2) {
  trace_ligne_courante(absolu_x(x1), absolu_y(y1), absolu_x(x2), absolu_y(y2));
}

// ---------------------------------------------------------------- shapes

void Rectangle(int x1, int y1, int x2, int y2) {
  long g = absolu_x(std::min(x1, x2)), d = absolu_x(std::max(x1, x2));
  long h = absolu_y(std::min(y1, y2)), b = absolu_y(std::max(y1, y2));
  if (g == d || h == b) {
    trace_ligne_courante(g, h, d, b);
    return;
  }
  // A closed loop of four sides sharing no pixel.
  trace_ligne_courante(g, h, d, h);
  trace_ligne_courante(d, h + 1, d, b);
  trace_ligne_courante(d - 1, b, g, b);
  if (b - 1 >= h + 1) trace_ligne_courante(g, b - 1, g, h + 1);
}

void Barre(int x1, int y1, int x2, int y2) {
  if (!Bgi.actif) return;
  Cadre cadre = cadre_decoupe();
  long g = std::max<long>(absolu_x(std::min(x1, x2)), cadre.x1);
  long d = std::min<long>(absolu_x(std::max(x1, x2)), cadre.x2);
  long h = std::max<long>(absolu_y(std::min(y1, y2)), cadre.y1);
  long b = std::min<long>(absolu_y(std::max(y1, y2)), cadre.y2);
  for (long y = h; y <= b && g <= d; ++y) {
    remplit_segment(static_cast<int>(g), static_cast<int>(d), static_cast<int>(y));
  }
  modifie();
}

void Polygone(std::span<const Sommet> sommets) {
  for (std::size_t i = 1; i < sommets.size(); ++i) {
    Ligne(sommets[i - 1].x, sommets[i - 1].y, sommets[i].x, sommets[i].y);
  }
}

void PolygoneRempli(std::span<const Sommet> sommets) {
  if (!Bgi.actif || sommets.empty()) return;
  Cadre cadre = cadre_decoupe();
  long haut = absolu_y(sommets[0].y), bas = haut;
  for (const Sommet& s : sommets) {
    haut = std::min(haut, absolu_y(s.y));
    bas = std::max(bas, absolu_y(s.y));
  }
  haut = std::max<long>(haut, cadre.y1);
  bas = std::min<long>(bas, cadre.y2);
  std::vector<double> croisements;
  const std::size_t n = sommets.size();
  // Even-odd rule on pixel centres; each edge owns its upper end, not its lower one.
  for (long y = haut; y <= bas; ++y) {
    croisements.clear();
    for (std::size_t i = 0; i < n; ++i) {
      const Sommet& a = sommets[i];
      const Sommet& b = sommets[(i + 1) % n];
      double ya = static_cast<double>(absolu_y(a.y)), yb = static_cast<double>(absolu_y(b.y));
      double xa = static_cast<double>(absolu_x(a.x)), xb = static_cast<double>(absolu_x(b.x));
      double yy = static_cast<double>(y);
      if ((ya <= yy && yy < yb) || (yb <= yy && yy < ya)) {
        croisements.push_back(xa + (yy - ya) * (xb - xa) / (yb - ya));
      }
    }
    std::sort(croisements.begin(), croisements.end());
    for (std::size_t k = 0; k + 1 < croisements.size(); k += 2) {
      double g = std::max(std::ceil(croisements[k]), static_cast<double>(cadre.x1));
      double d = std::min(std::floor(croisements[k + 1]), static_cast<double>(cadre.x2));
      if (g <= d) remplit_segment(static_cast<int>(g), static_cast<int>(d), static_cast<int>(y));
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    const Sommet& a = sommets[i];
    const Sommet& b = sommets[(i + 1) % n];
    Ligne(a.x, a.y, b.x, b.y);
  }
  modifie();
}

void Remplissage(int x, int y, int bordure) {
  if (!Bgi.actif) return;
  Cadre cadre = cadre_decoupe();
  long sx = absolu_x(x), sy = absolu_y(y);
  if (sx < cadre.x1 || sx > cadre.x2 || sy < cadre.y1 || sy > cadre.y2) return;
  const auto limite = static_cast<std::uint8_t>(bordure & Bgi.masque);
  const int largeur = cadre.x2 - cadre.x1 + 1, hauteur = cadre.y2 - cadre.y1 + 1;
  // The region is found first, painted afterwards: the fill pattern never
  // changes which pixels belong to it.
  std::vector<std::uint8_t> vu(static_cast<std::size_t>(largeur) * static_cast<std::size_t>(hauteur), 0);
  auto dedans = [&](int px, int py) {
    return *pixel(px, py) != limite &&
           vu[static_cast<std::size_t>(py - cadre.y1) * static_cast<std::size_t>(largeur) +
              static_cast<std::size_t>(px - cadre.x1)] == 0;
  };
  struct Graine {
    int x, y;
  };
  std::vector<Graine> pile{{static_cast<int>(sx), static_cast<int>(sy)}};
  while (!pile.empty()) {
    Graine g = pile.back();
    pile.pop_back();
    if (!dedans(g.x, g.y)) continue;
    int gauche = g.x, droite = g.x;
    while (gauche > cadre.x1 && dedans(gauche - 1, g.y)) --gauche;
    while (droite < cadre.x2 && dedans(droite + 1, g.y)) ++droite;
    std::memset(&vu[static_cast<std::size_t>(g.y - cadre.y1) * static_cast<std::size_t>(largeur) +
                    static_cast<std::size_t>(gauche - cadre.x1)],
                1, static_cast<std::size_t>(droite - gauche + 1));
    for (int voisine : {g.y - 1, g.y + 1}) {
      if (voisine < cadre.y1 || voisine > cadre.y2) continue;
      bool dans_suite = false;
      for (int px = gauche; px <= droite; ++px) {
        bool d = dedans(px, voisine);
        if (d && !dans_suite) pile.push_back({px, voisine});
        dans_suite = d;
      }
    }
  }
  for (int py = 0; py < hauteur; ++py) {
    const std::uint8_t* rang = &vu[static_cast<std::size_t>(py) * static_cast<std::size_t>(largeur)];
    for (int px = 0; px < largeur;) {
      if (rang[px] == 0) {
        ++px;
        continue;
      }
      int debut = px;
      while (px < largeur && rang[px] != 0) ++px;
      remplit_segment(cadre.x1 + debut, cadre.x1 + px - 1, cadre.y1 + py);
    }
  }
  modifie();
}

// ---------------------------------------------------------------- pixels

void PosePixel(int x, int y, int couleur) {
  if (!Bgi.actif) return;
  Cadre cadre = cadre_decoupe();
  long px = absolu_x(x), py = absolu_y(y);
  if (px < cadre.x1 || px > cadre.x2 || py < cadre.y1 || py > cadre.y2) return;
  *pixel(static_cast<int>(px), static_cast<int>(py)) = static_cast<std::uint8_t>(couleur & Bgi.masque);
  modifie();
}

int LisPixel(int x, int y) {
  if (!Bgi.actif) return 0;
  long px = absolu_x(x), py = absolu_y(y);
  if (px < 0 || px >= Bgi.largeur || py < 0 || py >= Bgi.hauteur) return 0;
  return *pixel(static_cast<int>(px), static_cast<int>(py));
}

}  // namespace vorn::bgi
