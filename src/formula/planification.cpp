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
  // The nodes whose every use is a call's operand, or such a node's: made
  // right before the call, so that the call comes early too (EXP(-T) at the
  // start of the step, with nothing alive across it).
  std::vector<bool> pour_appel(taille, false);
  {
    std::vector<int> usages(taille, 0);   // live consumers, per value
    std::vector<int> d_appel(taille, 0);  // of which calls or nodes made for one
    for (std::size_t k = taille; k-- > 0;) {
      if (!vivant_[k] || est_feuille(n_[k].genre)) continue;
      const Etape& nd = n_[k];
      pour_appel[k] = !est_effet(nd) && usages[k] > 0 && d_appel[k] == usages[k];
      const bool vers_appel = nd.genre == Genre::Appel || pour_appel[k];
      for (const Valeur o : {nd.a, nd.b == nd.a ? -1 : nd.b}) {
        if (o < 0) continue;
        ++usages[static_cast<std::size_t>(o)];
        if (vers_appel) ++d_appel[static_cast<std::size_t>(o)];
      }
    }
  }
  // What ending a value earns: one for each operand this node uses last.
  const auto score = [&](int k) {
    const Etape& nd = n_[static_cast<std::size_t>(k)];
    // A call as soon as it can be made: every value alive across it goes to
    // memory, and fewer are alive early.
    if (nd.genre == Genre::Appel) return std::numeric_limits<int>::max();
    if (pour_appel[static_cast<std::size_t>(k)]) return std::numeric_limits<int>::max() - 1;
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
  // Effects in their order, a store after every effect before it, a test
  // (a bound, a floor, a guarded call) after every store before it: the tests
  // between two stores go in any order, a run that ends early having made the
  // same stores whichever of them ends it.
  std::vector<int> rang_effet(taille, -1);
  for (std::size_t e = 0; e < effets.size(); ++e) rang_effet[static_cast<std::size_t>(effets[e])] = static_cast<int>(e);
  std::vector<bool> effet_fait(effets.size(), false);
  std::size_t premier_effet = 0;  // the first effect not scheduled
  std::size_t premier_range = 0;  // the first store not scheduled
  const auto range = [&](std::size_t e) { return n_[static_cast<std::size_t>(effets[e])].genre == Genre::Range; };
  const auto avance = [&] {
    while (premier_effet < effets.size() && effet_fait[premier_effet]) ++premier_effet;
    while (premier_range < effets.size() && (effet_fait[premier_range] || !range(premier_range))) ++premier_range;
  };
  avance();
  const auto permis = [&](int k) {
    const int e = rang_effet[static_cast<std::size_t>(k)];
    if (e < 0) return true;
    const auto ue = static_cast<std::size_t>(e);
    return range(ue) ? premier_effet == ue : premier_range >= ue;
  };
  std::vector<int> ordre;
  ordre.reserve(candidats);
  while (ordre.size() < candidats) {
    std::size_t choisi = prets.size();
    int meilleur = 0;
    for (std::size_t r = 0; r < prets.size(); ++r) {
      const int k = prets[r];
      if (!permis(k)) continue;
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
    if (rang_effet[static_cast<std::size_t>(k)] >= 0) {
      effet_fait[static_cast<std::size_t>(rang_effet[static_cast<std::size_t>(k)])] = true;
      avance();
    }
    for (const int c : consommateurs[static_cast<std::size_t>(k)]) {
      if (--attendus[static_cast<std::size_t>(c)] == 0) prets.push_back(c);
    }
    ordre.push_back(k);
  }
  return ordre;
}

}  // namespace vorn::natif
