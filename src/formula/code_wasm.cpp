// WebAssembly for straight-line programs over Reel80 (see code_wasm.h).
//
// Each value of the program is two locals of the one exported function, its
// 64-bit significand (i64) and its sign and exponent (i32, 16 bits), as
// Reel80 holds it; the engine keeps them in registers. The nodes are emitted
// in the program's own order, so that the loads, the stores and the tests
// keep theirs.
//
// + - and * take Reel80's short paths (both operands normal, a sum of
// operands less than 64 places apart, a result in the normal range after
// rounding) in three small functions of the module (helpers, results as two
// values; a product by a constant of few bits is in line); anything else
// leaves the short path, wherever it stands, for a call of Reel80's own
// operation (reel80::Addition...), which gives the exact result in every
// case. (The same paths in line in the step's one function were slower than
// the portable step's calls: measured, the engine compiles small functions
// far better.) The quotient and the square root are always such
// calls. The tests compare as Reel80 compares: inline for zeros and normal
// values, through a routine of this file otherwise.
//
// The function is (base0, base1, base2, data) -> 0 or 1; data is a block of
// OctetsDonneesWasm bytes for the operands and results of calls, which follow
// the C ABI of WebAssembly: a Reel80 result through a pointer given first, a
// Reel80 argument by a pointer to a copy. The functions called are the
// program's function table's entries, by the indices that their C++ function
// pointers are.
#include "formula/code_wasm.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "formula/planification.h"

namespace vorn::natif {

#if VORN_REELS_LOGICIELS

namespace {

// ---- encoding ----

namespace op {
constexpr std::uint8_t Block = 0x02, If = 0x04, Else = 0x05, End = 0x0B, Br = 0x0C, BrIf = 0x0D, Return = 0x0F,
                       CallIndirect = 0x11, Drop = 0x1A, Select = 0x1B, LocalGet = 0x20, LocalSet = 0x21,
                       LocalTee = 0x22, I64Load = 0x29, I32Load16U = 0x2F, I64Store = 0x37, I32Store16 = 0x3B,
                       I32Const = 0x41, I64Const = 0x42, I32Eqz = 0x45, I32Eq = 0x46, I32Ne = 0x47, I32LtU = 0x49,
                       I32GtU = 0x4B, I32GeU = 0x4F, I64Eqz = 0x50, I64Eq = 0x51, I64Ne = 0x52, I64LtS = 0x53,
                       I64LtU = 0x54, I64GtU = 0x56, I64LeU = 0x58, I64GeS = 0x59, I64GeU = 0x5A, I32Add = 0x6A,
                       I32Sub = 0x6B, I32And = 0x71, I32Or = 0x72, I32Xor = 0x73, I64Clz = 0x79, I64Add = 0x7C,
                       I64Sub = 0x7D, I64Mul = 0x7E, I64And = 0x83, I64Or = 0x84, I64Shl = 0x86, I64ShrU = 0x88,
                       I32WrapI64 = 0xA7, I64ExtendI32U = 0xAD;
constexpr std::uint8_t Vide = 0x40;  // a block of no value
}  // namespace op

// The function types of the module, by their index.
constexpr std::uint32_t type_entree = 0;     // (i32 i32 i32 i32) -> i32
constexpr std::uint32_t type_operation = 1;  // (i32 sret, i64, i32, i64, i32) -> ()
constexpr std::uint32_t type_routine = 2;    // (i32) -> i32
constexpr std::uint32_t type_fonction = 3;   // (i32 sret, i32 argument) -> ()
constexpr std::uint32_t type_aide = 4;       // (i32 data, i64 ma, i64 mb, i32 sa, i32 sb) -> (i64, i32)
// The helpers, functions 0..2 of the module: a + b, a - b, a * b.
constexpr std::uint32_t nb_aides = 3;

void leb(std::vector<std::uint8_t>& o, std::uint64_t v) {
  do {
    std::uint8_t b = v & 0x7F;
    v >>= 7;
    if (v != 0) b |= 0x80;
    o.push_back(b);
  } while (v != 0);
}

void sleb(std::vector<std::uint8_t>& o, std::int64_t v) {
  for (;;) {
    const auto b = static_cast<std::uint8_t>(v & 0x7F);
    v >>= 7;  // arithmetic
    const bool fin = (v == 0 && (b & 0x40) == 0) || (v == -1 && (b & 0x40) != 0);
    o.push_back(fin ? b : static_cast<std::uint8_t>(b | 0x80));
    if (fin) return;
  }
}

template <class F>
std::uint32_t indice_table(F f) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(f));
}

// ---- the rare cases of the tests, and the square root ----

int passe_borne(Extended* io) { return reels::fabs(io[0]) <= io[1] ? 1 : 0; }
int passe_plancher(Extended* io) { return reels::fabs(io[0]) >= io[1] ? 1 : 0; }
Extended racine(Extended x) { return reels::sqrt(x); }

// The scratch of the data block: a result at 0, a routine's operands at 0
// and 16 (its io array), a function's argument at 32.
constexpr std::uint32_t place_resultat = 0;
constexpr std::uint32_t place_second = 16;
constexpr std::uint32_t place_argument = 32;
static_assert(place_argument + 16 <= OctetsDonneesWasm);

constexpr std::uint32_t nb_temporaires = 12;
// (Smaller pieces are slower: measured down to 8 operations a piece.)
constexpr int operations_par_morceau = 300;
constexpr std::uint32_t local_donnees = 3;

class Emetteur {
 public:
  struct Indication {
    std::uint32_t place;  // of the br_if or if in c_
    std::uint8_t pris;    // 1: likely taken, 0: unlikely
  };

