// x87 code for straight-line programs: the model of the register stack and
// the spilling. The order of the nodes is planification.cpp's, the bytes of
// each instruction x87.cpp's, and the executable pages base/'s.
//
// The generator walks the live nodes in order and keeps a model of the x87
// register stack: which computed value each register holds (or a temporary
// about to be consumed). Loads and constants are never kept in a register:
// each use reads them from memory again (a constant a double holds exactly is
// an operand of the instruction itself). A computed value stays in its
// register until its last use; when a ninth value would be needed, the one
// whose next use is farthest goes to a memory slot of its own (once: a later
// eviction of the same value only drops it) and is read back from there.
//
// Registers at a run: rdi, rsi, rdx the three bases, rcx the data block
// (constants, bounds and memory slots). No other register and no stack is
// used, but in a program that calls (see bases_gardees; a function of one
// value gets its operand on the stack); the x87 stack is empty at entry, at
// every call and at every return, as the calling convention wants. A test that fails jumps to a stub that pops what is left
// and returns 0.
#include "formula/code_natif.h"

#include "base/memoire_executable.h"
#include "formula/code_wasm.h"
#include "formula/planification.h"
#include "formula/x87.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__x86_64__) && defined(__linux__) && LDBL_MANT_DIG == 64
#define VORN_CODE_NATIF 1
#else
#define VORN_CODE_NATIF 0
#endif
#if !VORN_CODE_NATIF && VORN_REELS_LOGICIELS && defined(__wasm__)
#define VORN_CODE_WASM 1
#else
#define VORN_CODE_WASM 0
#endif

