// Image blocks and the video memory view.
//
// A block holds a rectangle of pixels in the layout of the library, which
// depends only on the rectangle and the mode's colour depth:
//   width-1, height-1       two little-endian 16-bit words
//   rows, top first         each row: for each colour plane p (bit p of the
//                           colour), (width+7)/8 bytes, leftmost pixel in the
//                           high bit, unused low bits 0
//   trailer                 two bytes: the plane count, 0
// so a 160-column full-height strip is 28006 bytes in 640 x 350 sixteen
// colours, 38406 in 640 x 480 and 4006 in 640 x 200 two colours. Blocks come
// back from files, so a block is checked against the length it is given
// before a byte of it is read.
//
// The memory view converts the framebuffer to and from the memory planes of
// the adapter each mode stands for: four bit planes of 80 bytes a row
// (EGA, VGA), or one plane with interleaved rows (CGA: even rows then odd rows
// from 0x2000; Hercules and AT&T 640 x 400: four banks of 0x2000).
#include "bgi/etat.h"

#include <algorithm>
#include <cstring>

namespace vorn::bgi {

namespace {

constexpr std::size_t taille_entete = 4;
constexpr std::size_t taille_fin = 2;

std::size_t octets_rang(int largeur) { return static_cast<std::size_t>(largeur + 7) / 8; }

std::size_t taille_bloc(int largeur, int hauteur, int plans) {
  return taille_entete + octets_rang(largeur) * static_cast<std::size_t>(plans) * static_cast<std::size_t>(hauteur) +
         taille_fin;
}

// Offset in the plane of the byte holding pixel (x, y), and the shift of its
// lowest bit, for the single-plane layouts.
struct Emplacement {
  std::size_t octet;
  int decalage;
};

Emplacement emplacement(const DescriptionMode& m, int x, int y) {
  const auto ligne = static_cast<std::size_t>(m.octets_ligne);
  switch (m.disposition) {
    case Disposition::Cga4Couleurs:
      return {static_cast<std::size_t>(y & 1) * 0x2000 + static_cast<std::size_t>(y >> 1) * ligne +
                  static_cast<std::size_t>(x >> 2),
              6 - 2 * (x & 3)};
    case Disposition::Entrelace2:
      return {static_cast<std::size_t>(y & 1) * 0x2000 + static_cast<std::size_t>(y >> 1) * ligne +
                  static_cast<std::size_t>(x >> 3),
              7 - (x & 7)};
    case Disposition::Entrelace4:
      return {static_cast<std::size_t>(y & 3) * 0x2000 + static_cast<std::size_t>(y >> 2) * ligne +
                  static_cast<std::size_t>(x >> 3),
              7 - (x & 7)};
    case Disposition::Plans:
      break;
  }
  return {static_cast<std::size_t>(y) * ligne + static_cast<std::size_t>(x >> 3), 7 - (x & 7)};
}

}  // namespace

// -------------------------------------------------------------- image blocks

std::uint32_t TailleImage(int x1, int y1, int x2, int y2) {
  if (!Bgi.actif) return 0;
  long largeur = std::labs(static_cast<long>(x2) - x1) + 1, hauteur = std::labs(static_cast<long>(y2) - y1) + 1;
  if (largeur > 65536 || hauteur > 65536) {
    Bgi.resultat = GrErreur;
    return 0;
  }
  return static_cast<std::uint32_t>(taille_bloc(static_cast<int>(largeur), static_cast<int>(hauteur), Bgi.mode->bits));
}

bool LisImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> bloc) {
  std::uint32_t taille = TailleImage(x1, y1, x2, y2);
  if (taille == 0 || bloc.size() < taille) {
    Bgi.resultat = GrBlocInvalide;
    return false;
  }
  const int plans = Bgi.mode->bits;
  const int gauche = Bgi.zone.x1 + std::min(x1, x2), haut = Bgi.zone.y1 + std::min(y1, y2);
  const int largeur = std::abs(x2 - x1) + 1, hauteur = std::abs(y2 - y1) + 1;
  const std::size_t rang = octets_rang(largeur);
  std::memset(bloc.data(), 0, taille);
  bloc[0] = static_cast<std::uint8_t>((largeur - 1) & 0xFF);
  bloc[1] = static_cast<std::uint8_t>((largeur - 1) >> 8);
  bloc[2] = static_cast<std::uint8_t>((hauteur - 1) & 0xFF);
  bloc[3] = static_cast<std::uint8_t>((hauteur - 1) >> 8);
  bloc[taille - 2] = static_cast<std::uint8_t>(plans);
  // Only the part on the screen is read; the rest stays 0.
  const int xd = std::max(gauche, 0), xf = std::min(gauche + largeur - 1, Bgi.largeur - 1);
  const int yd = std::max(haut, 0), yf = std::min(haut + hauteur - 1, Bgi.hauteur - 1);
  for (int y = yd; y <= yf; ++y) {
    std::uint8_t* sortie = bloc.data() + taille_entete + static_cast<std::size_t>(y - haut) * rang * static_cast<std::size_t>(plans);
    const std::uint8_t* source = &Bgi.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Bgi.largeur)];
    for (int x = xd; x <= xf; ++x) {
      const int c = source[x], colonne = x - gauche;
      const auto bit = static_cast<std::uint8_t>(0x80 >> (colonne & 7));
      std::uint8_t* octet = sortie + (colonne >> 3);
      for (int p = 0; p < plans; ++p, octet += rang) {
        if (((c >> p) & 1) != 0) *octet |= bit;
      }
    }
  }
  return true;
}