  explicit Emetteur(const std::vector<Etape>& n) : n_(n) {
    const auto nb = static_cast<std::uint32_t>(n.size());
    premier64_ = 4;
    premier32_ = 4 + nb + nb_temporaires;
    nb_locaux_ = 2 * (nb + nb_temporaires);
  }

  // The body of helper `sorte` (0: a + b, 1: a - b, 2: a * b), with its
  // hints; n: a program of two operands and the operation.
  static std::vector<std::uint8_t> corps_aide(const std::vector<Etape>& n, int sorte, std::vector<Indication>& indications) {
    Emetteur e(n);
    e.aide_ = true;
    const Etape& op = n[2];
    if (sorte == 2) {
      e.produit(op, e.m(1), e.s(1), 2);
    } else {
      e.somme(op, sorte == 1, 2);
    }
    e.get(e.m(2));
    e.get(e.s(2));
    e.o(op::End);
    std::vector<std::uint8_t> corps;
    leb(corps, 2);
    leb(corps, 1 + nb_temporaires);
    corps.push_back(0x7E);
    leb(corps, 1 + nb_temporaires);
    corps.push_back(0x7F);
    for (Indication i : e.indications_) {
      i.place += static_cast<std::uint32_t>(corps.size());
      indications.push_back(i);
    }
    corps.insert(corps.end(), e.c_.begin(), e.c_.end());
    return corps;
  }

