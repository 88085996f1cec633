// Saved graphics settings: see reglages.h.
#include "ui/reglages.h"

namespace vorn {

// The initialisers read the settings before the body changes any, so nested instances, destroyed
// in reverse order, each put back what they found.
ReglagesGraphiques::ReglagesGraphiques()
    : remplissage_(bgi::LisStyleRemplissage()),
      motif_(bgi::LisMotifRemplissage()),
      trait_(bgi::LisStyleTrait()),
      texte_(bgi::LisReglagesTexte()),
      zone_(bgi::LisZoneAffichage()),
      couleur_(bgi::LisCouleur()) {
  bgi::PoseStyleRemplissage(bgi::RemplissageVide, 1);
  bgi::PoseStyleTrait(bgi::TraitPlein, 0xFFFF, bgi::TraitNormal);
  bgi::PoseStyleTexte(bgi::FonteDefaut, bgi::TexteHorizontal, 1);
  bgi::PoseJustification(bgi::JustifieGauche, bgi::JustifieBas);
  bgi::PoseZoneAffichage(0, 0, bgi::MaxX(), bgi::MaxY(), true);
}

ReglagesGraphiques::~ReglagesGraphiques() {
  // A user-defined fill needs its eight pattern bytes set again; the style number alone does not
  // carry them.
  if (remplissage_.motif == bgi::RemplissageUtilisateur) {
    bgi::PoseMotifRemplissage(motif_, remplissage_.couleur);
  } else {
    bgi::PoseStyleRemplissage(remplissage_.motif, remplissage_.couleur);
  }
  bgi::PoseStyleTrait(trait_.style, trait_.motif, trait_.epaisseur);
  bgi::PoseStyleTexte(texte_.fonte, texte_.direction, texte_.taille);
  bgi::PoseJustification(texte_.horizontal, texte_.vertical);
  bgi::PoseZoneAffichage(zone_.x1, zone_.y1, zone_.x2, zone_.y2, zone_.decoupe);
  // The constructor leaves the colour alone, but drawing routines change it while the object
  // lives, so it is put back too.
  bgi::PoseCouleur(couleur_);
}

}  // namespace vorn
