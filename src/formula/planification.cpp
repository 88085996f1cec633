#include "formula/planification.h"

#include <limits>

namespace vorn::natif {

std::vector<int> Planifie(const std::vector<Etape>& n_, const std::vector<bool>& vivant_) {
  const std::size_t taille = n_.size();
  std::vector<int> restants(taille, 0);  // uses not yet scheduled, per value
  std::vector<int> attendus(taille, 0);  // operands not yet computed, per node
  std::vector<std::vector<int>> consommateurs(taille);
  std::vector<int> effets;
  std::vector<int> prets;
  std::size_t candidats = 0;
  for (std::size_t k = 0; k < taille; ++k) {
    if (!vivant_[k] || est_feuille(n_[k].genre)) continue;
    ++candidats;
    if (est_effet(n_[k])) effets.push_back(static_cast<int>(k));
    const Etape& nd = n_[k];
    for (const Valeur o : {nd.a, nd.b}) {
      if (o >= 0) ++restants[static_cast<std::size_t>(o)];
    }
    for (const Valeur o : {nd.a, nd.b == nd.a ? -1 : nd.b}) {
      if (o < 0 || est_feuille(n_[static_cast<std::size_t>(o)].genre)) continue;
      ++attendus[k];
      consommateurs[static_cast<std::size_t>(o)].push_back(static_cast<int>(k));
    }
    if (attendus[k] == 0) prets.push_back(static_cast<int>(k));
  }
  // What ending a value earns: one for each operand this node uses last.
  const auto score = [&](int k) {
    const Etape& nd = n_[static_cast<std::size_t>(k)];
    // A call as soon as it can be made: every value alive across it goes to
    // memory, and fewer are alive early.
    if (nd.genre == Genre::Appel) return std::numeric_limits<int>::max();
    int s = est_effet(nd) ? 0 : -1;
    if (nd.a >= 0 && !est_feuille(n_[static_cast<std::size_t>(nd.a)].genre)) {
      const int occurrences = nd.a == nd.b ? 2 : 1;
      if (restants[static_cast<std::size_t>(nd.a)] == occurrences) ++s;
    }
    if (nd.b >= 0 && nd.b != nd.a && !est_feuille(n_[static_cast<std::size_t>(nd.b)].genre) &&
        restants[static_cast<std::size_t>(nd.b)] == 1) {
      ++s;
    }
    return s;
  };
  std::vector<int> ordre;
  std::size_t effet_suivant = 0;
  ordre.reserve(candidats);
  while (ordre.size() < candidats) {
    std::size_t choisi = prets.size();
    int meilleur = 0;
    for (std::size_t r = 0; r < prets.size(); ++r) {
      const int k = prets[r];
      if (est_effet(n_[static_cast<std::size_t>(k)]) && effets[effet_suivant] != k) continue;
      const int s = score(k);
      if (choisi == prets.size() || s > meilleur || (s == meilleur && k < prets[choisi])) {
        choisi = r;
        meilleur = s;
      }
    }
    if (choisi == prets.size()) break;  // cannot happen: the first pending node in index order is ready
    const int k = prets[choisi];
    prets[choisi] = prets.back();
    prets.pop_back();
    const Etape& nd = n_[static_cast<std::size_t>(k)];
    for (const Valeur o : {nd.a, nd.b}) {
      if (o >= 0) --restants[static_cast<std::size_t>(o)];
    }
    if (est_effet(nd)) ++effet_suivant;
    for (const int c : consommateurs[static_cast<std::size_t>(k)]) {
      if (--attendus[static_cast<std::size_t>(c)] == 0) prets.push_back(c);
    }
    ordre.push_back(k);
  }
  return ordre;
}

}  // namespace vorn::natif