bool PoseImage(int x, int y, std::span<const std::uint8_t> bloc, int mode) {
  if (!Bgi.actif || bloc.size() < taille_entete + taille_fin || mode < Copie || mode > Non) {
    Bgi.resultat = GrBlocInvalide;
    return false;
  }
  const int largeur = (bloc[0] | bloc[1] << 8) + 1, hauteur = (bloc[2] | bloc[3] << 8) + 1;
  const int plans = Bgi.mode->bits;
  if (bloc.size() < taille_bloc(largeur, hauteur, plans)) {
    Bgi.resultat = GrBlocInvalide;
    return false;
  }
  const std::size_t rang = octets_rang(largeur);
  const long gauche = static_cast<long>(Bgi.zone.x1) + x, haut = static_cast<long>(Bgi.zone.y1) + y;
  Cadre cadre = cadre_decoupe();
  const long xd = std::max<long>(gauche, cadre.x1), xf = std::min<long>(gauche + largeur - 1, cadre.x2);
  const long yd = std::max<long>(haut, cadre.y1), yf = std::min<long>(haut + hauteur - 1, cadre.y2);
  const auto masque = static_cast<std::uint8_t>(Bgi.masque);
  for (long ly = yd; ly <= yf; ++ly) {
    const std::uint8_t* entree =
        bloc.data() + taille_entete + static_cast<std::size_t>(ly - haut) * rang * static_cast<std::size_t>(plans);
    std::uint8_t* cible = &Bgi.pixels[static_cast<std::size_t>(ly) * static_cast<std::size_t>(Bgi.largeur)];
    for (long lx = xd; lx <= xf; ++lx) {
      const long colonne = lx - gauche;
      const int decalage = 7 - static_cast<int>(colonne & 7);
      const std::uint8_t* octet = entree + (colonne >> 3);
      int c = 0;
      for (int p = 0; p < plans; ++p, octet += rang) c |= ((*octet >> decalage) & 1) << p;
      const auto v = static_cast<std::uint8_t>(c);
      std::uint8_t& d = cible[lx];
      switch (mode) {
        case Copie: d = v; break;
        case OuExclusif: d = static_cast<std::uint8_t>(d ^ v); break;
        case Ou: d = static_cast<std::uint8_t>(d | v); break;
        case Et: d = static_cast<std::uint8_t>(d & v); break;
        default: d = static_cast<std::uint8_t>(~v & masque); break;
      }
    }
  }
  modifie();
  return true;
}

// ------------------------------------------------------- video memory view

int NombrePlansMemoire() { return Bgi.actif ? Bgi.mode->plans : 0; }
std::size_t TaillePlanMemoire() { return Bgi.actif ? Bgi.mode->taille_plan : 0; }

bool ExportePlan(int plan, std::span<std::uint8_t> sortie) {
  if (!Bgi.actif || plan < 0 || plan >= Bgi.mode->plans || sortie.size() < Bgi.mode->taille_plan) {
    Bgi.resultat = GrBlocInvalide;
    return false;
  }
  const DescriptionMode& m = *Bgi.mode;
  std::memset(sortie.data(), 0, m.taille_plan);
  const int bits_pixel = m.disposition == Disposition::Cga4Couleurs ? 2 : 1;
  const int masque = (1 << bits_pixel) - 1;
  for (int y = 0; y < Bgi.hauteur; ++y) {
    const std::uint8_t* source = &Bgi.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Bgi.largeur)];
    for (int x = 0; x < Bgi.largeur; ++x) {
      Emplacement e = emplacement(m, x, y);
      int valeur = m.disposition == Disposition::Plans ? (source[x] >> plan) & 1 : source[x] & masque;
      sortie[e.octet] = static_cast<std::uint8_t>(sortie[e.octet] | valeur << e.decalage);
    }
  }
  return true;
}

bool ImportePlan(int plan, std::span<const std::uint8_t> entree) {
  if (!Bgi.actif || plan < 0 || plan >= Bgi.mode->plans) {
    Bgi.resultat = GrBlocInvalide;
    return false;
  }
  const DescriptionMode& m = *Bgi.mode;
  const std::size_t disponible = std::min(entree.size(), m.taille_plan);
  const int bits_pixel = m.disposition == Disposition::Cga4Couleurs ? 2 : 1;
  const int masque = (1 << bits_pixel) - 1;
  for (int y = 0; y < Bgi.hauteur; ++y) {
    std::uint8_t* cible = &Bgi.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Bgi.largeur)];
    for (int x = 0; x < Bgi.largeur; ++x) {
      Emplacement e = emplacement(m, x, y);
      if (e.octet >= disponible) continue;
      int valeur = (entree[e.octet] >> e.decalage) & masque;
      int c = m.disposition == Disposition::Plans ? (cible[x] & ~(1 << plan)) | (valeur << plan) : valeur;
      cible[x] = static_cast<std::uint8_t>(c & Bgi.masque);
    }
  }
  modifie();
  return true;
}

}  // namespace vorn::bgi
