// The image services of the analysis menu ("Traiter image..."): save the
// screen as a screen image file (.pic) of the working directory
// (RepertoireProblemes), load one back (replacing the screen, superposed, or
// beside or below the present picture at half size), delete one, change the
// working directory, annotate the drawing, choose the annotation font, size
// and colour, clear the screen, or zoom.
//
// The file format is graphics/fichier_image.h; this unit asks, lists and
// shows the boxes. A file that cannot be read shows a "Helas..." box and the
// services go back to the analysis menu; a failed save shows "Catastrophe"
// and leaves an older image of that name as it was.
#pragma once

#include "base/types.h"
#include "ui/fenetres.h"

namespace vorn {

// Contract: called by MenuAnalyse with `analyse`, the analysis menu, on the
// screen. Runs the services menu until an action leaves it. On return the
// analysis menu is drawn, except after "Loupe", which leaves it removed and
// sets LaCourse.RelanceLoupe.
void ServicesImages(Menu& analyse);

// Lists the images of the working directory and puts the chosen one on the
// screen with put mode `mode` (0 copy, 2 or). True when an image was put.
bool ChargeImage(int mode);

// Checks the free space, asks a name and saves the screen. A name that is
// empty or holds "/", "\", "..", "*", "?" or a control character is refused
// with "Nom de fichier illegal.".
void SauveImage();

// Lists the images and deletes the chosen one, without confirmation.
void DetruitImage();

// The half-size squeezes of the juxtaposing loads. A column (row) of the
// half takes two neighbouring columns (rows) of the screen: their colour when
// they agree, else the sum of their colour numbers within the mode's colours;
// the other half is cleared to black. Left and top run in increasing order,
// right and bottom in decreasing order, so that each source is read before it
// is overwritten.
void TasseAGauche();
void TasseADroite();
void TasseEnHaut();
void TasseEnBas();

}  // namespace vorn
