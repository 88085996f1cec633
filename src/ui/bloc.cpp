// Saved pixel blocks and the out-of-memory ending (see bloc.h).
#include "ui/bloc.h"

#include <cassert>
#include <utility>

#include "bgi/bgi.h"
#include "errors/erreurs.h"
#include "graphics/graphique.h"
#include "platform/plateforme.h"

namespace vorn {

// The exchange empties the source's flag as its pixels leave, so only one of the two blocks still
// counts as present. A plain copy of the flag would let the source put back an image it no longer
// has.
BlocEcran::BlocEcran(BlocEcran&& autre) noexcept
    : zone_(autre.zone_), image_(std::move(autre.image_)), present_(std::exchange(autre.present_, false)) {}

BlocEcran& BlocEcran::operator=(BlocEcran&& autre) noexcept {
  zone_ = autre.zone_;
  image_ = std::move(autre.image_);
  present_ = std::exchange(autre.present_, false);
  return *this;
}

void BlocEcran::Sauve(const RectangleEcran& zone) {
  assert(!present_ && "block saved twice");
  const std::uint32_t taille = bgi::TailleImage(zone.x1, zone.y1, zone.x2, zone.y2);
  // Comes before any member changes; FinFauteDeMemoire does not return, so past this call the size
  // is accepted.
  VerifieMemoire(taille);
  zone_ = zone;
  image_.assign(taille, 0);
  bgi::LisImage(zone.x1, zone.y1, zone.x2, zone.y2, image_);
  present_ = true;
}

void BlocEcran::Restaure() {
  assert(present_ && "block put back twice or never saved");
  if (!present_) return;
  bgi::PoseImage(zone_.x1, zone_.y1, image_, bgi::Copie);
  Libere();
}

void BlocEcran::RestaureInverse() {
  assert(present_ && "block put back twice or never saved");
  if (!present_) return;
  bgi::PoseImage(zone_.x1, zone_.y1, image_, bgi::Non);
  // The pixels are spent here too: a later return to the normal look needs another Sauve.
  Libere();
}

void BlocEcran::Libere() {
  // Clearing alone keeps the vector's capacity; the next call asks for that memory back.
  image_.clear();
  image_.shrink_to_fit();
  present_ = false;
}

void VerifieMemoire(std::int64_t octets) {
  if (PlusGrandBlocLibre() < octets) FinFauteDeMemoire();
}

void FinFauteDeMemoire() {
  ModeTexte();
  EcritConsole("Memoire vive insuffisante. D\x82sinstaller les logiciels");
  EcritConsole("r\x82sidents avant de relancer V_ORN");
  TermineProgramme(CodeSortieErreur);
}

}  // namespace vorn