namespace vorn::natif {

Valeur Programme::ajoute(const Etape& n) {
  // A constant, an operation or a call made a second time on the same
  // operands is the first one: the same value (the routines called are the
  // evaluator's, which give the same value for the same operands, and a
  // guarded one that passed passes again). Loads and effects are never shared.
  const bool partage = n.genre != Genre::Charge && n.genre != Genre::Borne && n.genre != Genre::Plancher &&
                       n.genre != Genre::NonNul && n.genre != Genre::Range;
  std::string cle;
  if (partage) {
    cle.resize(sizeof(Genre) + 2 * sizeof(Valeur) + OctetsValeurExtended + sizeof(Routine) + sizeof(FonctionValeur) + 1);
    char* o = cle.data();
    const auto ecris = [&o](const void* p, std::size_t t) {
      std::memcpy(o, p, t);
      o += t;
    };
    ecris(&n.genre, sizeof(Genre));
    ecris(&n.a, sizeof(Valeur));
    ecris(&n.b, sizeof(Valeur));
    ecris(&n.valeur, OctetsValeurExtended);
    ecris(&n.routine, sizeof(Routine));
    ecris(&n.fonction, sizeof(FonctionValeur));
    *o = n.garde ? 1 : 0;
    const auto deja = partages_.find(cle);
    if (deja != partages_.end()) return deja->second;
  }
  etapes_.push_back(n);
  const auto v = static_cast<Valeur>(etapes_.size()) - 1;
  if (partage) partages_.emplace(std::move(cle), v);
  return v;
}

Valeur Programme::charge(int base, std::int32_t decalage) { return ajoute({Genre::Charge, -1, -1, base, decalage, 0}); }

Valeur Programme::constante(Extended v) { return ajoute({Genre::Constante, -1, -1, 0, 0, v}); }

Valeur Programme::operation(char symbole, Valeur a, Valeur b) {
  const Genre g = symbole == '+' ? Genre::Plus : symbole == '-' ? Genre::Moins : symbole == '*' ? Genre::Fois : Genre::Divise;
  return ajoute({g, a, b, 0, 0, 0});
}

Valeur Programme::oppose(Valeur a) { return ajoute({Genre::Oppose, a, -1, 0, 0, 0}); }
Valeur Programme::abs(Valeur a) { return ajoute({Genre::Abs, a, -1, 0, 0, 0}); }
Valeur Programme::appel(Routine r, bool garde, Valeur a, Valeur b) {
  return ajoute({Genre::Appel, a, b, 0, 0, 0, r, garde});
}
Valeur Programme::appel(FonctionValeur f, Valeur a) {
  Etape e{Genre::Appel, a, -1, 0, 0, 0};
  e.fonction = f;
  return ajoute(e);
}
Valeur Programme::carre(Valeur a) { return ajoute({Genre::Carre, a, -1, 0, 0, 0}); }
Valeur Programme::racine(Valeur a) { return ajoute({Genre::Racine, a, -1, 0, 0, 0}); }

void Programme::borne(Valeur a, Extended borne) {
  // A constant within the bound passes at every run.
  if (a >= 0 && static_cast<std::size_t>(a) < etapes_.size() && etapes_[static_cast<std::size_t>(a)].genre == Genre::Constante &&
      reels::fabs(etapes_[static_cast<std::size_t>(a)].valeur) <= borne) {
    return;
  }
  ajoute({Genre::Borne, a, -1, 0, 0, borne});
}

void Programme::plancher(Valeur a, Extended plancher) {
  if (a >= 0 && static_cast<std::size_t>(a) < etapes_.size() && etapes_[static_cast<std::size_t>(a)].genre == Genre::Constante &&
      reels::fabs(etapes_[static_cast<std::size_t>(a)].valeur) >= plancher) {
    return;
  }
  ajoute({Genre::Plancher, a, -1, 0, 0, plancher});
}

void Programme::non_nul(Valeur a) { ajoute({Genre::NonNul, a, -1, 0, 0, 0}); }

void Programme::range(Valeur a, int base, std::int32_t decalage) { ajoute({Genre::Range, a, -1, base, decalage, 0}); }

#if VORN_CODE_NATIF

namespace {

constexpr int profondeur_x87 = 8;
constexpr int temporaire = -1;
// Where the three bases and the data block are: the registers of the call,
// or, in a program that calls routines, callee-saved ones they are copied to
// at entry (saved on the stack, which is then aligned for the calls).
constexpr std::array<int, 3> bases_entree = {reg::rdi, reg::rsi, reg::rdx};
constexpr int donnees_entree = reg::rcx;
constexpr std::array<int, 3> bases_gardees = {reg::rbx, reg::r14, reg::r15};
constexpr int donnees_gardees = reg::rbp;

bool tient_en_double(Extended v) {
  if (!std::isfinite(v)) return false;
  const auto d = static_cast<double>(v);
  return static_cast<Extended>(d) == v;
}

// v as haut + bas, two doubles whose sum (rounded to 64 bits) is v itself:
// two cheap loads instead of an 80-bit one.
bool en_deux_doubles(Extended v, double& haut, double& bas) {
  if (!std::isfinite(v) || std::fabs(v) > 0x1p1000L || std::fabs(v) < 0x1p-900L) return false;
  haut = static_cast<double>(v);
  const Extended reste = v - haut;  // exact: haut is v rounded
  bas = static_cast<double>(reste);
  return static_cast<Extended>(bas) == reste && static_cast<Extended>(haut) + static_cast<Extended>(bas) == v;
}

// The largest double at most v (v >= 0 and finite).
double double_au_plus(Extended v) {
  auto d = static_cast<double>(v);
  if (static_cast<Extended>(d) > v) d = std::nextafter(d, 0.0);
  return d;
}


class Generateur {
 public:
  explicit Generateur(const std::vector<Etape>& etapes) : n_(etapes) {}

