// The flat form of a formula: an accumulator program (arbre.h, codes_plats.h).
//
// The emitter walks the tree in evaluation order: the operations of the left
// operand, then those of the right operand, then the operation itself. A
// letter or a constant has no operation, so reading it early or late changes
// nothing; a sign "+" emits nothing. An intermediate value goes to a memory
// slot only when both operands of an operation are themselves results.
// Constants that a double holds exactly go to a double pool, which is cheaper
// to load than an 80-bit value and gives the same number.
//
// An operation whose operands are both constants and whose guard passes is
// computed once here, with the evaluator's own code (lecteur.h): it would
// give that same number, and report nothing, at every evaluation.
//
// The unguarded version uses the plain operation where the bounds analysis
// (bornes.h) proves it and the guarded one elsewhere; it runs only when one
// test at entry finds every slot read within +-L (a NaN fails it). A plain
// result is what the guarded operation returns when it reports nothing, so
// the two versions give the same numbers.
#include <array>
#include <memory>
#include <vector>

#include "formula/arbre.h"
#include "formula/bornes.h"
#include "formula/codes_plats.h"
#include "formula/lecteur.h"

namespace vorn {

using namespace plat;

namespace {

// A leaf operand as the instruction that uses it sees it.
struct Operande {
  Source source = Source::Var;
  int index = 0;
};

class EmetteurPlat {
 public:
  // prouve: the nodes whose guard cannot fire (unguarded version), or null.
  EmetteurPlat(const Arbre& arbre, CodePlat& code, const Places& places,
           const std::vector<std::uint8_t>* prouve)
      : lecteur_(arbre), code_(code), places_(places), prouve_(prouve) {}

  // The formula's operations; its value ends in the accumulator.
  bool emets_formule() {
    const std::int16_t racine = lecteur_.sans_plus(lecteur_.racine());
    if (!ok()) return false;
    if (lecteur_.feuille_en(racine)) {
      const Operande f = feuille(racine);
      ajoute(code_charge(f.source), 0, f.index, 0);
    } else {
      emets(racine, 0);
    }
    return ok();
  }

  void ajoute(std::uint16_t code, int cible, int a, int b) {
    if (cible >= static_cast<int>(TaillePileValeurs) || a > 255 || b > 255 || a < 0) {
      ok_ = false;
      return;
    }
    code_.Instructions.push_back({code, static_cast<std::uint8_t>(cible),
                               static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)});
  }

  void ajoute3(std::uint16_t code, int a, int b, int c) {
    if (a > 255 || b > 255 || c > 255 || a < 0 || b < 0 || c < 0) {
      ok_ = false;
      return;
    }
    code_.Instructions.push_back({code, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(a),
                               static_cast<std::uint8_t>(b)});
  }

  bool ok() const { return ok_ && lecteur_.ok; }

 private:
  bool sur(std::int16_t lien) const {
    return prouve_ != nullptr && (*prouve_)[static_cast<std::size_t>(lien)] != 0;
  }

  Operande feuille(std::int16_t lien) {
    const Noeud& n = *lecteur_.noeud(lien);
    if (n.Genre == GenreNoeud::NoeudVariable) return {Source::Var, places_[static_cast<std::size_t>(n.Symbole - 'A')]};
    Extended v = 0;
    lecteur_.constante(lien, v);
    const auto d = static_cast<double>(v);
    if (static_cast<Extended>(d) == v) {
      code_.Doubles.push_back(d);
      return {Source::Dbl, static_cast<int>(code_.Doubles.size()) - 1};
    }
    code_.Constantes.push_back(v);
    return {Source::Cst, static_cast<int>(code_.Constantes.size()) - 1};
  }

  // An operation node op1 in + - * / over two leaves, for code_compose.
  bool compose_en(std::int16_t lien, int& op1, std::int16_t& a, std::int16_t& b) {
    const Noeud* n = lecteur_.noeud(lien);
    if (n == nullptr || n->Genre != GenreNoeud::NoeudOperation) return false;
    op1 = operation_de(n->Symbole);
    a = lecteur_.sans_plus(n->Gauche);
    b = lecteur_.sans_plus(n->Droite);
    return op1 != op_puissance && lecteur_.feuille_en(a) && lecteur_.feuille_en(b);
  }

  // A unary operation (code for a leaf source or the accumulator) on arg.
  template <class Code>
  void emets_unaire(std::int16_t arg, int profondeur, Code code) {
    if (lecteur_.feuille_en(arg)) {
      const Operande f = feuille(arg);
      ajoute(code(f.source), 0, f.index, 0);
    } else {
      emets(arg, profondeur);
      ajoute(code(Source::Acc), 0, 0, 0);
    }
  }

