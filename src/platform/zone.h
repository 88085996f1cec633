// Where the window shows the picture: the mode's 4:3 area placed in the
// drawable (real pixels, high-DPI included), centred between black bars.
#pragma once

namespace vorn {

struct Zone {
  int x = 0;
  int y = 0;
  int largeur = 0;
  int hauteur = 0;
};

// The area aire_largeur x aire_hauteur (640 x 480, or 720 x 540 for Hercules)
// scaled into a drawable of sortie_largeur x sortie_hauteur: by the largest
// whole factor that fits (sharp, even pixels) when that fills at least four
// fifths of the largest rectangle of the area's shape that fits, else by that
// rectangle (a window smaller than the area, a full screen where the whole
// factor would leave the picture small). Empty sizes give the whole drawable.
Zone ZoneImage(int sortie_largeur, int sortie_hauteur, int aire_largeur, int aire_hauteur);

}  // namespace vorn