  bool emets() {
    const std::size_t taille = n_.size();
    vivant_.assign(taille, false);
    for (std::size_t k = taille; k-- > 0;) {
      if (est_effet(n_[k])) vivant_[k] = true;
      if (!vivant_[k]) continue;
      for (const Valeur o : {n_[k].a, n_[k].b}) {
        if (o < 0) continue;
        if (static_cast<std::size_t>(o) >= k) return false;  // not in evaluation order
        vivant_[static_cast<std::size_t>(o)] = true;
      }
    }
    usages_.assign(taille, {});
    prochain_.assign(taille, 0);
    memoire_.assign(taille, -1);
    place_constante_.assign(taille, -1);
    en_deux_.assign(taille, false);
    for (std::size_t k = 0; k < taille; ++k) {
      if (!vivant_[k]) continue;
      const Etape& nd = n_[k];
      if (nd.genre == Genre::Constante) {
        double haut = 0;
        double bas = 0;
        if (tient_en_double(nd.valeur)) {
          place_constante_[k] = ajoute_double(static_cast<double>(nd.valeur));
        } else if (en_deux_doubles(nd.valeur, haut, bas)) {
          place_constante_[k] = ajoute_double(haut);
          ajoute_double(bas);
          en_deux_[k] = true;
        } else {
          place_constante_[k] = ajoute_extended(nd.valeur);
        }
      } else if (nd.genre == Genre::Borne) {
        if (!(nd.valeur >= 0) || !std::isfinite(nd.valeur)) return false;
        place_constante_[k] = ajoute_double(double_au_plus(nd.valeur));
      } else if (nd.genre == Genre::Plancher) {
        if (!(nd.valeur >= 0) || !std::isfinite(nd.valeur)) return false;
        place_constante_[k] = tient_en_double(nd.valeur) ? ajoute_double(static_cast<double>(nd.valeur))
                                                         : ajoute_extended(nd.valeur);
      } else if (nd.genre == Genre::Charge || nd.genre == Genre::Range) {
        if (nd.base < 0 || nd.base > 2) return false;
      } else if (nd.genre == Genre::Appel && (nd.routine == nullptr) == (nd.fonction == nullptr)) {
        return false;
      }
    }
    for (std::size_t k = 0; k < taille; ++k) appels_ = appels_ || (vivant_[k] && n_[k].genre == Genre::Appel);
    if (appels_) {
      registre_base = bases_gardees;
      registre_donnees = donnees_gardees;
      as_.push(reg::rbx);
      as_.push(reg::rbp);
      as_.push(reg::r14);
      as_.push(reg::r15);
      as_.sub_rsp(8);  // 8 + 4 * 8 + 8 bytes since the call: aligned on 16
      for (std::size_t b = 0; b < 3; ++b) as_.mov_r64_r64(bases_gardees[b], bases_entree[b]);
      as_.mov_r64_r64(donnees_gardees, donnees_entree);
    }
    const std::vector<int> ordre = Planifie(n_, vivant_);
    for (std::size_t r = 0; r < ordre.size(); ++r) {
      const Etape& nd = n_[static_cast<std::size_t>(ordre[r])];
      for (const Valeur o : {nd.a, nd.b}) {
        if (o >= 0) usages_[static_cast<std::size_t>(o)].push_back(static_cast<int>(r));
      }
    }
    for (std::size_t r = 0; r < ordre.size(); ++r) {
      courant_ = static_cast<long>(r);
      if (!noeud(ordre[r])) return false;
    }
    while (!pile_.empty()) {  // nothing should be left; drop it anyway
      as_.fstp_st(0);
      pile_.pop_back();
    }
    as_.mov_eax_imm32(1);
    sortie();
    for (int profondeur = 0; profondeur <= profondeur_x87; ++profondeur) {
      const auto& sauts = sorties_[static_cast<std::size_t>(profondeur)];
      if (sauts.empty()) continue;
      for (const std::size_t s : sauts) as_.cible_ici(s);
      for (int p = 0; p < profondeur; ++p) as_.fstp_st(0);
      as_.xor_eax_eax();
      sortie();
    }
    return true;
  }

  const std::vector<std::uint8_t>& code() const { return as_.code; }
  std::vector<unsigned char> donnees;  // constants; memory slots follow
  int slots = 0;                       // memory slots of 16 bytes after the constants

 private:
  // The return, with the registers saved at entry put back.
  void sortie() {
    if (appels_) {
      as_.add_rsp(8);
      as_.pop(reg::r15);
      as_.pop(reg::r14);
      as_.pop(reg::rbp);
      as_.pop(reg::rbx);
    }
    as_.ret();
  }