  // Emits the operations of a node that is not a leaf; its value ends in the
  // accumulator. Saved values from `profondeur` up are free.
  void emets(std::int16_t lien, int profondeur) {
    const Noeud* n = lecteur_.noeud(lien);
    if (!ok() || n == nullptr) return;
    if (n->Genre == GenreNoeud::NoeudSigne || n->Genre == GenreNoeud::NoeudFonction) {
      const std::int16_t arg = lecteur_.sans_plus(n->Gauche);
      if (n->Genre == GenreNoeud::NoeudSigne) {
        emets_unaire(arg, profondeur, [](Source s) { return code_unaire(un_oppose, s); });
      } else if (const int rang = RangSansGarde(n->Fonction); rang >= 0 && sur(lien)) {
        emets_unaire(arg, profondeur, [rang](Source s) { return code_unaire_nu(rang, s); });
      } else {
        const int u = static_cast<int>(n->Fonction);
        emets_unaire(arg, profondeur, [u](Source s) { return code_unaire(u, s); });
      }
      return;
    }
    if (n->Genre != GenreNoeud::NoeudOperation) {
      ok_ = false;
      return;
    }
    const int op = operation_de(n->Symbole);
    const bool nu = sur(lien);
    const std::int16_t gauche = lecteur_.sans_plus(n->Gauche);
    const std::int16_t droite = lecteur_.sans_plus(n->Droite);
    if (op == op_puissance && nu) {  // proven x^2: the square, (1 * x) * x being x * x
      emets_unaire(gauche, profondeur,
                   [](Source s) { return code_unaire_nu(RangSansGarde(CodeFonction::Sqr), s); });
      return;
    }
    const auto binaire = [op, nu](Source a, Source b) {
      return nu ? code_binaire_nu(op, a, b) : code_binaire(op, a, b);
    };
    const bool fg = lecteur_.feuille_en(gauche);
    const bool fd = lecteur_.feuille_en(droite);
    std::int16_t ga = -1;
    std::int16_t gb = -1;
    int opi = 0;
    std::int16_t ia = -1;
    std::int16_t ib = -1;
    if (fg && fd) {
      const Operande a = feuille(gauche);
      const Operande b = feuille(droite);
      ajoute(binaire(a.source, b.source), 0, a.index, b.index);
    } else if (nu && fg && op != op_puissance && compose_en(droite, opi, ia, ib) && sur(droite)) {
      const Operande a = feuille(gauche);
      const Operande b = feuille(ia);
      const Operande c = feuille(ib);
      ajoute3(code_triple_droite(op, opi, a.source, b.source, c.source), a.index, b.index, c.index);
    } else if (nu && fd && op != op_puissance && compose_en(gauche, opi, ia, ib) && sur(gauche)) {
      const Operande a = feuille(ia);
      const Operande b = feuille(ib);
      const Operande c = feuille(droite);
      ajoute3(code_triple_gauche(op, opi, a.source, b.source, c.source), a.index, b.index, c.index);
    } else if (int op1 = 0; !fg && op != op_puissance && compose_en(droite, op1, ga, gb)) {
      emets(gauche, profondeur);
      const Operande a = feuille(ga);
      const Operande b = feuille(gb);
      const bool deux_nus = nu && sur(droite);
      ajoute(deux_nus ? code_compose_nu(op, op1, a.source, b.source)
                      : code_compose(op, op1, a.source, b.source),
             0, a.index, b.index);
    } else if (fd) {
      emets(gauche, profondeur);
      const Operande b = feuille(droite);
      ajoute(binaire(Source::Acc, b.source), 0, 0, b.index);
    } else if (fg) {
      const Operande a = feuille(gauche);
      emets(droite, profondeur);
      ajoute(binaire(a.source, Source::Acc), 0, a.index, 0);
    } else {
      emets(gauche, profondeur);
      ajoute(code_sauve, profondeur, 0, 0);
      emets(droite, profondeur + 1);
      ajoute(binaire(Source::Mem, Source::Acc), 0, profondeur, 0);
    }
  }

