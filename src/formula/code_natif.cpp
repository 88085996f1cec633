// x87 code for straight-line programs.
//
// The emitter walks the live nodes in order and keeps a model of the x87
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
// used; the x87 stack is empty at entry and at every return, as the calling
// convention wants. A test that fails jumps to a stub that pops what is left
// and returns 0.
#include "formula/code_natif.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__x86_64__) && defined(__linux__) && LDBL_MANT_DIG == 64
#define VORN_CODE_NATIF 1
#include <sys/mman.h>
#include <unistd.h>
#else
#define VORN_CODE_NATIF 0
#endif

namespace vorn::natif {

Valeur Programme::ajoute(const Noeud& n) {
  noeuds_.push_back(n);
  return static_cast<Valeur>(noeuds_.size()) - 1;
}

Valeur Programme::charge(int base, std::int32_t decalage) { return ajoute({Genre::Charge, -1, -1, base, decalage, 0}); }

Valeur Programme::constante(Extended v) { return ajoute({Genre::Constante, -1, -1, 0, 0, v}); }

Valeur Programme::operation(char symbole, Valeur a, Valeur b) {
  const Genre g = symbole == '+' ? Genre::Plus : symbole == '-' ? Genre::Moins : symbole == '*' ? Genre::Fois : Genre::Divise;
  return ajoute({g, a, b, 0, 0, 0});
}

Valeur Programme::oppose(Valeur a) { return ajoute({Genre::Oppose, a, -1, 0, 0, 0}); }
Valeur Programme::carre(Valeur a) { return ajoute({Genre::Carre, a, -1, 0, 0, 0}); }
Valeur Programme::racine(Valeur a) { return ajoute({Genre::Racine, a, -1, 0, 0, 0}); }

void Programme::borne(Valeur a, Extended borne) {
  // A constant within the bound passes at every run.
  if (a >= 0 && static_cast<std::size_t>(a) < noeuds_.size() && noeuds_[static_cast<std::size_t>(a)].genre == Genre::Constante &&
      std::fabs(noeuds_[static_cast<std::size_t>(a)].valeur) <= borne) {
    return;
  }
  ajoute({Genre::Borne, a, -1, 0, 0, borne});
}

void Programme::non_nul(Valeur a) { ajoute({Genre::NonNul, a, -1, 0, 0, 0}); }

void Programme::range(Valeur a, int base, std::int32_t decalage) { ajoute({Genre::Range, a, -1, base, decalage, 0}); }

#if VORN_CODE_NATIF

namespace {

constexpr int profondeur_x87 = 8;
constexpr int temporaire = -1;
constexpr std::uint8_t registre_base[3] = {7, 6, 2};  // rdi, rsi, rdx
constexpr std::uint8_t registre_donnees = 1;          // rcx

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

bool est_feuille(Genre g) { return g == Genre::Charge || g == Genre::Constante; }
bool est_effet(Genre g) { return g == Genre::Borne || g == Genre::NonNul || g == Genre::Range; }

class Emetteur {
 public:
  explicit Emetteur(const std::vector<Noeud>& noeuds) : n_(noeuds) {}

  bool emets() {
    const std::size_t taille = n_.size();
    vivant_.assign(taille, false);
    for (std::size_t k = taille; k-- > 0;) {
      if (est_effet(n_[k].genre)) vivant_[k] = true;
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
      const Noeud& nd = n_[k];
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
      } else if (nd.genre == Genre::Charge || nd.genre == Genre::Range) {
        if (nd.base < 0 || nd.base > 2) return false;
      }
    }
    const std::vector<int> ordre = planifie();
    for (std::size_t r = 0; r < ordre.size(); ++r) {
      const Noeud& nd = n_[static_cast<std::size_t>(ordre[r])];
      for (const Valeur o : {nd.a, nd.b}) {
        if (o >= 0) usages_[static_cast<std::size_t>(o)].push_back(static_cast<int>(r));
      }
    }
    for (std::size_t r = 0; r < ordre.size(); ++r) {
      courant_ = static_cast<long>(r);
      if (!noeud(ordre[r])) return false;
    }
    while (!pile_.empty()) {  // nothing should be left; drop it anyway
      octets({0xDD, 0xD8});
      pile_.pop_back();
    }
    octets({0xB8, 0x01, 0x00, 0x00, 0x00, 0xC3});  // mov eax, 1; ret
    for (int profondeur = 0; profondeur <= profondeur_x87; ++profondeur) {
      const auto& sauts = sorties_[static_cast<std::size_t>(profondeur)];
      if (sauts.empty()) continue;
      const std::size_t ici = code.size();
      for (const std::size_t s : sauts) {
        const auto rel = static_cast<std::int32_t>(ici - (s + 4));
        std::memcpy(&code[s], &rel, 4);
      }
      for (int p = 0; p < profondeur; ++p) octets({0xDD, 0xD8});  // fstp st(0)
      octets({0x31, 0xC0, 0xC3});                                  // xor eax, eax; ret
    }
    return true;
  }