  // ---- constants ----
  int ajoute_double(double d) {
    const auto place = static_cast<int>(donnees.size());
    donnees.resize(donnees.size() + 8);
    std::memcpy(&donnees[static_cast<std::size_t>(place)], &d, 8);
    return place;
  }
  int ajoute_extended(Extended v) {
    while (donnees.size() % 16 != 0) donnees.push_back(0);
    const auto place = static_cast<int>(donnees.size());
    donnees.resize(donnees.size() + 16);
    std::memcpy(&donnees[static_cast<std::size_t>(place)], &v, OctetsValeurExtended);
    return place;
  }

  // ---- model of the register stack ----
  int profondeur() const { return static_cast<int>(pile_.size()); }
  // st(i) of v, -1 when v is in no register.
  int position(Valeur v) const {
    for (int i = 0; i < profondeur(); ++i) {
      if (pile_[static_cast<std::size_t>(profondeur() - 1 - i)] == v) return i;
    }
    return -1;
  }
  int& en(int i) { return pile_[static_cast<std::size_t>(profondeur() - 1 - i)]; }
  void echange(int i) {  // fxch st(i)
    if (i == 0) return;
    as_.fxch(i);
    std::swap(en(0), en(i));
  }
  int prochain_usage(Valeur v) const {
    const auto& u = usages_[static_cast<std::size_t>(v)];
    const std::size_t p = prochain_[static_cast<std::size_t>(v)];
    return p < u.size() ? u[p] : std::numeric_limits<int>::max();
  }
  // Uses one occurrence of v as an operand; true when that was its last.
  bool consomme(Valeur v) {
    std::size_t& p = prochain_[static_cast<std::size_t>(v)];
    ++p;
    return p >= usages_[static_cast<std::size_t>(v)].size();
  }

  // Frees registers until `libres` are free, keeping the values of garde.
  void fais_place(int libres, Valeur g1 = -1, Valeur g2 = -1) {
    while (profondeur() + libres > profondeur_x87) {
      // The value used last; between one read again from memory for free
      // (a load, a constant, a value already stored) and one that must be
      // stored, the first unless the second is used much later.
      int victime = -1;
      long plus_loin = -1;
      for (int i = 0; i < profondeur(); ++i) {
        const int v = en(i);
        if (v == temporaire || v == g1 || v == g2) continue;
        const long u = static_cast<long>(prochain_usage(v)) - courant_;
        const bool libre = feuille(v) || memoire_[static_cast<std::size_t>(v)] >= 0;
        const long score = libre ? u * 2 : u;
        if (score > plus_loin) {
          plus_loin = score;
          victime = i;
        }
      }
      if (victime < 0) {
        ok_ = false;
        return;
      }
      const int v = en(victime);
      // The operand already at st(0), if any, must stay there.
      const bool temporaire_en_haut = en(0) == temporaire;
      if (feuille(v) || memoire_[static_cast<std::size_t>(v)] >= 0) {
        // Already in memory: drop it (st(0) takes its register).
        as_.fstp_st(victime);
        if (victime > 0) en(victime) = en(0);
        pile_.pop_back();
      } else {
        echange(victime);
        const int place = slots++;
        memoire_[static_cast<std::size_t>(v)] = place;
        as_.fstp_m80(registre_donnees, decalage_slot(place));
        pile_.pop_back();
      }
      if (temporaire_en_haut && en(0) != temporaire) echange(position(temporaire));
    }
  }
  // Memory slots follow the constants; their offsets are final once every
  // constant is known (all constants are placed before any code is made).
  std::int32_t decalage_slot(int place) const {
    const std::size_t debut = (donnees.size() + 15) / 16 * 16;
    return static_cast<std::int32_t>(debut + static_cast<std::size_t>(place) * 16);
  }

