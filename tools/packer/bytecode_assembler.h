#pragma once
// A small assembler from a text form to bytecode, for test games and the listing's round trip.
//
// One instruction per line, named as the listing names them (the mnemonic, then the type
// suffixes: one for the single-type forms, type 1 then type 2 for the others); "name:" defines a
// label, ";" starts a comment. Operands:
//   push.i 5 / push.d 2.5 / push.l 7 / push.b true / push.s "text" / push.e -1 / push.i.i 3
//   push.v self.hits   pop.v.i global.score   push.v 0.x   push.v stack.aim[]   push.l.v local.n
//     scopes: self other all noone global gself (-6) local, member (-9: of the object value on
//     the stack), gchain (-11) and chain (-12: the global and local scope chains), arg (-13: the
//     name is depth * 256 + element, as in arg.0x0102), a number, or stack (popped); a trailing
//     [] pops an array index
//   pushv.v -10   popv.v.v -10   (the member a key names: object on top, key below it)
//   pop.v.delete member.x   popv.v.delete -10   pop.v.delete local.n   (delete forms)
//   pop.v.unset chain.n   (the local becomes undefined)
//   set.d.d lt|le|eq|ne|ge|gt   shr.i.i unsigned
//   add.v.v 0x100   conv.v.v 0x200   set.v.v 0xb00   shr.v.v 0x8100
//     (an immediate: the object runtime's variants)
//   b label   bt label   bf label   pushenv label   popenv label   popenv.exit
//   pushenv.v label   (the block runs with the object value on the stack as self)
//   call.i name 2      (function name and argument count)
//   call.v 2           (function value on top, the self value below it, then the arguments)
//   dup.v 0   dup.v swap 0x11   pop.e.v swap 0x04   popz.v   ret.v   exit.i   break 0xffff
//   word 0x12345678    (a raw word)

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bytecode {

struct AssemblerNames {
    // Variable id of a name (-1 when unknown), for the given scope word.
    std::function<int32_t(const std::string& name, int32_t scope)> variable;
    // Call number of a function name (-1 when unknown).
    std::function<int32_t(const std::string& name)> function;
    // String-table index of a text (adding it).
    std::function<int32_t(const std::string& text)> string;
};

struct AssembledCode {
    std::vector<uint8_t> bytes;
    std::string error;  // "line N: reason" when the text cannot be assembled
};

AssembledCode assemble(const std::string& text, const AssemblerNames& names);

}  // namespace bytecode