  std::vector<std::uint8_t> code;
  std::vector<unsigned char> donnees;  // constants; memory slots follow
  int slots = 0;                       // memory slots of 16 bytes after the constants

 private:
  // ---- bytes ----
  void octets(std::initializer_list<std::uint8_t> o) { code.insert(code.end(), o); }
  void modrm_memoire(std::uint8_t op, int chiffre, std::uint8_t registre, std::int32_t decalage) {
    code.push_back(op);
    code.push_back(static_cast<std::uint8_t>(0x80 | (chiffre << 3) | registre));
    const auto* d = reinterpret_cast<const std::uint8_t*>(&decalage);
    code.insert(code.end(), d, d + 4);
  }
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

  // ---- order of evaluation ----

  // The live operations and effects in an order that keeps few values alive:
  // at each point, of the nodes whose operands are computed, the one that
  // ends the most values (a value it makes counts against it), the earliest
  // on a tie. Effects keep their order among themselves. Loads and constants
  // are read where they are used and take no place here.
  std::vector<int> planifie() const {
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
      if (est_effet(n_[k].genre)) effets.push_back(static_cast<int>(k));
      const Noeud& nd = n_[k];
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
      const Noeud& nd = n_[static_cast<std::size_t>(k)];
      int s = est_effet(nd.genre) ? 0 : -1;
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
        if (est_effet(n_[static_cast<std::size_t>(k)].genre) && effets[effet_suivant] != k) continue;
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
      const Noeud& nd = n_[static_cast<std::size_t>(k)];
      for (const Valeur o : {nd.a, nd.b}) {
        if (o >= 0) --restants[static_cast<std::size_t>(o)];
      }
      if (est_effet(nd.genre)) ++effet_suivant;
      for (const int c : consommateurs[static_cast<std::size_t>(k)]) {
        if (--attendus[static_cast<std::size_t>(c)] == 0) prets.push_back(c);
      }
      ordre.push_back(k);
    }
    return ordre;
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
    octets({0xD9, static_cast<std::uint8_t>(0xC8 + i)});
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
        octets({0xDD, static_cast<std::uint8_t>(0xD8 + victime)});  // fstp st(i)
        if (victime > 0) en(victime) = en(0);
        pile_.pop_back();
      } else {
        echange(victime);
        const int place = slots++;
        memoire_[static_cast<std::size_t>(v)] = place;
        modrm_memoire(0xDB, 7, registre_donnees, decalage_slot(place));  // fstp tword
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
    const Noeud& nd = n_[static_cast<std::size_t>(v)];
    if (nd.genre == Genre::Charge) {
      modrm_memoire(0xDB, 5, registre_base[nd.base], nd.decalage);  // fld tword
    } else if (nd.genre == Genre::Constante) {
      const int place = place_constante_[static_cast<std::size_t>(v)];
      if (tient_en_double(nd.valeur)) {
        modrm_memoire(0xDD, 0, registre_donnees, place);  // fld qword
      } else if (en_deux_[static_cast<std::size_t>(v)]) {
        modrm_memoire(0xDD, 0, registre_donnees, place);      // fld qword: the high part
        modrm_memoire(0xDC, 0, registre_donnees, place + 8);  // fadd qword: the low part, exactly
      } else {
        modrm_memoire(0xDB, 5, registre_donnees, place);
      }
    } else {
      const int place = memoire_[static_cast<std::size_t>(v)];
      if (place < 0) {
        ok_ = false;
        return;
      }
      modrm_memoire(0xDB, 5, registre_donnees, decalage_slot(place));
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
    octets({0xD9, static_cast<std::uint8_t>(0xC0 + i)});  // fld st(i)
    pile_.push_back(temporaire);
  }

  void saute_sortie(std::uint8_t condition) {  // jcc rel32 to the stub of this depth
    octets({0x0F, condition});
    sorties_[static_cast<std::size_t>(profondeur())].push_back(code.size());
    octets({0, 0, 0, 0});
  }

  bool noeud(Valeur k) {
    const Noeud& nd = n_[static_cast<std::size_t>(k)];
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
      case Genre::Carre:
      case Genre::Racine: {
        au_sommet(nd.a, consomme(nd.a));
        if (nd.genre == Genre::Oppose) octets({0xD9, 0xE0});       // fchs
        if (nd.genre == Genre::Carre) octets({0xD8, 0xC8});        // fmul st(0), st(0)
        if (nd.genre == Genre::Racine) octets({0xD9, 0xFA});       // fsqrt
        en(0) = k;
        break;
      }
      case Genre::Borne:
        au_sommet(nd.a, consomme(nd.a));
        octets({0xD9, 0xE1});  // fabs
        fais_place(1);
        modrm_memoire(0xDD, 0, registre_donnees, place_constante_[static_cast<std::size_t>(k)]);
        pile_.push_back(temporaire);
        octets({0xDF, 0xE9});  // fucomip st(0), st(1): CF when bound < |a| or unordered
        pile_.pop_back();
        octets({0xDD, 0xD8});  // fstp st(0)
        pile_.pop_back();
        saute_sortie(0x82);  // jb
        break;
      case Genre::NonNul:
        au_sommet(nd.a, consomme(nd.a));
        fais_place(1);
        octets({0xD9, 0xEE});  // fldz
        pile_.push_back(temporaire);
        octets({0xDF, 0xE9});  // fucomip: ZF when equal or unordered
        pile_.pop_back();
        octets({0xDD, 0xD8});
        pile_.pop_back();
        saute_sortie(0x84);  // je
        break;
      case Genre::Range:
        au_sommet(nd.a, consomme(nd.a));
        modrm_memoire(0xDB, 7, registre_base[nd.base], nd.decalage);  // fstp tword
        pile_.pop_back();
        break;
    }
    return ok_;
  }