  bool feuille(Valeur v) const { return est_feuille(n_[static_cast<std::size_t>(v)].genre); }
  // Pushes v read from memory: its load, constant or slot.
  void charge_memoire(Valeur v) {
    const Etape& nd = n_[static_cast<std::size_t>(v)];
    if (nd.genre == Genre::Charge) {
      as_.fld_m80(registre_base[static_cast<std::size_t>(nd.base)], nd.decalage);
    } else if (nd.genre == Genre::Constante) {
      const int place = place_constante_[static_cast<std::size_t>(v)];
      if (tient_en_double(nd.valeur)) {
        as_.fld_m64(registre_donnees, place);
      } else if (en_deux_[static_cast<std::size_t>(v)]) {
        as_.fld_m64(registre_donnees, place);                 // the high part
        as_.op_m64(OpX87::Add, registre_donnees, place + 8);  // the low part, exactly
      } else {
        as_.fld_m80(registre_donnees, place);
      }
    } else {
      const int place = memoire_[static_cast<std::size_t>(v)];
      if (place < 0) {
        ok_ = false;
        return;
      }
      as_.fld_m80(registre_donnees, decalage_slot(place));
    }
  }
  // Makes v live in a register (read from memory if it is in none).
  void en_registre(Valeur v, Valeur garde = -1) {
    if (position(v) >= 0) return;
    fais_place(1, garde);
    charge_memoire(v);
    pile_.push_back(v);
  }

  // Brings v to st(0) as a temporary for one operation: v itself when this is
  // its last use, a copy otherwise (a value read from memory that is used
  // again stays in a register). garde: another operand to keep.
  void au_sommet(Valeur v, bool dernier, Valeur garde = -1) {
    int i = position(v);
    if (i < 0 && dernier) {
      fais_place(1, garde);
      charge_memoire(v);
      pile_.push_back(temporaire);
      return;
    }
    if (i < 0) {
      en_registre(v, garde);
      i = position(v);
    }
    if (dernier) {
      echange(i);
      en(0) = temporaire;
      return;
    }
    fais_place(1, v, garde);
    i = position(v);
    as_.fld_st(i);
    pile_.push_back(temporaire);
  }

  // A jump (its place to patch) to the exit stub of this depth.
  void saute_sortie(std::size_t place) { sorties_[static_cast<std::size_t>(profondeur())].push_back(place); }

  bool noeud(Valeur k) {
    const Etape& nd = n_[static_cast<std::size_t>(k)];
    switch (nd.genre) {
      case Genre::Charge:
      case Genre::Constante:
        return true;  // read where it is used
      case Genre::Plus:
      case Genre::Moins:
      case Genre::Fois:
      case Genre::Divise:
        binaire(k, nd);
        break;
      case Genre::Oppose:
      case Genre::Abs:
      case Genre::Carre:
      case Genre::Racine: {
        au_sommet(nd.a, consomme(nd.a));
        if (nd.genre == Genre::Oppose) as_.fchs();
        if (nd.genre == Genre::Abs) as_.fabs();
        if (nd.genre == Genre::Carre) as_.op_st0_sti(OpX87::Mul, 0);
        if (nd.genre == Genre::Racine) as_.fsqrt();
        en(0) = k;
        break;
      }
      case Genre::Appel:
        appel(k, nd);
        break;
      case Genre::Borne:
        au_sommet(nd.a, consomme(nd.a));
        as_.fabs();
        fais_place(1);
        as_.fld_m64(registre_donnees, place_constante_[static_cast<std::size_t>(k)]);
        pile_.push_back(temporaire);
        as_.fucomip(1);  // CF when bound < |a| or unordered
        pile_.pop_back();
        as_.fstp_st(0);
        pile_.pop_back();
        saute_sortie(as_.jb_rel32());
        break;
      case Genre::Plancher:
        au_sommet(nd.a, consomme(nd.a));
        as_.fabs();
        fais_place(1);
        if (tient_en_double(nd.valeur)) {
          as_.fld_m64(registre_donnees, place_constante_[static_cast<std::size_t>(k)]);
        } else {
          as_.fld_m80(registre_donnees, place_constante_[static_cast<std::size_t>(k)]);
        }
        pile_.push_back(temporaire);
        as_.fxch(1);
        as_.fucomip(1);  // CF when |a| < floor or unordered
        pile_.pop_back();
        as_.fstp_st(0);
        pile_.pop_back();
        saute_sortie(as_.jb_rel32());
        break;
      case Genre::NonNul:
        au_sommet(nd.a, consomme(nd.a));
        fais_place(1);
        as_.fldz();
        pile_.push_back(temporaire);
        as_.fucomip(1);  // ZF when equal or unordered
        pile_.pop_back();
        as_.fstp_st(0);
        pile_.pop_back();
        saute_sortie(as_.je_rel32());
        break;
      case Genre::Range:
        au_sommet(nd.a, consomme(nd.a));
        as_.fstp_m80(registre_base[static_cast<std::size_t>(nd.base)], nd.decalage);
        pile_.pop_back();
        break;
    }
    return ok_;
  }

