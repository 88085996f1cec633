// Slide-show lists (".shw"): any bytes give the whole records in order, each
// record either shown or reported, a trailing piece reported.
// Input: the list's bytes.
#include <cstdint>
#include <vector>

#include "hote.h"
#include "show/liste_show.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  using namespace vorn;
  const std::vector<std::uint8_t> octets(donnees, donnees + taille);
  const ListeShow liste = DecodeListeShow(octets);
  const std::size_t entiers = taille / TailleEnregistrementShow;
  const std::size_t morceau = taille % TailleEnregistrementShow != 0 ? 1 : 0;
  fuzz::Verifie(liste.images.size() + liste.defauts.size() >= entiers, "a record neither shown nor reported");
  fuzz::Verifie(liste.images.size() <= entiers, "more pictures than records");
  fuzz::Verifie(liste.defauts.size() <= entiers + morceau, "more reports than records");
  int rang = 0;
  for (const ImageAMontrer& i : liste.images) {
    fuzz::Verifie(i.rang > rang && i.rang <= static_cast<int>(entiers), "pictures out of order");
    rang = i.rang;
    fuzz::Verifie(i.nom.size() <= 255 * 3, "a name longer than a record holds");
    fuzz::Verifie(i.delai_ms >= -32768 && i.delai_ms <= 32767, "a delay beyond 16 bits");
  }
  return 0;
}