  // Opcode extensions by operation: + * - / in the memory forms (DC /r:
  // st(0) op m64, the reversed forms for - and /) and the register forms.
  static int rang(Genre g) {
    switch (g) {
      case Genre::Plus: return 0;
      case Genre::Fois: return 1;
      case Genre::Moins: return 2;
      default: return 3;
    }
  }

  void binaire(Valeur k, const Noeud& nd) {
    const int r = rang(nd.genre);
    const Valeur a = nd.a;
    const Valeur b = nd.b;
    if (a == b) {
      consomme(a);
      au_sommet(a, consomme(a));
      // st(0) op st(0): D8 C0 / C8 / E0 / F0
      static constexpr std::uint8_t meme[4] = {0xC0, 0xC8, 0xE0, 0xF0};
      octets({0xD8, meme[r]});
      en(0) = k;
      return;
    }
    const Noeud& na = n_[static_cast<std::size_t>(a)];
    const Noeud& nb = n_[static_cast<std::size_t>(b)];
    const bool double_a = na.genre == Genre::Constante && tient_en_double(na.valeur);
    const bool double_b = nb.genre == Genre::Constante && tient_en_double(nb.valeur);
    // DC /r with m64: fadd 0, fmul 1, fsub 4, fsubr 5, fdiv 6, fdivr 7.
    static constexpr int direct[4] = {0, 1, 4, 6};
    static constexpr int inverse[4] = {0, 1, 5, 7};
    if (double_b) {
      consomme(b);
      au_sommet(a, consomme(a));
      modrm_memoire(0xDC, direct[r], registre_donnees, place_constante_[static_cast<std::size_t>(b)]);
      en(0) = k;
      return;
    }
    if (double_a) {
      consomme(a);
      au_sommet(b, consomme(b));
      modrm_memoire(0xDC, inverse[r], registre_donnees, place_constante_[static_cast<std::size_t>(a)]);
      en(0) = k;
      return;
    }
    const bool dernier_b = consomme(b);
    const bool dernier_a = consomme(a);
    au_sommet(b, dernier_b, a);
    if (!dernier_a && position(a) < 0) {
      // a is used again: read it into a register above b and keep it there.
      en_registre(a);
      // st(1) := st(0) op st(1): fadd, fmul, fsubr, fdivr (DC C1/C9/E1/F1)
      static constexpr std::uint8_t sur_b[4] = {0xC1, 0xC9, 0xE1, 0xF1};
      octets({0xDC, sur_b[r]});
      en(1) = k;
      return;
    }
    const int ia = position(a);
    if (ia > 0 && dernier_a) {
      // st(i) := st(i) op st(0), pop: faddp, fmulp, fsubp, fdivp (DE C0/C8/E8/F8 + i)
      static constexpr std::uint8_t dans_a[4] = {0xC0, 0xC8, 0xE8, 0xF8};
      octets({0xDE, static_cast<std::uint8_t>(dans_a[r] + ia)});
      pile_.pop_back();
      en(ia - 1) = k;
      return;
    }
    if (ia > 0) {
      // st(0) := st(i) op st(0): fadd, fmul, fsubr, fdivr (D8 C0/C8/E8/F8 + i)
      static constexpr std::uint8_t depuis_a[4] = {0xC0, 0xC8, 0xE8, 0xF8};
      octets({0xD8, static_cast<std::uint8_t>(depuis_a[r] + ia)});
      en(0) = k;
      return;
    }
    au_sommet(a, dernier_a);
    // st(1) := st(0) op st(1), pop: faddp, fmulp, fsubrp, fdivrp (DE C1/C9/E1/F1)
    static constexpr std::uint8_t sous_a[4] = {0xC1, 0xC9, 0xE1, 0xF1};
    octets({0xDE, sous_a[r]});
    pile_.pop_back();
    en(0) = k;
  }

