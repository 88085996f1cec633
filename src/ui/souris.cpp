// The mouse layer: each routine is one request to the platform's mouse driver.
#include "ui/souris.h"

#include "platform/plateforme.h"

namespace vorn {

bool AvecSouris = false;

void InitSouris() { AvecSouris = false; }

bool SourisPresente() { return SourisInitialise(); }

void MontreSouris() { SourisAffiche(); }

void CacheSouris() { SourisMasque(); }

void EtatSouris(int& x, int& y, int& boutons) { SourisLit(x, y, boutons); }

void PlaceSouris(int x, int y) { SourisPositionne(x, y); }

}  // namespace vorn
