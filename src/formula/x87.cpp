// Encodings of the instruction forms the generator uses (the x86-64 manual's
// opcode tables).
#include "formula/x87.h"

#include <cstring>

namespace vorn::natif {

// Operands can be swapped without testing the operation first: 5 Sub 3 and 3 SubR 5 both give 2.
OpX87 inverse(OpX87 op) {
  switch (op) {
    case OpX87::Sub: return OpX87::SubR;
    case OpX87::SubR: return OpX87::Sub;
    case OpX87::Div: return OpX87::DivR;
    case OpX87::DivR: return OpX87::Div;
    default: return op;
  }
}

namespace {

// The /digit of each operation where st(0) is the destination (D8 with a
// register, DC with m64), and where st(i) is (DC and DE with a register: the
// manual's forms swap the digits of - and /).
constexpr std::uint8_t chiffre_st0[] = {0, 1, 4, 5, 6, 7};
// Both tables are indexed by the numeric value of OpX87, so their entries must stay in the order
// Add, Mul, Sub, SubR, Div, DivR.
constexpr std::uint8_t chiffre_sti[] = {0, 1, 5, 4, 7, 6};

// Builds the second byte of a register form. Masking i to three bits keeps it out of the digit's
// field: st(2) := st(2) - st(0) has digit 5 and gives 0xC0 + 40 + 2 = 0xEA.
std::uint8_t registre_x87(std::uint8_t op_base, std::uint8_t chiffre, int i) {
  return static_cast<std::uint8_t>(op_base + chiffre * 8 + (i & 7));
}

}  // namespace

// Bytes go out in the host's memory order, which on x86-64 is the little-endian order the
// instructions need.
void Assembleur::d32(std::uint32_t v) {
  std::uint8_t o[4];
  std::memcpy(o, &v, 4);
  code.insert(code.end(), o, o + 4);
}

// Carries the fourth bit of register numbers 8 to 15, and w for 64-bit operands. It must come
// immediately before the opcode. For mov r14, rdi it is 0x40 | 8 | 1 = 0x49.
void Assembleur::rex(bool w, int r, int b) {
  const int x = (w ? 8 : 0) | ((r & 8) != 0 ? 4 : 0) | ((b & 8) != 0 ? 1 : 0);
  if (x != 0) code.push_back(static_cast<std::uint8_t>(0x40 | x));
}

// op /chiffre with [base + disp32] (mod 10).
void Assembleur::memoire(std::uint8_t op, int chiffre, int base, std::int32_t decalage) {
  rex(false, 0, base);
  code.push_back(op);
  // With digit 5 and base r14 this is 0x80 | 0x28 | 6 = 0xAE; the prefix above supplies the rest
  // of the register number.
  code.push_back(static_cast<std::uint8_t>(0x80 | (chiffre << 3) | (base & 7)));
  if ((base & 7) == 4) code.push_back(0x24);  // SIB: base alone
  d32(static_cast<std::uint32_t>(decalage));
}

void Assembleur::fld_st(int i) { octets({0xD9, registre_x87(0xC0, 0, i)}); }
void Assembleur::fxch(int i) { octets({0xD9, registre_x87(0xC8, 0, i)}); }
void Assembleur::fstp_st(int i) { octets({0xDD, registre_x87(0xD8, 0, i)}); }
void Assembleur::fchs() { octets({0xD9, 0xE0}); }
void Assembleur::fabs() { octets({0xD9, 0xE1}); }
void Assembleur::fsqrt() { octets({0xD9, 0xFA}); }
void Assembleur::fldz() { octets({0xD9, 0xEE}); }
// Sets ZF, PF and CF as an unsigned comparison would, so jb and je can test the result. A NaN
// operand sets all three, and either jump is then taken.
void Assembleur::fucomip(int i) { octets({0xDF, registre_x87(0xE8, 0, i)}); }
void Assembleur::op_st0_sti(OpX87 op, int i) {
  octets({0xD8, registre_x87(0xC0, chiffre_st0[static_cast<int>(op)], i)});
}
void Assembleur::op_sti_st0(OpX87 op, int i) {
  octets({0xDC, registre_x87(0xC0, chiffre_sti[static_cast<int>(op)], i)});
}
// The pop renumbers the stack, so the result ends up in st(i - 1): with i = 1 it is the new top.
void Assembleur::op_sti_st0_p(OpX87 op, int i) {
  octets({0xDE, registre_x87(0xC0, chiffre_sti[static_cast<int>(op)], i)});
}

void Assembleur::fld_m80(int base, std::int32_t decalage) { memoire(0xDB, 5, base, decalage); }
void Assembleur::fstp_m80(int base, std::int32_t decalage) { memoire(0xDB, 7, base, decalage); }
void Assembleur::fld_m64(int base, std::int32_t decalage) { memoire(0xDD, 0, base, decalage); }
void Assembleur::op_m64(OpX87 op, int base, std::int32_t decalage) {
  memoire(0xDC, chiffre_st0[static_cast<int>(op)], base, decalage);
}

// Operands are 64-bit by default here, so only r8 to r15 need a prefix: push r14 is 41 56.
void Assembleur::push(int r) {
  rex(false, 0, r);
  code.push_back(static_cast<std::uint8_t>(0x50 + (r & 7)));
}
void Assembleur::pop(int r) {
  rex(false, 0, r);
  code.push_back(static_cast<std::uint8_t>(0x58 + (r & 7)));
}
void Assembleur::mov_r64_r64(int cible, int source) {  // 89 /r: r/m64 := r64
  rex(true, source, cible);
  octets({0x89, static_cast<std::uint8_t>(0xC0 | ((source & 7) << 3) | (cible & 7))});
}
// Takes ten bytes whatever the value.
void Assembleur::mov_r64_imm64(int cible, std::uint64_t valeur) {
  rex(true, 0, cible);
  code.push_back(static_cast<std::uint8_t>(0xB8 + (cible & 7)));
  std::uint8_t o[8];
  std::memcpy(o, &valeur, 8);
  code.insert(code.end(), o, o + 8);
}
void Assembleur::lea(int cible, int base, std::int32_t decalage) {
  rex(true, cible, base);
  octets({0x8D, static_cast<std::uint8_t>(0x80 | ((cible & 7) << 3) | (base & 7))});
  d32(static_cast<std::uint32_t>(decalage));
}
void Assembleur::sub_rsp(std::int8_t n) { octets({0x48, 0x83, 0xEC, static_cast<std::uint8_t>(n)}); }
void Assembleur::add_rsp(std::int8_t n) { octets({0x48, 0x83, 0xC4, static_cast<std::uint8_t>(n)}); }
void Assembleur::mov_eax_imm32(std::uint32_t valeur) {
  code.push_back(0xB8);
  d32(valeur);
}
// Overwrites the flags, so it cannot stand between a comparison and its jump.
void Assembleur::xor_eax_eax() { octets({0x31, 0xC0}); }
void Assembleur::test_eax_eax() { octets({0x85, 0xC0}); }
void Assembleur::call(int r) {
  rex(false, 0, r);
  octets({0xFF, static_cast<std::uint8_t>(0xD0 | (r & 7))});
}
void Assembleur::ret() { code.push_back(0xC3); }

// Returns the index of the displacement, not of the opcode. An index stays valid when the vector
// reallocates.
std::size_t Assembleur::jb_rel32() {
  octets({0x0F, 0x82});
  const std::size_t place = code.size();
  d32(0);
  return place;
}
std::size_t Assembleur::je_rel32() {
  octets({0x0F, 0x84});
  const std::size_t place = code.size();
  d32(0);
  return place;
}
void Assembleur::cible_ici(std::size_t place) {
  // The processor counts from the end of the four-byte field: place 10 and a code size of 30 give
  // 16.
  const auto rel = static_cast<std::int32_t>(code.size() - (place + 4));
  std::memcpy(&code[place], &rel, 4);
}

}  // namespace vorn::natif
