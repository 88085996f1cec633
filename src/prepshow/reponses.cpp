// Reading answer lines and decoding integer answers.

#include "prepshow/reponses.h"

namespace vorn {

namespace {

bool est_blanc(char c) { return c == ' ' || c == '\t'; }

bool est_chiffre(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// ligne := caractere* ( "\n" | "\r\n" | fin de l'entree )
bool LisLigne(std::istream& entree, std::string& ligne) {
  ligne.clear();
  if (!std::getline(entree, ligne)) {
    // getline fails only when it met the end before any character.
    ligne.clear();
    return false;
  }
  if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
  return true;
}

// reponse_entiere := blanc* [ "+" | "-" ] chiffre+ [ blanc reste ]
// blanc := " " | tab;  reste: anything, ignored.
EtatEntier DecodeEntier(std::string_view ligne, int& valeur) {
  std::size_t i = 0;
  while (i < ligne.size() && est_blanc(ligne[i])) ++i;
  bool negatif = false;
  if (i < ligne.size() && (ligne[i] == '+' || ligne[i] == '-')) {
    negatif = ligne[i] == '-';
    ++i;
  }
  if (i == ligne.size() || !est_chiffre(ligne[i])) return EtatEntier::PasEntier;
  // The magnitude stops growing once past every bound, so long digit strings
  // cannot overflow it.
  long magnitude = 0;
  bool trop_grand = false;
  while (i < ligne.size() && est_chiffre(ligne[i])) {
    if (!trop_grand) {
      magnitude = magnitude * 10 + (ligne[i] - '0');
      trop_grand = magnitude > -static_cast<long>(EntierMin);
    }
    ++i;
  }
  if (i < ligne.size() && !est_blanc(ligne[i])) return EtatEntier::PasEntier;
  const long signe = negatif ? -magnitude : magnitude;
  if (trop_grand || signe < EntierMin || signe > EntierMax) return EtatEntier::HorsBornes;
  valeur = static_cast<int>(signe);
  return EtatEntier::Ok;
}

}  // namespace vorn