  // Every value in a register goes to memory (the routine may use the whole
  // x87 stack): stored once if it is used again, dropped otherwise.
  void vide_pile() {
    while (!pile_.empty()) {
      const int v = en(0);
      const bool inutile = v == temporaire || prochain_usage(v) == std::numeric_limits<int>::max();
      if (inutile || feuille(v) || memoire_[static_cast<std::size_t>(v)] >= 0) {
        as_.fstp_st(0);
      } else {
        const int place = slots++;
        memoire_[static_cast<std::size_t>(v)] = place;
        as_.fstp_m80(registre_donnees, decalage_slot(place));
      }
      pile_.pop_back();
    }
  }

  // The operands to memory slots of the call's own, the stack emptied, the
  // call (rdi: the slots); its value stays in its slot and is read from there.
  void appel(Valeur k, const Etape& nd) {
    if (nd.fonction != nullptr) {
      // The operand on the stack of the call, its 16 bytes keeping rsp
      // aligned; the value comes back in st(0) and stays there.
      au_sommet(nd.a, consomme(nd.a));
      as_.sub_rsp(16);
      as_.fstp_m80(reg::rsp, 0);
      pile_.pop_back();
      vide_pile();
      as_.mov_r64_imm64(reg::rax, reinterpret_cast<std::uint64_t>(nd.fonction));
      as_.call(reg::rax);
      as_.add_rsp(16);
      pile_.push_back(k);
      return;
    }
    const int place = slots;
    slots += nd.b >= 0 ? 2 : 1;
    au_sommet(nd.a, consomme(nd.a));
    as_.fstp_m80(registre_donnees, decalage_slot(place));
    pile_.pop_back();
    if (nd.b >= 0) {
      au_sommet(nd.b, consomme(nd.b));
      as_.fstp_m80(registre_donnees, decalage_slot(place + 1));
      pile_.pop_back();
    }
    vide_pile();
    as_.lea(reg::rdi, registre_donnees, decalage_slot(place));
    as_.mov_r64_imm64(reg::rax, reinterpret_cast<std::uint64_t>(nd.routine));
    as_.call(reg::rax);
    if (nd.garde) {
      as_.test_eax_eax();
      saute_sortie(as_.je_rel32());
    }
    memoire_[static_cast<std::size_t>(k)] = place;
  }

  static OpX87 operation_x87(Genre g) {
    switch (g) {
      case Genre::Plus: return OpX87::Add;
      case Genre::Fois: return OpX87::Mul;
      case Genre::Moins: return OpX87::Sub;
      default: return OpX87::Div;
    }
  }

  void binaire(Valeur k, const Etape& nd) {
    const OpX87 op = operation_x87(nd.genre);
    const Valeur a = nd.a;
    const Valeur b = nd.b;
    if (a == b) {
      consomme(a);
      au_sommet(a, consomme(a));
      as_.op_st0_sti(op, 0);
      en(0) = k;
      return;
    }
    const Etape& na = n_[static_cast<std::size_t>(a)];
    const Etape& nb = n_[static_cast<std::size_t>(b)];
    const bool double_a = na.genre == Genre::Constante && tient_en_double(na.valeur);
    const bool double_b = nb.genre == Genre::Constante && tient_en_double(nb.valeur);
    if (double_b) {
      consomme(b);
      au_sommet(a, consomme(a));
      as_.op_m64(op, registre_donnees, place_constante_[static_cast<std::size_t>(b)]);
      en(0) = k;
      return;
    }
    if (double_a) {
      consomme(a);
      au_sommet(b, consomme(b));
      as_.op_m64(inverse(op), registre_donnees, place_constante_[static_cast<std::size_t>(a)]);
      en(0) = k;
      return;
    }
    const bool dernier_b = consomme(b);
    const bool dernier_a = consomme(a);
    au_sommet(b, dernier_b, a);
    if (!dernier_a && position(a) < 0) {
      // a is used again: read it into a register above b and keep it there;
      // st(1) := st(0) op st(1).
      en_registre(a);
      as_.op_sti_st0(inverse(op), 1);
      en(1) = k;
      return;
    }
    const int ia = position(a);
    if (ia > 0 && dernier_a) {
      as_.op_sti_st0_p(op, ia);  // st(i) := st(i) op st(0), pop
      pile_.pop_back();
      en(ia - 1) = k;
      return;
    }
    if (ia > 0) {
      as_.op_st0_sti(inverse(op), ia);  // st(0) := st(i) op st(0)
      en(0) = k;
      return;
    }
    au_sommet(a, dernier_a);
    as_.op_sti_st0_p(inverse(op), 1);  // st(1) := st(0) op st(1), pop
    pile_.pop_back();
    en(0) = k;
  }