  Lecteur lecteur_;
  CodePlat& code_;
  const Places& places_;
  const std::vector<std::uint8_t>* prouve_;
  bool ok_ = true;
};

// Emits the formulas in turn (a system ends each one with its result).
bool emets_programme(const std::vector<Membre>& membres, CodePlat& code,
                     const std::vector<std::vector<std::uint8_t>>* prouves, bool systeme) {
  code = {};
  for (std::size_t i = 0; i < membres.size(); ++i) {
    EmetteurPlat e(*membres[i].arbre, code, membres[i].places, prouves ? &(*prouves)[i] : nullptr);
    if (!e.emets_formule()) return false;
    const bool dernier = i + 1 == membres.size();
    if (systeme) {
      e.ajoute(dernier ? code_sortie_fin : code_sortie, 0, static_cast<int>(i), 0);
    } else if (dernier) {
      e.ajoute(code_fin, 0, 0, 0);
    }
    if (!e.ok()) return false;
  }
  return true;
}

// The guarded version, then the bounds analysis and, if it proves anything,
// the unguarded version.
bool compile_plat(const std::vector<Membre>& membres, ProgrammePlat& plat, bool systeme) {
  plat = {};
  if (!emets_programme(membres, plat.Gardee, nullptr, systeme)) return false;
  Preuve preuve = MeilleurePreuve(membres);
  if (preuve.prouvees == 0 || !emets_programme(membres, plat.SansGarde, &preuve.prouve, systeme)) {
    plat.SansGarde = {};
    return true;
  }
  plat.Borne = preuve.borne;
  std::array<bool, 256> lue{};
  // Every letter of the formulas is read somewhere: list their slots.
  for (const Membre& m : membres) {
    for (const Noeud& n : m.arbre->Noeuds) {
      if (n.Genre != GenreNoeud::NoeudVariable) continue;
      const int slot = m.places[static_cast<std::size_t>(n.Symbole - 'A')];
      if (slot >= 0 && !lue[static_cast<std::size_t>(slot)]) {
        lue[static_cast<std::size_t>(slot)] = true;
        plat.Lues.push_back(static_cast<std::uint8_t>(slot));
      }
    }
  }
  return true;
}

Places places_lettres() {
  Places p{};
  for (std::size_t k = 0; k < p.size(); ++k) p[k] = static_cast<int>(k);
  return p;
}


}  // namespace

bool CompileProgramme(Arbre& arbre) {
  return compile_plat({Membre{&arbre, places_lettres()}}, arbre.Plat, false);
}

std::shared_ptr<const Systeme> CompileSysteme(std::span<const Formule, 3> f,
                                              std::span<const std::uint8_t> places,
                                              std::string_view nom) {
  auto s = std::make_shared<Systeme>();
  s->Places.assign(places.begin(), places.end());
  s->Nom = nom;
  const std::size_t n = places.size();
  std::vector<Membre> membres;
  for (std::size_t i = 0; i < 3; ++i) {
    if (!f[i].Racine || f[i].ParamFormels.size() < n) return nullptr;
    s->Arbres[i] = f[i].Racine;
    s->Parametres[i] = f[i].ParamFormels;
    Places p;
    p.fill(-1);
    for (std::size_t k = 0; k < n; ++k) {  // a later occurrence of a letter wins
      const auto lettre = static_cast<unsigned>(f[i].ParamFormels[k] - 'A');
      if (lettre >= p.size()) continue;
      p[lettre] = places[k];
      s->Liaisons[i].emplace_back(static_cast<std::uint8_t>(lettre), places[k]);
    }
    std::array<bool, 26> lues{};
    LettresArbre(*f[i].Racine, lues);
    for (std::size_t k = 0; k < lues.size(); ++k) {
      if (lues[k] && p[k] < 0) return nullptr;  // read from ValeursVariables as last written
    }
    membres.push_back({f[i].Racine.get(), p});
  }
  if (!compile_plat(membres, s->Plat, true)) return nullptr;
  std::array<int, 26> finale;
  finale.fill(-1);
  for (const auto& liaisons : s->Liaisons) {
    for (const auto& [lettre, place] : liaisons) finale[lettre] = place;
  }
  for (std::size_t lettre = 0; lettre < finale.size(); ++lettre) {
    if (finale[lettre] >= 0) s->LiaisonsFinales.emplace_back(static_cast<std::uint8_t>(lettre), static_cast<std::uint8_t>(finale[lettre]));
  }
  return s;
}

bool SystemeDe(const Systeme& s, std::span<const Formule, 3> f) {
  return s.Arbres[0] == f[0].Racine && s.Arbres[1] == f[1].Racine && s.Arbres[2] == f[2].Racine;
}


}  // namespace vorn
