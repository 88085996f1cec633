// Plotter bytes. A screen pixel (x, row) is the world point (x, MaxY - row),
// so the top row of the screen is at the top of the paper.
#include "devices/traceur.h"

#include <cmath>

namespace vorn {

// Encodes the screen as pen strokes and decodes the fields of a serial settings byte. TraceEcran
// scans the pixels and drives the pen helpers, which convert positions to plotter units and append
// commands to the Octets of one Traceur. MaxX and MaxY must be set before a move, because the
// scales divide by them.
std::uint8_t ParametreSerie = ParametreSerieInitial;

// The entries share the low five bits, 0x06, so picking a speed also sets no parity, two stop bits
// and seven data bits.
const std::array<VitesseSerie, 7> VitessesSerie = {{
    {"9600 Bauds", 0xE6},
    {"4800 Bauds", 0xC6},
    {"2400 Bauds", 0xA6},
    {"1200 Bauds", 0x86},
    {"600 Bauds", 0x66},
    {"300 Bauds", 0x46},
    {"150 Bauds", 0x26},
}};

void InitTraceur() { ParametreSerie = ParametreSerieInitial; }

int BaudsSerie(std::uint8_t parametre) {
  static constexpr int bauds[8] = {110, 150, 300, 600, 1200, 2400, 4800, 9600};
  return bauds[parametre >> 5];
}

int BitsDonneesSerie(std::uint8_t parametre) { return 5 + (parametre & 0x03); }

int BitsArretSerie(std::uint8_t parametre) { return (parametre & 0x04) != 0 ? 2 : 1; }

char PariteSerie(std::uint8_t parametre) {
  switch ((parametre >> 3) & 0x03) {
    case 1: return 'O';
    case 3: return 'E';
    default: return 'N';
  }
}

namespace {

void commande(Traceur& t, const char* debut, int x, int y) {
  t.Octets += debut;
  t.Octets += std::to_string(x);
  t.Octets += ' ';
  t.Octets += std::to_string(y);
  t.Octets += ';';
}

void place(Traceur& t, const char* debut, double x, double y) {
  commande(t, debut, AbscisseTraceur(t, x), OrdonneeTraceur(t, y));
}

}  // namespace

// The magnitude is tested before rounding, so the conversion to int stays in range. A NaN fails
// both comparisons and gives -32767.
int CoordonneeTraceur(double valeur) {
  if (std::fabs(valeur) < 32767.0) return static_cast<int>(std::lround(valeur));
  return valeur > 0 ? 32767 : -32767;
}

// With MaxX = 639, x = 0 gives 603, and x = 320 gives 5610.8, rounded to 5611.
int AbscisseTraceur(const Traceur& t, double x) {
  return CoordonneeTraceur((x - 0) * (TraceurP2x - TraceurP1x) / (t.MaxX - 0) + TraceurP1x);
}

int OrdonneeTraceur(const Traceur& t, double y) {
  return CoordonneeTraceur(y * (TraceurP2y - TraceurP1y) / t.MaxY + TraceurP1y);
}

// Colour 7 gives pen 1, since pen 0 is kept for colour 0; 13 gives 6, and -1 becomes 15, then pen
// 1.
int PlumeDeCouleur(int couleur) {
  if (couleur < 0) couleur += 16;
  if (couleur == 0) return 0;
  const int plume = couleur % 7;
  return plume == 0 ? 1 : plume;
}

void ChoisitPlume(Traceur& t, int couleur) {
  t.Octets += "SP";
  t.Octets += std::to_string(PlumeDeCouleur(couleur));
  t.Octets += ';';
}

void LeveEtPlace(Traceur& t, double x, double y) { place(t, "PU;PA ", x, y); }

void BaisseEtTrace(Traceur& t, double x, double y) { place(t, "PD;PA ", x, y); }

void MarquePoint(Traceur& t, double x, double y) {
  LeveEtPlace(t, x, y);
  t.Octets += "PD;PU;";
}

std::string TraceEcran(const VueEcran& ecran, bool monochrome, int couleur_max) {
  Traceur t;
  t.MaxX = ecran.largeur - 1;
  t.MaxY = ecran.hauteur - 1;
  const int W = t.MaxX;
  const int H = t.MaxY;
  const int premiere = 1;
  const int derniere = monochrome ? 1 : couleur_max;
  for (int passe = premiere; passe <= derniere; ++passe) {
    // The value of a pixel in this pass: its lit value, or 0.
    const auto valeur = [&](int x, int rangee) {
      const int c = ecran.Couleur(x, rangee);
      if (monochrome) return c != 0 ? 1 : 0;
      return c == passe ? passe : 0;
    };
    const int v = valeur(0, 0);
    ChoisitPlume(t, v != 0 ? v : 1);
    LeveEtPlace(t, 0, H);
    // p is the value of the previous pixel: a run starts or ends where c differs from it. Pixel
    // (0, 0) is already handled here, so row 0 starts at x = 1.
    int p = v;
    for (int rangee = 0; rangee <= H; ++rangee) {
      const int y = H - rangee;
      // Without this, a run lit up to the right edge would carry over into the next row.
      if (rangee > 0) p = 0;
      for (int x = rangee == 0 ? 1 : 0; x <= W; ++x) {
        const int c = valeur(x, rangee);
        if (x < W) {
          if (c != p && p != 0) {
            // The run ended one pixel back. For a single pixel this is where the pen already
            // stands, so it leaves a dot.
            BaisseEtTrace(t, x - 1, y);
            if (c != 0) {
              ChoisitPlume(t, c);
              LeveEtPlace(t, x, y);
            }
          } else if (c != p) {
            ChoisitPlume(t, c);
            LeveEtPlace(t, x, y);
          }
        } else {
          if (c == p && c != 0) {
            BaisseEtTrace(t, W, y);
          } else if (c != p && p != 0) {
            BaisseEtTrace(t, W - 1, y);
            if (c != 0) {
              ChoisitPlume(t, c);
              MarquePoint(t, W, y);
            }
          } else if (c != p) {
            ChoisitPlume(t, c);
            // No later pixel can close a run that starts in the last column, so it is marked as a
            // point at once.
            MarquePoint(t, W, y);
          }
        }
        p = c;
      }
    }
  }
  ChoisitPlume(t, 0);
  return t.Octets;
}

}  // namespace vorn