  bool emets() {
    const std::size_t taille = n_.size();
    std::vector<bool> vivant(taille, false);
    for (std::size_t k = taille; k-- > 0;) {
      if (est_effet(n_[k])) vivant[k] = true;
      if (!vivant[k]) continue;
      for (const Valeur o : {n_[k].a, n_[k].b}) {
        if (o < 0) continue;
        if (static_cast<std::size_t>(o) >= k) return false;  // not in evaluation order
        vivant[static_cast<std::size_t>(o)] = true;
      }
    }
    for (std::size_t k = 0; k < taille; ++k) {
      if (!vivant[k]) continue;
      const Etape& e = n_[k];
      if ((e.genre == Genre::Charge || e.genre == Genre::Range) && (e.base < 0 || e.base > 2)) return false;
      if (e.genre == Genre::Appel && (e.routine == nullptr) == (e.fonction == nullptr)) return false;
      if (e.genre != Genre::Charge && e.genre != Genre::Constante && e.a < 0) return false;
      if ((e.genre == Genre::Plus || e.genre == Genre::Moins || e.genre == Genre::Fois || e.genre == Genre::Divise) &&
          e.b < 0)
        return false;
    }
    // In the order that keeps few values alive (the engine's registers
    // hold them), loads and constants read where they are first used, as
    // the x87 code reads them. A long program is cut into pieces of a few
    // hundred operations, one function each (an engine compiles a huge
    // function slowly, and refuses one past its limits); a value made in one
    // piece and used in another goes through a slot of the data block.
    const std::vector<int> ordre = Planifie(n_, vivant);
    std::vector<int> morceau(taille, -1);  // of a computed value or a load: where it is made
    std::vector<int> dernier_morceau(taille, -1);
    int courant = 0;
    int poids = 0;
    for (const int k : ordre) {
      const Etape& e = n_[static_cast<std::size_t>(k)];
      const bool operation = e.genre == Genre::Plus || e.genre == Genre::Moins || e.genre == Genre::Fois ||
                             e.genre == Genre::Carre || e.genre == Genre::Divise || e.genre == Genre::Racine ||
                             e.genre == Genre::Appel;
      if (operation && poids >= operations_par_morceau) {
        ++courant;
        poids = 0;
      }
      poids += operation ? 1 : 0;
      morceau[static_cast<std::size_t>(k)] = courant;
      for (const Valeur o : {e.a, e.b}) {
        if (o < 0) continue;
        const auto uo = static_cast<std::size_t>(o);
        if (morceau[uo] < 0) morceau[uo] = courant;  // a load or a constant, at its first use
        dernier_morceau[uo] = courant;
      }
    }
    slot_.assign(taille, -1);
    int nb_slots = 0;
    for (std::size_t k = 0; k < taille; ++k) {
      if (vivant[k] && n_[k].genre != Genre::Constante && dernier_morceau[k] > morceau[k]) slot_[k] = nb_slots++;
    }
    octets_donnees_ = OctetsDonneesWasm + 16 * static_cast<std::size_t>(nb_slots);
    if (octets_donnees_ > 0xFFFF'FFF0u) return false;
    std::vector<int> present(taille, -1);  // the piece in whose locals the value is
    std::size_t i = 0;
    for (int m = 0; m <= courant; ++m) {
      for (; i < ordre.size() && morceau[static_cast<std::size_t>(ordre[i])] == m; ++i) {
        const int k = ordre[i];
        const Etape& e = n_[static_cast<std::size_t>(k)];
        for (const Valeur o : {e.a, e.b}) {
          if (o < 0) continue;
          const auto uo = static_cast<std::size_t>(o);
          if (present[uo] == m) continue;
          present[uo] = m;
          if (n_[uo].genre == Genre::Constante || (n_[uo].genre == Genre::Charge && morceau[uo] == m)) {
            noeud(static_cast<std::uint32_t>(o), n_[uo]);
            if (slot_[uo] >= 0) ecris_donnees(this->m(static_cast<std::uint32_t>(o)), s(static_cast<std::uint32_t>(o)), place_slot(uo));
          } else {
            lis_donnees(static_cast<std::uint32_t>(o), place_slot(uo));
          }
        }
        present[static_cast<std::size_t>(k)] = m;
        noeud(static_cast<std::uint32_t>(k), e);
        if (slot_[static_cast<std::size_t>(k)] >= 0) {
          ecris_donnees(this->m(static_cast<std::uint32_t>(k)), s(static_cast<std::uint32_t>(k)),
                        place_slot(static_cast<std::size_t>(k)));
        }
      }
      i32c(1);
      c_.push_back(op::End);
      morceaux_.push_back({std::move(c_), std::move(indications_)});
      c_.clear();
      indications_.clear();
    }
    return true;
  }

  // The whole module: the pieces (functions 0..n-1), then the entry (n),
  // which calls them in turn.
  std::vector<std::uint8_t> module() const {
    std::vector<std::uint8_t> m = {0x00, 0x61, 0x73, 0x6D, 0x01, 0x00, 0x00, 0x00};
    const auto section = [&m](std::uint8_t id, const std::vector<std::uint8_t>& contenu) {
      m.push_back(id);
      leb(m, contenu.size());
      m.insert(m.end(), contenu.begin(), contenu.end());
    };
    constexpr std::uint8_t i32 = 0x7F, i64 = 0x7E;
    section(1, {5,                                                // types
                0x60, 4, i32, i32, i32, i32, 1, i32,              // the entry, and each piece
                0x60, 5, i32, i64, i32, i64, i32, 0,              // reel80's operations
                0x60, 1, i32, 1, i32,                             // a routine
                0x60, 2, i32, i32, 0,                             // a function of one value
                0x60, 5, i32, i64, i64, i32, i32, 2, i64, i32});  // a helper
    section(2, {2,                                                // imports
                1, 'e', 1, 'm', 0x02, 0x00, 0x00,                 // memory, at least 0 pages
                1, 'e', 1, 't', 0x01, 0x70, 0x00, 0x00});         // the function table
    const auto nb = static_cast<std::uint32_t>(morceaux_.size());
    // The helpers' bodies, made on a program of two operands.
    std::vector<Etape> deux(3);
    deux[0].genre = Genre::Charge;
    deux[1].genre = Genre::Charge;
    deux[2] = {Genre::Plus, 0, 1};
    std::array<std::vector<Indication>, nb_aides> indications_aides;
    std::array<std::vector<std::uint8_t>, nb_aides> corps_aides;
    for (int a = 0; a < static_cast<int>(nb_aides); ++a) {
      deux[2].genre = a == 0 ? Genre::Plus : a == 1 ? Genre::Moins : Genre::Fois;
      corps_aides[static_cast<std::size_t>(a)] = corps_aide(deux, a, indications_aides[static_cast<std::size_t>(a)]);
    }
    std::vector<std::uint8_t> fonctions;
    leb(fonctions, nb_aides + nb + 1);
    for (std::uint32_t f = 0; f < nb_aides; ++f) leb(fonctions, type_aide);
    for (std::uint32_t f = 0; f <= nb; ++f) leb(fonctions, type_entree);
    section(3, fonctions);
    std::vector<std::uint8_t> exports = {1, 1, 'f', 0x00};
    leb(exports, nb_aides + nb);
    section(7, exports);
    std::vector<std::uint8_t> locaux;
    leb(locaux, 2);
    leb(locaux, nb_locaux_ / 2);
    locaux.push_back(i64);
    leb(locaux, nb_locaux_ / 2);
    locaux.push_back(i32);
    // The hints (before the code), at offsets from each body's start.
    std::vector<std::uint8_t> indications;
    const std::string nom = "metadata.code.branch_hint";
    leb(indications, nom.size());
    indications.insert(indications.end(), nom.begin(), nom.end());
    std::uint32_t avec = nb_aides;
    for (const Morceau& mc : morceaux_) avec += mc.indications.empty() ? 0 : 1;
    leb(indications, avec);
    for (std::uint32_t a = 0; a < nb_aides; ++a) {
      leb(indications, a);
      leb(indications, indications_aides[a].size());
      for (const Indication& ind : indications_aides[a]) {
        leb(indications, ind.place);
        leb(indications, 1);
        indications.push_back(ind.pris);
      }
    }
    for (std::uint32_t f = 0; f < nb; ++f) {
      const Morceau& mc = morceaux_[f];
      if (mc.indications.empty()) continue;
      leb(indications, nb_aides + f);
      leb(indications, mc.indications.size());
      for (const Indication& ind : mc.indications) {
        leb(indications, static_cast<std::uint32_t>(locaux.size()) + ind.place);
        leb(indications, 1);
        indications.push_back(ind.pris);
      }
    }
    section(0, indications);
    std::vector<std::uint8_t> code;
    leb(code, nb_aides + nb + 1);
    for (const auto& corps : corps_aides) {
      leb(code, corps.size());
      code.insert(code.end(), corps.begin(), corps.end());
    }
    for (const Morceau& mc : morceaux_) {
      leb(code, locaux.size() + mc.code.size());
      code.insert(code.end(), locaux.begin(), locaux.end());
      code.insert(code.end(), mc.code.begin(), mc.code.end());
    }
    // The entry: each piece with the same arguments, the run ended at the
    // first that ends it.
    std::vector<std::uint8_t> entree = {0};  // no locals
    for (std::uint32_t f = 0; f < nb; ++f) {
      for (std::uint8_t p = 0; p < 4; ++p) {
        entree.push_back(op::LocalGet);
        entree.push_back(p);
      }
      entree.push_back(0x10);  // call
      leb(entree, nb_aides + f);
      entree.push_back(op::I32Eqz);
      entree.push_back(op::If);
      entree.push_back(op::Vide);
      entree.push_back(op::I32Const);
      entree.push_back(0);
      entree.push_back(op::Return);
      entree.push_back(op::End);
    }
    entree.push_back(op::I32Const);
    entree.push_back(1);
    entree.push_back(op::End);
    leb(code, entree.size());
    code.insert(code.end(), entree.begin(), entree.end());
    section(10, code);
    return m;
  }

  std::size_t taille_code() const {
    std::size_t t = 0;
    for (const Morceau& mc : morceaux_) t = std::max(t, mc.code.size());
    return t;
  }
  std::size_t octets_donnees() const { return octets_donnees_; }
  std::uint32_t nb_locaux() const { return nb_locaux_; }

 private:
  // ---- locals: a value's two, the temporaries ----
  // In a helper (aide_): the data block is its parameter 0, its operands
  // the parameters 1..4 (the two significands, then the two signs and
  // exponents), its result the locals 5 and 18, the temporaries after each.
  std::uint32_t donnees() const { return aide_ ? 0 : local_donnees; }
  std::uint32_t m(std::uint32_t k) const {
    if (aide_) return k < 2 ? 1 + k : 5;
    return premier64_ + k;
  }
  std::uint32_t s(std::uint32_t k) const {
    if (aide_) return k < 2 ? 3 + k : 6 + nb_temporaires;
    return premier32_ + k;
  }
  std::uint32_t t64(std::uint32_t i) const {
    if (aide_) return 6 + i;
    return premier64_ + static_cast<std::uint32_t>(n_.size()) + i;
  }
  std::uint32_t t32(std::uint32_t i) const {
    if (aide_) return 7 + nb_temporaires + i;
    return premier32_ + static_cast<std::uint32_t>(n_.size()) + i;
  }
  std::uint32_t ma(const Etape& e) const { return m(static_cast<std::uint32_t>(e.a)); }
  std::uint32_t sa(const Etape& e) const { return s(static_cast<std::uint32_t>(e.a)); }
  std::uint32_t mb(const Etape& e) const { return m(static_cast<std::uint32_t>(e.b)); }
  std::uint32_t sb(const Etape& e) const { return s(static_cast<std::uint32_t>(e.b)); }

  // ---- instructions ----
  void o(std::uint8_t x) { c_.push_back(x); }
  void get(std::uint32_t l) {
    o(op::LocalGet);
    leb(c_, l);
  }
  void set(std::uint32_t l) {
    o(op::LocalSet);
    leb(c_, l);
  }
  void tee(std::uint32_t l) {
    o(op::LocalTee);
    leb(c_, l);
  }
  void i32c(std::int32_t v) {
    o(op::I32Const);
    sleb(c_, v);
  }
  void i64c(std::int64_t v) {
    o(op::I64Const);
    sleb(c_, v);
  }
  void u64c(std::uint64_t v) { i64c(static_cast<std::int64_t>(v)); }
  void memoire(std::uint8_t instruction, std::uint32_t alignement, std::uint32_t decalage) {
    o(instruction);
    leb(c_, alignement);
    leb(c_, decalage);
  }
  void br_if(std::uint32_t profondeur) {
    o(op::BrIf);
    leb(c_, profondeur);
  }
  // A branch that is (almost) never taken, or almost always: said to the
  // engine (a hint), which then keeps the rare path out of the way of the
  // common one's registers and code.
  void br_if_rare(std::uint32_t profondeur) {
    indications_.push_back({static_cast<std::uint32_t>(c_.size()), 0});
    br_if(profondeur);
  }
  void br_if_courant(std::uint32_t profondeur) {
    indications_.push_back({static_cast<std::uint32_t>(c_.size()), 1});
    br_if(profondeur);
  }
  void br(std::uint32_t profondeur) {
    o(op::Br);
    leb(c_, profondeur);
  }
  void bloc() {
    o(op::Block);
    o(op::Vide);
  }
  // The run ends here, having passed no further, when the i32 on the stack is nonzero.
  void sortie_si() {
    indications_.push_back({static_cast<std::uint32_t>(c_.size()), 0});
    o(op::If);
    o(op::Vide);
    i32c(0);
    o(op::Return);
    o(op::End);
  }
  void appel(std::uint32_t type, std::uint32_t indice) {
    i32c(static_cast<std::int32_t>(indice));
    o(op::CallIndirect);
    leb(c_, type);
    o(0x00);
  }

  // The address of a base and an offset the memory instruction takes (which
  // must not be negative).
  std::uint32_t adresse(int base, std::int32_t decalage) {
    get(static_cast<std::uint32_t>(base));
    if (decalage >= 0) return static_cast<std::uint32_t>(decalage);
    i32c(decalage);
    o(op::I32Add);
    return 0;
  }
  void charge_valeur(int base, std::int32_t decalage, std::uint32_t k) {
    std::uint32_t d = adresse(base, decalage);
    memoire(op::I64Load, 3, d);
    set(m(k));
    d = adresse(base, decalage);
    memoire(op::I32Load16U, 1, d + 8);
    set(s(k));
  }
  void range_valeur(std::uint32_t k, int base, std::int32_t decalage) {
    std::uint32_t d = adresse(base, decalage);
    get(m(k));
    memoire(op::I64Store, 3, d);
    d = adresse(base, decalage);
    get(s(k));
    memoire(op::I32Store16, 1, d + 8);
  }
  // The value of locals (lm, ls) into the data block at `place`.
  void ecris_donnees(std::uint32_t lm, std::uint32_t ls, std::uint32_t place) {
    get(donnees());
    get(lm);
    memoire(op::I64Store, 3, place);
    get(donnees());
    get(ls);
    memoire(op::I32Store16, 1, place + 8);
  }
  void ecris_constante(Extended v, std::uint32_t place) {
    get(donnees());
    u64c(v.Significande());
    memoire(op::I64Store, 3, place);
    get(donnees());
    i32c(v.SigneExposant());
    memoire(op::I32Store16, 1, place + 8);
  }
  void lis_donnees(std::uint32_t k, std::uint32_t place) {
    get(donnees());
    memoire(op::I64Load, 3, place);
    set(m(k));
    get(donnees());
    memoire(op::I32Load16U, 1, place + 8);
    set(s(k));
  }
  void lis_resultat(std::uint32_t k) {
    get(donnees());
    memoire(op::I64Load, 3, place_resultat);
    set(m(k));
    get(donnees());
    memoire(op::I32Load16U, 1, place_resultat + 8);
    set(s(k));
  }

  // i32 on the stack: the biased exponent of ls minus 1 below 0x7FFE, that
  // is the exponent of a normal value.
  void exposant_normal(std::uint32_t ls) {
    get(ls);
    i32c(0x7FFF);
    o(op::I32And);
    i32c(1);
    o(op::I32Sub);
    i32c(0x7FFE);
    o(op::I32LtU);
  }
  // i32: both operands normal (reel80::DeuxNormaux).
  void deux_normaux(std::uint32_t lma, std::uint32_t lsa, std::uint32_t lmb, std::uint32_t lsb) {
    exposant_normal(lsa);
    exposant_normal(lsb);
    o(op::I32And);
    get(lma);
    get(lmb);
    o(op::I64And);
    i64c(0);
    o(op::I64LtS);
    o(op::I32And);
  }

  // reel80::ArrondiNormal of sign ls (0 or 0x8000), exponent le, significand
  // lh:lb into value k, then out of the operation's block (depth 1); to the
  // exact call (depth 0) when out of the normal range or rounded up to the
  // next binade.
  void arrondi(std::uint32_t ls, std::uint32_t le, std::uint32_t lh, std::uint32_t lb, std::uint32_t k) {
    get(le);
    i32c(1);
    o(op::I32Sub);
    i32c(0x7FFE);
    o(op::I32GeU);
    br_if_rare(0);
    // Up when bas + 2^63 - 1 + (haut & 1) carries.
    get(lb);
    get(lh);
    i64c(1);
    o(op::I64And);
    i64c(std::numeric_limits<std::int64_t>::max());
    o(op::I64Add);
    o(op::I64Add);
    get(lb);
    o(op::I64LtU);
    o(op::I64ExtendI32U);
    get(lh);
    o(op::I64Add);
    tee(m(k));
    o(op::I64Eqz);
    br_if_rare(0);
    get(ls);
    get(le);
    o(op::I32Or);
    set(s(k));
    br(1);
  }

  // The exact operation: reel80::Addition... of a and b, its result into k.
  void operation_exacte(const Etape& e, std::uint32_t lmb, std::uint32_t lsb, std::uint32_t k, std::uint32_t indice) {
    get(donnees());
    get(ma(e));
    get(sa(e));
    get(lmb);
    get(lsb);
    appel(type_operation, indice);
    lis_resultat(k);
  }

  void produit(const Etape& e, std::uint32_t lmb, std::uint32_t lsb, std::uint32_t k) {
    const std::uint32_t lma = ma(e), lsa = sa(e);
    const std::uint32_t a0 = t64(0), a1 = t64(1), b0 = t64(2), b1 = t64(3), p00 = t64(4), m1 = t64(5), m2 = t64(6),
                        haut = t64(7), bas = t64(8), n = t64(9);
    const std::uint32_t ex = t32(0), signe = t32(1);
    bloc();
    bloc();
    deux_normaux(lma, lsa, lmb, lsb);
    o(op::I32Eqz);
    br_if_rare(0);
    const auto moitie = [this](std::uint32_t x, bool basse, std::uint32_t dans) {
      get(x);
      if (basse) {
        i64c(0xFFFFFFFF);
        o(op::I64And);
      } else {
        i64c(32);
        o(op::I64ShrU);
      }
      set(dans);
    };
    moitie(lma, true, a0);
    moitie(lma, false, a1);
    moitie(lmb, true, b0);
    moitie(lmb, false, b1);
    get(a0);
    get(b0);
    o(op::I64Mul);
    set(p00);
    // m1 = a0 b1 + p00 / 2^32; m2 = a1 b0 + (m1 mod 2^32)
    get(a0);
    get(b1);
    o(op::I64Mul);
    get(p00);
    i64c(32);
    o(op::I64ShrU);
    o(op::I64Add);
    set(m1);
    get(a1);
    get(b0);
    o(op::I64Mul);
    get(m1);
    i64c(0xFFFFFFFF);
    o(op::I64And);
    o(op::I64Add);
    set(m2);
    // haut = a1 b1 + m1 / 2^32 + m2 / 2^32; bas = m2 * 2^32 + p00 mod 2^32
    get(a1);
    get(b1);
    o(op::I64Mul);
    get(m1);
    i64c(32);
    o(op::I64ShrU);
    o(op::I64Add);
    get(m2);
    i64c(32);
    o(op::I64ShrU);
    o(op::I64Add);
    set(haut);
    get(m2);
    i64c(32);
    o(op::I64Shl);
    get(p00);
    i64c(0xFFFFFFFF);
    o(op::I64And);
    o(op::I64Or);
    set(bas);
    // Below 2^127: one place to the left (n = 1).
    normalise_produit(haut, bas, n);
    // e = ea + eb - 16382 - n
    get(lsa);
    i32c(0x7FFF);
    o(op::I32And);
    get(lsb);
    i32c(0x7FFF);
    o(op::I32And);
    o(op::I32Add);
    i32c(16382);
    o(op::I32Sub);
    get(n);
    o(op::I32WrapI64);
    o(op::I32Sub);
    set(ex);
    get(lsa);
    get(lsb);
    o(op::I32Xor);
    i32c(0x8000);
    o(op::I32And);
    set(signe);
    arrondi(signe, ex, haut, bas, k);
    o(op::End);
    operation_exacte(e, lmb, lsb, k, indice_table(&reel80::Multiplication));
    o(op::End);
  }

  // x times a normal constant whose significand's low half is zero: two
  // partial products instead of four (one significand of 2^63: the product
  // is exact, x's significand itself).
  void produit_court(const Etape& e, std::uint32_t lmx, std::uint32_t lsx, std::uint64_t mc, std::uint16_t sc,
                     std::uint32_t k) {
    const std::uint32_t p0 = t64(0), haut = t64(1), bas = t64(2), n = t64(3);
    const std::uint32_t ex = t32(0);
    const auto xc = static_cast<std::int32_t>(sc & 0x7FFFu);
    bloc();
    bloc();
    exposant_normal(lsx);
    get(lmx);
    i64c(0);
    o(op::I64LtS);
    o(op::I32And);
    o(op::I32Eqz);
    br_if_rare(0);
    if (mc == reel80::BitEntier) {
      get(lsx);
      i32c(0x7FFF);
      o(op::I32And);
      i32c(xc - 16383);
      o(op::I32Add);
      tee(ex);
      i32c(1);
      o(op::I32Sub);
      i32c(0x7FFE);
      o(op::I32GeU);
      br_if_rare(0);
      get(lmx);
      set(m(k));
      get(lsx);
      i32c(sc & 0x8000);
      o(op::I32Xor);
      i32c(0x8000);
      o(op::I32And);
      get(ex);
      o(op::I32Or);
      set(s(k));
      br(1);
    } else {
      const auto c = static_cast<std::int64_t>(mc >> 32);
      get(lmx);
      i64c(0xFFFFFFFF);
      o(op::I64And);
      i64c(c);
      o(op::I64Mul);
      set(p0);
      get(lmx);
      i64c(32);
      o(op::I64ShrU);
      i64c(c);
      o(op::I64Mul);
      get(p0);
      i64c(32);
      o(op::I64ShrU);
      o(op::I64Add);
      set(haut);
      get(p0);
      i64c(32);
      o(op::I64Shl);
      set(bas);
      normalise_produit(haut, bas, n);
      get(lsx);
      i32c(0x7FFF);
      o(op::I32And);
      i32c(xc - 16382);
      o(op::I32Add);
      get(n);
      o(op::I32WrapI64);
      o(op::I32Sub);
      set(ex);
      const std::uint32_t signe = t32(1);
      get(lsx);
      i32c(sc & 0x8000);
      o(op::I32Xor);
      i32c(0x8000);
      o(op::I32And);
      set(signe);
      arrondi(signe, ex, haut, bas, k);
    }
    o(op::End);
    operation_exacte(e, mb(e), sb(e), k, indice_table(&reel80::Multiplication));
    o(op::End);
  }

  // A product in [2^126, 2^128) as haut:bas, one place to the left when
  // below 2^127 (n = 1, else 0).
  void normalise_produit(std::uint32_t haut, std::uint32_t bas, std::uint32_t n) {
    // A branch, as Reel80's own product (cheaper than shifting both ways).
    i64c(0);
    set(n);
    get(haut);
    i64c(0);
    o(op::I64GeS);
    o(op::If);
    o(op::Vide);
    i64c(1);
    set(n);
    get(haut);
    i64c(1);
    o(op::I64Shl);
    get(bas);
    i64c(63);
    o(op::I64ShrU);
    o(op::I64Or);
    set(haut);
    get(bas);
    i64c(1);
    o(op::I64Shl);
    set(bas);
    o(op::End);
  }

  void somme(const Etape& e, bool soustraction, std::uint32_t k) {
    const std::uint32_t lma = ma(e), lsa = sa(e), lmb = mb(e), lsb0 = sb(e);
    const std::uint32_t xm = t64(0), ym = t64(1), d64 = t64(2), bh = t64(3), bb = t64(4), haut = t64(5), bas = t64(6),
                        z = t64(7);
    const std::uint32_t lsb = t32(0), ea = t32(1), eb = t32(2), echange = t32(3), xe = t32(4), ye = t32(5),
                        xs = t32(6), signes = t32(7), d = t32(8), ex = t32(9), retenue = t32(10);
    bloc();
    bloc();
    get(lsb0);
    if (soustraction) {
      i32c(0x8000);
      o(op::I32Xor);
    }
    set(lsb);
    deux_normaux(lma, lsa, lmb, lsb);
    o(op::I32Eqz);
    br_if_rare(0);
    get(lsa);
    i32c(0x7FFF);
    o(op::I32And);
    set(ea);
    get(lsb);
    i32c(0x7FFF);
    o(op::I32And);
    set(eb);
    get(lsa);
    get(lsb);
    o(op::I32Xor);
    i32c(0x8000);
    o(op::I32And);
    set(signes);
    // b first when its exponent is larger, or the same with a larger
    // significand and the other sign.
    get(eb);
    get(ea);
    o(op::I32GtU);
    get(eb);
    get(ea);
    o(op::I32Eq);
    get(signes);
    i32c(0);
    o(op::I32Ne);
    o(op::I32And);
    get(lmb);
    get(lma);
    o(op::I64GtU);
    o(op::I32And);
    o(op::I32Or);
    set(echange);
    // A branch (each sum's operands tend to keep their order from one run
    // to the next, which the processor learns).
    get(echange);
    o(op::If);
    o(op::Vide);
    const auto copie = [this](std::uint32_t de, std::uint32_t dans) {
      get(de);
      set(dans);
    };
    copie(lmb, xm);
    copie(lma, ym);
    copie(eb, xe);
    copie(ea, ye);
    copie(lsb, xs);
    o(op::Else);
    copie(lma, xm);
    copie(lmb, ym);
    copie(ea, xe);
    copie(eb, ye);
    copie(lsa, xs);
    o(op::End);
    get(xs);
    i32c(0x8000);
    o(op::I32And);
    set(xs);
    get(xe);
    get(ye);
    o(op::I32Sub);
    tee(d);
    i32c(64);
    o(op::I32GeU);
    br_if_rare(0);
    get(d);
    o(op::I64ExtendI32U);
    set(d64);
    get(ym);
    get(d64);
    o(op::I64ShrU);
    set(bh);
    // bb = d == 0 ? 0 : mb << (64 - d)
    i64c(0);
    get(ym);
    i64c(64);
    get(d64);
    o(op::I64Sub);
    o(op::I64Shl);
    get(d);
    o(op::I32Eqz);
    o(op::Select);
    set(bb);
    get(signes);
    o(op::If);
    o(op::Vide);
    {
      // The difference (exact zero: the exact call, which gives +0).
      get(d);
      o(op::I32Eqz);
      get(xm);
      get(ym);
      o(op::I64Eq);
      o(op::I32And);
      br_if_rare(1);
      i64c(0);
      get(bb);
      o(op::I64Sub);
      set(bas);
      get(xm);
      get(bh);
      o(op::I64Sub);
      get(bb);
      i64c(0);
      o(op::I64Ne);
      o(op::I64ExtendI32U);
      o(op::I64Sub);
      tee(haut);
      o(op::I64Eqz);
      br_if_rare(1);
      get(haut);
      o(op::I64Clz);
      set(z);
      get(haut);
      get(z);
      o(op::I64Shl);
      get(bas);
      i64c(1);
      o(op::I64ShrU);
      i64c(63);
      get(z);
      o(op::I64Sub);
      o(op::I64ShrU);
      o(op::I64Or);
      set(haut);
      get(bas);
      get(z);
      o(op::I64Shl);
      set(bas);
      get(xe);
      get(z);
      o(op::I32WrapI64);
      o(op::I32Sub);
      set(ex);
    }
    o(op::Else);
    {
      // One sign: a carry moves the sum one place right, the bit dropped
      // kept in the lowest.
      get(xm);
      get(bh);
      o(op::I64Add);
      tee(haut);
      get(xm);
      o(op::I64LtU);
      set(retenue);
      get(haut);
      i64c(63);
      o(op::I64Shl);
      get(bb);
      i64c(1);
      o(op::I64ShrU);
      o(op::I64Or);
      get(bb);
      i64c(1);
      o(op::I64And);
      o(op::I64Or);
      get(bb);
      get(retenue);
      o(op::Select);
      set(bas);
      get(haut);
      i64c(1);
      o(op::I64ShrU);
      u64c(std::uint64_t{1} << 63);
      o(op::I64Or);
      get(haut);
      get(retenue);
      o(op::Select);
      set(haut);
      get(xe);
      get(retenue);
      o(op::I32Add);
      set(ex);
    }
    o(op::End);
    arrondi(xs, ex, haut, bas, k);
    o(op::End);
    operation_exacte(e, lmb, lsb0, k, soustraction ? indice_table(&reel80::Soustraction) : indice_table(&reel80::Addition));
    o(op::End);
  }

  // i32: a is zero or normal (Reel80::Ordinaire).
  void ordinaire(std::uint32_t lm, std::uint32_t ls) {
    exposant_normal(ls);
    get(lm);
    i64c(0);
    o(op::I64LtS);
    o(op::I32And);
    get(ls);
    i32c(0x7FFF);
    o(op::I32And);
    o(op::I32Eqz);
    get(lm);
    o(op::I64Eqz);
    o(op::I32And);
    o(op::I32Or);
  }

  // Borne (|a| <= the bound) or Plancher (|a| >= it): compared inline when a
  // and the bound are zeros or normal values (the bound not negative), by
  // their exponents then significands; through passe_borne or passe_plancher
  // otherwise.
  void comparaison(const Etape& e, bool borne) {
    const Reel80& v = e.valeur;
    const std::uint64_t mv = v.Significande();
    const std::uint16_t sv = v.SigneExposant();
    const bool en_ligne = v.Ordinaire() && !v.Negatif();
    const std::uint32_t lm = ma(e), ls = sa(e), ex = t32(0);
    bloc();  // passed
    if (en_ligne) {
      bloc();  // the rare cases
      ordinaire(lm, ls);
      o(op::I32Eqz);
      br_if_rare(0);
      get(ls);
      i32c(0x7FFF);
      o(op::I32And);
      set(ex);
      get(ex);
      i32c(sv);
      o(borne ? op::I32LtU : op::I32GtU);
      get(ex);
      i32c(sv);
      o(op::I32Eq);
      get(lm);
      u64c(mv);
      o(borne ? op::I64LeU : op::I64GeU);
      o(op::I32And);
      o(op::I32Or);
      br_if_courant(1);
      i32c(0);
      o(op::Return);
      o(op::End);
    }
    ecris_donnees(lm, ls, 0);
    ecris_constante(e.valeur, place_second);
    get(donnees());
    appel(type_routine, borne ? indice_table(&passe_borne) : indice_table(&passe_plancher));
    br_if_courant(0);
    i32c(0);
    o(op::Return);
    o(op::End);
  }

  void noeud(std::uint32_t k, const Etape& e) {
    switch (e.genre) {
      case Genre::Charge:
        charge_valeur(e.base, e.decalage, k);
        break;
      case Genre::Constante: {
        u64c(e.valeur.Significande());
        set(m(k));
        i32c(e.valeur.SigneExposant());
        set(s(k));
        break;
      }
      case Genre::Plus:
      case Genre::Moins:
        appel_aide(e.genre == Genre::Moins ? 1 : 0, m(static_cast<std::uint32_t>(e.a)), s(static_cast<std::uint32_t>(e.a)),
                   mb(e), sb(e), k);
        break;
      case Genre::Fois: {
        // By a constant of few bits (a small integer, a power of two): a
        // shorter product.
        for (const Valeur c : {e.b, e.a}) {
          const Etape& ec = n_[static_cast<std::size_t>(c)];
          if (ec.genre != Genre::Constante) continue;
          const std::uint64_t mc = ec.valeur.Significande();
          const std::uint16_t sc = ec.valeur.SigneExposant();
          const std::uint32_t xc = sc & 0x7FFFu;
          if ((mc >> 63) == 0 || xc == 0 || xc == 0x7FFF || (mc & 0xFFFFFFFFu) != 0) continue;
          const Valeur x = c == e.b ? e.a : e.b;
          produit_court(e, m(static_cast<std::uint32_t>(x)), s(static_cast<std::uint32_t>(x)), mc, sc, k);
          return;
        }
        appel_aide(2, ma(e), sa(e), mb(e), sb(e), k);
        break;
      }
      case Genre::Carre:
        appel_aide(2, ma(e), sa(e), ma(e), sa(e), k);
        break;
      case Genre::Divise:
        operation_exacte(e, mb(e), sb(e), k, indice_table(&reel80::Division));
        break;
      case Genre::Oppose:
      case Genre::Abs:
        get(ma(e));
        set(m(k));
        get(sa(e));
        i32c(e.genre == Genre::Oppose ? 0x8000 : 0x7FFF);
        o(e.genre == Genre::Oppose ? op::I32Xor : op::I32And);
        set(s(k));
        break;
      case Genre::Racine:
        appel_fonction(indice_table(&racine), e, k);
        break;
      case Genre::Appel:
        if (e.fonction != nullptr) {
          appel_fonction(indice_table(e.fonction), e, k);
          break;
        }
        ecris_donnees(ma(e), sa(e), 0);
        if (e.b >= 0) ecris_donnees(mb(e), sb(e), place_second);
        get(donnees());
        appel(type_routine, indice_table(e.routine));
        if (e.garde) {
          o(op::I32Eqz);
          sortie_si();
        } else {
          o(op::Drop);
        }
        lis_resultat(k);
        break;
      case Genre::Borne:
      case Genre::Plancher:
        comparaison(e, e.genre == Genre::Borne);
        break;
      case Genre::NonNul: {
        // Zero, or what compares unordered (Reel80::CommeNaN).
        const std::uint32_t lm = ma(e), ls = sa(e), ex = t32(0);
        get(ls);
        i32c(0x7FFF);
        o(op::I32And);
        tee(ex);
        o(op::I32Eqz);
        get(lm);
        o(op::I64Eqz);
        o(op::I32And);
        get(ex);
        i32c(0x7FFF);
        o(op::I32Eq);
        get(lm);
        u64c(std::uint64_t{1} << 63);
        o(op::I64Ne);
        o(op::I32And);
        o(op::I32Or);
        get(ex);
        i32c(0);
        o(op::I32Ne);
        get(lm);
        i64c(0);
        o(op::I64GeS);
        o(op::I32And);
        o(op::I32Or);
        sortie_si();
        break;
      }
      case Genre::Range:
        range_valeur(static_cast<std::uint32_t>(e.a), e.base, e.decalage);
        break;
    }
  }

  // A helper on (lma, lsa) and (lmb, lsb), its two results into k.
  void appel_aide(std::uint32_t aide, std::uint32_t lma, std::uint32_t lsa, std::uint32_t lmb, std::uint32_t lsb,
                  std::uint32_t k) {
    get(local_donnees);
    get(lma);
    get(lmb);
    get(lsa);
    get(lsb);
    o(0x10);  // call
    leb(c_, aide);
    set(s(k));
    set(m(k));
  }

  // f(a) into k: the argument copied to the data block, the result through
  // the pointer given first.
  void appel_fonction(std::uint32_t indice, const Etape& e, std::uint32_t k) {
    ecris_donnees(ma(e), sa(e), place_argument);
    get(donnees());
    get(donnees());
    i32c(static_cast<std::int32_t>(place_argument));
    o(op::I32Add);
    appel(type_fonction, indice);
    lis_resultat(k);
  }


  struct Morceau {
    std::vector<std::uint8_t> code;
    std::vector<Indication> indications;
  };
  std::uint32_t place_slot(std::size_t k) const {
    return static_cast<std::uint32_t>(OctetsDonneesWasm + 16 * static_cast<std::size_t>(slot_[k]));
  }

  bool aide_ = false;  // emitting a helper
  const std::vector<Etape>& n_;
  std::vector<std::uint8_t> c_;  // the piece being made
  std::vector<Indication> indications_;
  std::vector<Morceau> morceaux_;
  std::vector<int> slot_;  // of a value used in a later piece, -1: none
  std::size_t octets_donnees_ = OctetsDonneesWasm;
  std::uint32_t premier64_ = 0;
  std::uint32_t premier32_ = 0;
  std::uint32_t nb_locaux_ = 0;
};

// What an engine takes for one function (V8's limits, with a margin).
constexpr std::size_t octets_max = 4'000'000;
constexpr std::uint32_t locaux_max = 40'000;

}  // namespace

bool GenereModuleWasm(const std::vector<Etape>& etapes, std::vector<std::uint8_t>& module, std::size_t& octets_donnees) {
  if (etapes.empty() || 2 * (etapes.size() + nb_temporaires) > locaux_max) return false;
  Emetteur e(etapes);
  if (!e.emets() || e.taille_code() > octets_max) return false;
  module = e.module();
  octets_donnees = e.octets_donnees();
  return true;
}

#else

bool GenereModuleWasm(const std::vector<Etape>&, std::vector<std::uint8_t>&, std::size_t&) { return false; }

#endif

}  // namespace vorn::natif
