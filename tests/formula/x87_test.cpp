// The encodings of the assembler's instruction forms, each against its bytes
// in the x86-64 manual's opcode tables (and as objdump decodes them).
#include "formula/x87.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace vorn::natif {
namespace {

// Runs the assembler's emitters and compares the machine code they leave in the public buffer
// `code` with bytes written out by hand; no generated code is executed. Single instructions go
// through a table whose rows pair a label and an emitting lambda with the expected bytes, each row
// on an assembler of its own. A second test covers what one instruction cannot show, a forward
// jump completed after later code is emitted. The last checks the mapping between an operation and
// its operand-swapped twin.
struct Forme {
  // Used only as the label of a failed comparison, so a wrong text here misleads the reader but
  // cannot fail the test.
  const char* nom;
  std::function<void(Assembleur&)> emets;
  // The complete expected output, prefixes and displacement included; a missing or an extra byte
  // fails as well as a wrong one.
  std::vector<std::uint8_t> octets;
};

TEST(X87, EachFormHasItsEncoding) {
  using O = OpX87;
  // Sub and SubR, like Div and DivR, trade opcode digits when the destination is st(i): fsub is D8
  // E0+i into st(0) but DC E8+i into st(i), so fsub st(0), st(2) ends in E2 and fsub st(1), st(0)
  // in E9. The memory rows expect a four-byte little-endian displacement even for 0 or 8, with
  // -0x10 as F0 FF FF FF. A base of rsp needs the extra SIB byte 0x24, and r14 or r15 a REX
  // prefix.
  const Forme formes[] = {
      {"fld st(3)", [](Assembleur& a) { a.fld_st(3); }, {0xD9, 0xC3}},
      {"fxch st(1)", [](Assembleur& a) { a.fxch(1); }, {0xD9, 0xC9}},
      {"fstp st(0)", [](Assembleur& a) { a.fstp_st(0); }, {0xDD, 0xD8}},
      {"fstp st(7)", [](Assembleur& a) { a.fstp_st(7); }, {0xDD, 0xDF}},
      {"fchs", [](Assembleur& a) { a.fchs(); }, {0xD9, 0xE0}},
      {"fabs", [](Assembleur& a) { a.fabs(); }, {0xD9, 0xE1}},
      {"fsqrt", [](Assembleur& a) { a.fsqrt(); }, {0xD9, 0xFA}},
      {"fldz", [](Assembleur& a) { a.fldz(); }, {0xD9, 0xEE}},
      {"fucomip st(1)", [](Assembleur& a) { a.fucomip(1); }, {0xDF, 0xE9}},
      {"fadd st(0), st(0)", [](Assembleur& a) { a.op_st0_sti(O::Add, 0); }, {0xD8, 0xC0}},
      {"fmul st(0), st(0)", [](Assembleur& a) { a.op_st0_sti(O::Mul, 0); }, {0xD8, 0xC8}},
      {"fsub st(0), st(2)", [](Assembleur& a) { a.op_st0_sti(O::Sub, 2); }, {0xD8, 0xE2}},
      {"fsubr st(0), st(2)", [](Assembleur& a) { a.op_st0_sti(O::SubR, 2); }, {0xD8, 0xEA}},
      {"fdiv st(0), st(3)", [](Assembleur& a) { a.op_st0_sti(O::Div, 3); }, {0xD8, 0xF3}},
      {"fdivr st(0), st(3)", [](Assembleur& a) { a.op_st0_sti(O::DivR, 3); }, {0xD8, 0xFB}},
      {"fadd st(1), st(0)", [](Assembleur& a) { a.op_sti_st0(O::Add, 1); }, {0xDC, 0xC1}},
      {"fmul st(1), st(0)", [](Assembleur& a) { a.op_sti_st0(O::Mul, 1); }, {0xDC, 0xC9}},
      {"fsub st(1), st(0)", [](Assembleur& a) { a.op_sti_st0(O::Sub, 1); }, {0xDC, 0xE9}},
      {"fsubr st(1), st(0)", [](Assembleur& a) { a.op_sti_st0(O::SubR, 1); }, {0xDC, 0xE1}},
      {"fdiv st(1), st(0)", [](Assembleur& a) { a.op_sti_st0(O::Div, 1); }, {0xDC, 0xF9}},
      {"fdivr st(1), st(0)", [](Assembleur& a) { a.op_sti_st0(O::DivR, 1); }, {0xDC, 0xF1}},
      {"faddp st(4), st(0)", [](Assembleur& a) { a.op_sti_st0_p(O::Add, 4); }, {0xDE, 0xC4}},
      {"fmulp st(1), st(0)", [](Assembleur& a) { a.op_sti_st0_p(O::Mul, 1); }, {0xDE, 0xC9}},
      {"fsubp st(2), st(0)", [](Assembleur& a) { a.op_sti_st0_p(O::Sub, 2); }, {0xDE, 0xEA}},
      {"fsubrp st(1), st(0)", [](Assembleur& a) { a.op_sti_st0_p(O::SubR, 1); }, {0xDE, 0xE1}},
      {"fdivp st(2), st(0)", [](Assembleur& a) { a.op_sti_st0_p(O::Div, 2); }, {0xDE, 0xFA}},
      {"fdivrp st(1), st(0)", [](Assembleur& a) { a.op_sti_st0_p(O::DivR, 1); }, {0xDE, 0xF1}},
      {"fld tword [rdi+0x10]", [](Assembleur& a) { a.fld_m80(reg::rdi, 0x10); }, {0xDB, 0xAF, 0x10, 0, 0, 0}},
      {"fstp tword [rdx-0x10]", [](Assembleur& a) { a.fstp_m80(reg::rdx, -0x10); }, {0xDB, 0xBA, 0xF0, 0xFF, 0xFF, 0xFF}},
      {"fstp tword [r15+0x20]", [](Assembleur& a) { a.fstp_m80(reg::r15, 0x20); }, {0x41, 0xDB, 0xBF, 0x20, 0, 0, 0}},
      {"fstp tword [rsp]", [](Assembleur& a) { a.fstp_m80(reg::rsp, 0); }, {0xDB, 0xBC, 0x24, 0, 0, 0, 0}},
      {"fld qword [rcx+0x8]", [](Assembleur& a) { a.fld_m64(reg::rcx, 8); }, {0xDD, 0x81, 0x08, 0, 0, 0}},
      {"fadd qword [rcx+0x8]", [](Assembleur& a) { a.op_m64(O::Add, reg::rcx, 8); }, {0xDC, 0x81, 0x08, 0, 0, 0}},
      {"fmul qword [rcx]", [](Assembleur& a) { a.op_m64(O::Mul, reg::rcx, 0); }, {0xDC, 0x89, 0, 0, 0, 0}},
      {"fsub qword [rcx]", [](Assembleur& a) { a.op_m64(O::Sub, reg::rcx, 0); }, {0xDC, 0xA1, 0, 0, 0, 0}},
      {"fsubr qword [rcx]", [](Assembleur& a) { a.op_m64(O::SubR, reg::rcx, 0); }, {0xDC, 0xA9, 0, 0, 0, 0}},
      {"fdiv qword [rbp]", [](Assembleur& a) { a.op_m64(O::Div, reg::rbp, 0); }, {0xDC, 0xB5, 0, 0, 0, 0}},
      {"fdivr qword [rbp]", [](Assembleur& a) { a.op_m64(O::DivR, reg::rbp, 0); }, {0xDC, 0xBD, 0, 0, 0, 0}},
      {"push rbx", [](Assembleur& a) { a.push(reg::rbx); }, {0x53}},
      {"push r14", [](Assembleur& a) { a.push(reg::r14); }, {0x41, 0x56}},
      {"pop r15", [](Assembleur& a) { a.pop(reg::r15); }, {0x41, 0x5F}},
      {"pop rbp", [](Assembleur& a) { a.pop(reg::rbp); }, {0x5D}},
      {"mov rbx, rdi", [](Assembleur& a) { a.mov_r64_r64(reg::rbx, reg::rdi); }, {0x48, 0x89, 0xFB}},
      {"mov r14, rsi", [](Assembleur& a) { a.mov_r64_r64(reg::r14, reg::rsi); }, {0x49, 0x89, 0xF6}},
      {"mov rax, imm64", [](Assembleur& a) { a.mov_r64_imm64(reg::rax, 0x1122334455667788); },
       {0x48, 0xB8, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}},
      {"lea rdi, [rbp+0x40]", [](Assembleur& a) { a.lea(reg::rdi, reg::rbp, 0x40); }, {0x48, 0x8D, 0xBD, 0x40, 0, 0, 0}},
      {"sub rsp, 8", [](Assembleur& a) { a.sub_rsp(8); }, {0x48, 0x83, 0xEC, 0x08}},
      {"add rsp, 8", [](Assembleur& a) { a.add_rsp(8); }, {0x48, 0x83, 0xC4, 0x08}},
      {"mov eax, 1", [](Assembleur& a) { a.mov_eax_imm32(1); }, {0xB8, 0x01, 0, 0, 0}},
      {"xor eax, eax", [](Assembleur& a) { a.xor_eax_eax(); }, {0x31, 0xC0}},
      {"test eax, eax", [](Assembleur& a) { a.test_eax_eax(); }, {0x85, 0xC0}},
      {"call rax", [](Assembleur& a) { a.call(reg::rax); }, {0xFF, 0xD0}},
      {"ret", [](Assembleur& a) { a.ret(); }, {0xC3}},
      {"jb rel32", [](Assembleur& a) { a.jb_rel32(); }, {0x0F, 0x82, 0, 0, 0, 0}},
      {"je rel32", [](Assembleur& a) { a.je_rel32(); }, {0x0F, 0x84, 0, 0, 0, 0}},
  };
  for (const Forme& f : formes) {
    // A fresh assembler for each row, since `code` accumulates and would otherwise still hold the
    // bytes of the rows before.
    Assembleur a;
    f.emets(a);
    // EXPECT rather than ASSERT, so one wrong encoding does not hide the rows after it.
    EXPECT_EQ(a.code, f.octets) << f.nom;
  }
}

// A jump patched to the end of the code: its displacement counts from the
// end of the jump.
TEST(X87, JumpsArePatchedToTheirTarget) {
  Assembleur a;
  // Keep the returned value: `cible_ici` needs it to find the jump to patch.
  const std::size_t saut = a.je_rel32();
  a.ret();
  a.fchs();
  // Must come after the code to be skipped, because the target is the end of the buffer at the
  // moment of the call.
  a.cible_ici(saut);
  // The jump takes 6 bytes, ret 1 and fchs 2, so the target is offset 9 and the displacement 9 - 6
  // = 3, low byte first.
  EXPECT_EQ(a.code, (std::vector<std::uint8_t>{0x0F, 0x84, 0x03, 0, 0, 0, 0xC3, 0xD9, 0xE0}));
}

// Swapping the operands turns a - b into b - a, so Sub and Div pair with their R forms in both
// directions, while the commutative Add and Mul map to themselves.
TEST(X87, ReversedOperations) {
  EXPECT_EQ(inverse(OpX87::Sub), OpX87::SubR);
  EXPECT_EQ(inverse(OpX87::SubR), OpX87::Sub);
  EXPECT_EQ(inverse(OpX87::Div), OpX87::DivR);
  EXPECT_EQ(inverse(OpX87::DivR), OpX87::Div);
  EXPECT_EQ(inverse(OpX87::Add), OpX87::Add);
  EXPECT_EQ(inverse(OpX87::Mul), OpX87::Mul);
}

}  // namespace
}  // namespace vorn::natif