  const std::vector<Etape>& n_;
  std::vector<bool> vivant_;
  std::vector<std::vector<int>> usages_;
  std::vector<std::size_t> prochain_;
  std::vector<int> memoire_;          // memory slot of a computed value, -1: none
  std::vector<int> place_constante_;  // offset in donnees (constants, bounds)
  std::vector<bool> en_deux_;         // a constant read as the sum of two doubles
  std::vector<int> pile_;             // bottom first; the back is st(0)
  // Jumps to patch, by the depth of the stack they leave (index).
  std::array<std::vector<std::size_t>, profondeur_x87 + 1> sorties_;
  Assembleur as_;
  bool appels_ = false;  // the program calls routines
  std::array<int, 3> registre_base = bases_entree;
  int registre_donnees = donnees_entree;
  bool ok_ = true;
  long courant_ = 0;  // the rank of the node being emitted
};

}  // namespace

bool CodeNatifDisponible() { return true; }

std::unique_ptr<CodeNatif> CodeNatif::Compile(const Programme& p) {
  Generateur e(p.etapes());
  if (!e.emets()) return nullptr;
  auto memoire = MemoireExecutable::Cree(e.code());
  if (!memoire) return nullptr;
  auto c = std::make_unique<CodeNatif>(Cle{});
  c->entree_ = reinterpret_cast<Entree>(const_cast<void*>(memoire->debut()));
  c->memoire_ = std::move(memoire);
  const std::size_t debut_slots = (e.donnees.size() + 15) / 16 * 16;
  const std::size_t octets = debut_slots + static_cast<std::size_t>(e.slots) * 16 + 16;
  c->donnees_ = std::make_unique<unsigned char[]>(octets);
  if (!e.donnees.empty()) std::memcpy(c->donnees_.get(), e.donnees.data(), e.donnees.size());
  return c;
}

bool CodeNatifRefuse() { return !MemoireExecutableDisponible(); }

#elif VORN_CODE_WASM

bool CodeNatifDisponible() { return FabriqueCodeHotePosee() != nullptr; }

std::unique_ptr<CodeNatif> CodeNatif::Compile(const Programme& p) {
  std::vector<std::uint8_t> module;
  std::size_t octets = 0;
  if (FabriqueCodeHotePosee() == nullptr || !GenereModuleWasm(p.etapes(), module, octets)) return nullptr;
  auto code = CodeHote::Cree(module);
  if (!code) return nullptr;
  auto c = std::make_unique<CodeNatif>(Cle{});
  c->entree_ = code->fonction();
  c->module_ = std::move(code);
  c->donnees_ = std::make_unique<unsigned char[]>(octets);
  return c;
}

// Tried once with a program of one store.
bool CodeNatifRefuse() {
  static const bool refuse = [] {
    Programme p;
    p.range(p.constante(0), 0, 0);
    return CodeNatif::Compile(p) == nullptr;
  }();
  return refuse;
}

#else

bool CodeNatifDisponible() { return false; }

std::unique_ptr<CodeNatif> CodeNatif::Compile(const Programme&) { return nullptr; }

bool CodeNatifRefuse() { return false; }

#endif

CodeNatif::~CodeNatif() = default;

}  // namespace vorn::natif