  const std::vector<Noeud>& n_;
  std::vector<bool> vivant_;
  std::vector<std::vector<int>> usages_;
  std::vector<std::size_t> prochain_;
  std::vector<int> memoire_;          // memory slot of a computed value, -1: none
  std::vector<int> place_constante_;  // offset in donnees (constants, bounds)
  std::vector<bool> en_deux_;         // a constant read as the sum of two doubles
  std::vector<int> pile_;             // bottom first; the back is st(0)
  // Jumps to patch, by the depth of the stack they leave (index).
  std::array<std::vector<std::size_t>, profondeur_x87 + 1> sorties_;
  bool ok_ = true;
  long courant_ = 0;  // the rank of the node being emitted
};

}  // namespace

bool CodeNatifDisponible() { return true; }

std::unique_ptr<CodeNatif> CodeNatif::Compile(const Programme& p) {
  Emetteur e(p.noeuds());
  if (!e.emets()) return nullptr;
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0) return nullptr;
  const std::size_t taille = (e.code.size() + static_cast<std::size_t>(page) - 1) /
                             static_cast<std::size_t>(page) * static_cast<std::size_t>(page);
  void* m = mmap(nullptr, taille, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) return nullptr;
  std::memcpy(m, e.code.data(), e.code.size());
  if (mprotect(m, taille, PROT_READ | PROT_EXEC) != 0) {
    munmap(m, taille);
    return nullptr;
  }
  auto c = std::make_unique<CodeNatif>(Cle{});
  c->memoire_ = m;
  c->taille_projection_ = taille;
  const std::size_t debut_slots = (e.donnees.size() + 15) / 16 * 16;
  const std::size_t octets = debut_slots + static_cast<std::size_t>(e.slots) * 16 + 16;
  c->donnees_ = std::make_unique<unsigned char[]>(octets);
  if (!e.donnees.empty()) std::memcpy(c->donnees_.get(), e.donnees.data(), e.donnees.size());
  c->entree_ = reinterpret_cast<Entree>(m);
  return c;
}

CodeNatif::~CodeNatif() {
  if (memoire_ != nullptr) munmap(memoire_, taille_projection_);
}

#else

bool CodeNatifDisponible() { return false; }

std::unique_ptr<CodeNatif> CodeNatif::Compile(const Programme&) { return nullptr; }

CodeNatif::~CodeNatif() = default;

#endif

}  // namespace vorn::natif
