// An assembler for the machine code of straight-line programs (code_natif.h):
// one named function per instruction form, over one encoder that appends
// bytes. Only what the generator uses: x87 arithmetic on 80-bit values in
// registers and memory (memory operands as a 64-bit register plus a 32-bit
// displacement), a few integer instructions for the entry, the exits and
// calls, and 32-bit jumps patched once their target is known.
//
// Registers are numbered as the encoding numbers them (rax 0, rcx 1, rdx 2,
// rbx 3, rsp 4, rbp 5, rsi 6, rdi 7, r8..r15 8..15); rsp and r12 as the base
// of a memory operand take the SIB byte that says "no index".
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vorn::natif {

namespace reg {
constexpr int rax = 0, rcx = 1, rdx = 2, rbx = 3, rsp = 4, rbp = 5, rsi = 6, rdi = 7;
constexpr int r14 = 14, r15 = 15;
}  // namespace reg

// The arithmetic of the x87, each with its reversed form.
enum class OpX87 : std::uint8_t { Add, Mul, Sub, SubR, Div, DivR };
// a op b as b op' a: the reversed operation (+ and * are their own).
OpX87 inverse(OpX87 op);

class Assembleur {
 public:
  std::vector<std::uint8_t> code;

  // ---- x87, registers ----
  void fld_st(int i);            // push st(i)
  void fxch(int i);              // st(0) <-> st(i)
  void fstp_st(int i);           // st(i) := st(0), pop (i = 0: drop st(0))
  void fchs();                   // st(0) := -st(0)
  void fabs();                   // st(0) := |st(0)|
  void fsqrt();                  // st(0) := sqrt st(0)
  void fldz();                   // push 0
  void fucomip(int i);           // compare st(0) with st(i), flags set, pop
  void op_st0_sti(OpX87 op, int i);   // st(0) := st(0) op st(i)
  void op_sti_st0(OpX87 op, int i);   // st(i) := st(i) op st(0)
  void op_sti_st0_p(OpX87 op, int i); // st(i) := st(i) op st(0), pop

  // ---- x87, memory ----
  void fld_m80(int base, std::int32_t decalage);   // push tword [base + d]
  void fstp_m80(int base, std::int32_t decalage);  // tword [base + d] := st(0), pop
  void fld_m64(int base, std::int32_t decalage);   // push qword [base + d] (a double)
  void op_m64(OpX87 op, int base, std::int32_t decalage);  // st(0) := st(0) op qword [base + d]

  // ---- integer ----
  void push(int r);
  void pop(int r);
  void mov_r64_r64(int cible, int source);
  void mov_r64_imm64(int cible, std::uint64_t valeur);
  void lea(int cible, int base, std::int32_t decalage);
  void sub_rsp(std::int8_t octets);
  void add_rsp(std::int8_t octets);
  void mov_eax_imm32(std::uint32_t valeur);
  void xor_eax_eax();
  void test_eax_eax();
  void call(int r);
  void ret();
  // Conditional jumps with a 32-bit displacement: the place to patch.
  std::size_t jb_rel32();   // CF set
  std::size_t je_rel32();   // ZF set
  // Points the jump at `place` to the current end of the code.
  void cible_ici(std::size_t place);

 private:
  void octets(std::initializer_list<std::uint8_t> o) { code.insert(code.end(), o); }
  void rex(bool w, int r, int b);  // emitted when needed
  void memoire(std::uint8_t op, int chiffre, int base, std::int32_t decalage);
  void d32(std::uint32_t v);
};

}  // namespace vorn::natif
