// Straight-line programs over Extended values compiled to machine code.
//
// A program is a list of nodes in evaluation order: loads of 80-bit values
// from memory (at a fixed offset from one of three base addresses given at
// each run), constants, the plain operations + - * / on two values, the
// negation, the absolute value, the square (a * a) and the square root, calls
// of C++ routines on one or two values and of functions of one value, and, as effects, stores of values and
// tests that end the run early: a value outside +-a bound or inside +-a
// floor, a value that is zero or not a number, or a call that says its value cannot be given (a
// guarded call). A run returns true when it went
// through every test, having made every store; a run that ends early has made
// only the stores that come before the test that ended it.
//
// Each operation is the x87 instruction on 80-bit values, rounded as the
// compiler's own long double arithmetic rounds it, and intermediate values
// live in the x87 registers, going to memory only when more than eight are
// alive at once. So a program gives, bit for bit, what the same operations
// written in C++ over long double give.
//
// Machine code is made on x86-64 with the 64-bit extended format, and, where
// Extended is the software real (the browser), as a WebAssembly module the
// host instantiates (code_wasm.h): the same values, bit for bit, those of
// Reel80's operations. Elsewhere (and when the host refuses executable
// memory or the module) Compile returns null and callers keep their
// portable path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/code_hote.h"
#include "base/memoire_executable.h"
#include "base/types.h"

namespace vorn::natif {

using Valeur = int;  // a node of the program

enum class Genre : std::uint8_t { Charge, Constante, Plus, Moins, Fois, Divise, Oppose, Abs, Carre, Racine,
                                  Appel, Borne, Plancher, NonNul, Range };

// A routine called by the machine code: its operands in io[0] (and io[1]),
// its value written to io[0]; it returns 0 when it gives none.
using Routine = int (*)(Extended* io);
// A function of one value called as C++ calls it (the value on the stack,
// the result in st(0)): no copy through memory on the way back.
using FonctionValeur = Extended (*)(Extended);

struct Etape {
  Genre genre = Genre::Constante;
  Valeur a = -1;
  Valeur b = -1;
  int base = 0;               // Charge, Range: 0..2
  std::int32_t decalage = 0;  // Charge, Range: bytes from the base
  Extended valeur = 0;        // Constante; Borne, Plancher: the bound
  Routine routine = nullptr;  // Appel
  bool garde = false;         // Appel: the run ends early when the routine returns 0
  FonctionValeur fonction = nullptr;  // Appel of a function of one value instead of a routine
};

class CodeNatif;

class Programme {
 public:
  Valeur charge(int base, std::int32_t decalage);
  Valeur constante(Extended v);
  Valeur operation(char symbole, Valeur a, Valeur b);  // '+' '-' '*' '/'
  Valeur oppose(Valeur a);
  Valeur abs(Valeur a);
  // r(a) or r(a, b) (b >= 0); garde: the run ends early when r returns 0.
  Valeur appel(Routine r, bool garde, Valeur a, Valeur b = -1);
  // f(a), which cannot fail.
  Valeur appel(FonctionValeur f, Valeur a);
  Valeur carre(Valeur a);
  Valeur racine(Valeur a);
  // The run ends early unless |a| <= borne (a NaN ends it).
  void borne(Valeur a, Extended borne);
  // The run ends early unless |a| >= plancher (a NaN ends it).
  void plancher(Valeur a, Extended plancher);
  // The run ends early when a is zero or not a number.
  void non_nul(Valeur a);
  void range(Valeur a, int base, std::int32_t decalage);

  const std::vector<Etape>& etapes() const { return etapes_; }

 private:
  Valeur ajoute(const Etape& n);
  std::vector<Etape> etapes_;
  std::unordered_map<std::string, Valeur> partages_;  // the nodes made once, by their content
};

// Machine code of a program (owns its executable memory and its constants).
class CodeNatif {
 public:
  struct Cle {
   private:
    Cle() = default;
    friend class CodeNatif;
  };
  explicit CodeNatif(Cle) {}
  ~CodeNatif();
  CodeNatif(const CodeNatif&) = delete;
  CodeNatif& operator=(const CodeNatif&) = delete;

  // Null when machine code cannot be made here or for this program.
  static std::unique_ptr<CodeNatif> Compile(const Programme& p);

  bool execute(const void* base0, const void* base1, const void* base2) const {
    return entree_(base0, base1, base2, donnees_.get()) != 0;
  }

 private:
  using Entree = int (*)(const void*, const void*, const void*, void*);
  Entree entree_ = nullptr;
  std::unique_ptr<MemoireExecutable> memoire_;
  std::unique_ptr<CodeHote> module_;  // the host's code instead (WebAssembly)
  std::unique_ptr<unsigned char[]> donnees_;  // constants, then spilled values
};

// True when machine code can be made on this host.
bool CodeNatifDisponible();
// True when it could be, but the host refuses to run it (executable memory
// denied, a module refused): Compile then gives null.
bool CodeNatifRefuse();

}  // namespace vorn::natif
