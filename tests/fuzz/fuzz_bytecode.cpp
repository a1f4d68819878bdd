// The bytecode checks and the interpreter: the input is taken as a routine of its own (checked
// only, as it is and renumbered from the older format) and as a list of byte changes {offset low,
// offset high, value} to a valid routine in each format; a changed routine that passes the
// load-time checks and has no backward branch (so it ends) runs; the unchanged ones run to their
// last instruction.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/code/bytecode_buffer.h"
#include "engine/code/bytecode_format.h"
#include "engine/code/code_object.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/code/variable_names.h"
#include "engine/interpreter/bytecode_interpreter.h"
#include "engine/runner/code_chunks_old.h"
#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_object.h"
#include "engine/variable/global_variables.h"
#include "tools/packer/bytecode_assembler.h"
#include "tools/packer/bytecode_chunks_old.h"

namespace {

const char* const kSeed = R"(
    push.i 3
    pop.v.i local.100000
    push.d 2.5
    pop.v.d global.100000
    push.s "a"
    conv.s.v
    push.s "bc"
    conv.s.v
    add.v.v
    pop.v.v local.100001
    push.l 7
    push.i 2
    rem.i.l
    conv.l.d
    push.d 3
    set.d.d gt
    bf skip
    push.v local.100000
    push.g.v global.100000
    mul.v.v
    dup.v 0
    pop.v.v local.100002
    popz.v
skip:
    push.i -1
    pushenv done
    push.b true
    not.b
    popz.b
done:
    popenv skip
    push.i 5
    break 0xffff
    push.i 1
    shl.i.i
    neg.i
    conv.i.s
    pop.v.s global.100001
    push.v chain.100000
    pop.v.v chain.100003
    pop.v.delete chain.100003
    popz.v
    pop.v.unset chain.100003
    push.v gchain.100000
    pop.v.v gchain.100002
    call.i 100000 0
    ret.v
)";

// What the older format can say (no push.i, push.l, push.g or push.b), in the current numbering.
const char* const kOldSeed = R"(
    push.e 3
    pop.v.i local.100000
    push.d 2.5
    pop.v.d global.100000
    push.s "a"
    push.s "bc"
    add.s.s
    conv.s.v
    pop.v.v local.100001
    push.l 7
    push.e 2
    rem.i.l
    conv.l.d
    push.d 3
    set.d.d le
    bt skip
    push.v local.100000
    push.v global.100000
    mul.v.v
    dup.v 0
    pop.v.v local.100002
    popz.v
skip:
    push.e -1
    pushenv done
    push.b true
    not.b
    popz.b
done:
    popenv skip
    push.e 1
    shl.i.i
    neg.i
    conv.i.s
    pop.v.s global.100001
    call.i 100000 0
    ret.v
)";

bytecode::Limits limits() {
    bytecode::Limits l;
    l.strings = 2;
    l.instance_slots = 4;
    l.global_slots = 4;
    l.locals = 4;
    return l;
}

struct Engine {
    std::vector<uint8_t> seed;
    std::vector<uint8_t> old_seed;  // in the older numbering
    Engine() {
        Console_SetPrintSuppressed(true);
        error_set_report_handler([](const char*, bool) {});
        // What start-up fills for running code: function values and their scopes, string arguments.
        bytecode_entries_install();
        argument_conversion_install();
        Variable_NamesInit(4, 4);
        global_object_create();
        bytecode_strings_set({"a", "bc"});
        bytecode::AssemblerNames names;
        seed = bytecode::assemble(kSeed, names).bytes;
        // The unchanged routine must pass, or every run would stop at the checks.
        if (seed.empty() || !bytecode::validate(seed.data(), seed.size(), limits()).empty()) std::abort();
        old_seed = bytecode::assemble(kOldSeed, names).bytes;
        for (size_t offset = 0; offset < old_seed.size();) {
            const uint32_t word = bytecode::read_word(&old_seed[offset]);
            uint32_t old = 0;
            if (!bytecode::old_word(word, old)) std::abort();
            bytecode::write_word(&old_seed[offset], old);
            offset += size_t(bytecode::instruction_length(word));
        }
        std::vector<uint8_t> current = old_seed;
        old_bytecode::remap_code(current.data(), current.size());
        if (old_seed.empty() || !bytecode::validate(current.data(), current.size(), limits()).empty())
            std::abort();
    }
};

bool ends(const std::vector<uint8_t>& code) {
    for (size_t offset = 0; offset + 4 <= code.size();) {
        const uint32_t word = bytecode::read_word(&code[offset]);
        const uint8_t op = bytecode::opcode(word);
        // popenv returns to its block only while instances remain, and this engine has none.
        if ((op == bytecode::kB || op == bytecode::kBt || op == bytecode::kBf || op == bytecode::kPushEnv) &&
            bytecode::branch_offset(word) <= 0)
            return false;
        offset += size_t(bytecode::instruction_length(word));
    }
    return true;
}

// Applies the changes of the input to a routine, then checks it and runs it when it passes and ends.
void mutate_and_run(std::vector<uint8_t> code, const uint8_t* data, size_t size, bool old) {
    for (size_t i = 0; i + 3 <= size && !code.empty(); i += 3)
        code[(size_t(data[i]) | size_t(data[i + 1]) << 8) % code.size()] = data[i + 2];
    if (old) old_bytecode::remap_code(code.data(), code.size());
    if (!bytecode::validate(code.data(), code.size(), limits()).empty() || !ends(code)) return;
    auto buffer = std::make_unique<VMBuffer>(code, 4, 0, "gml_fuzz");
    CCode routine(-1, 0);
    routine.code = buffer.get();
    routine.name = buffer->name.c_str();
    ScriptValue result;
    vm_execute(&routine, nullptr, nullptr, &result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine engine;
    bytecode::validate(data, size, limits());
    std::vector<uint8_t> renumbered(data, data + size);
    old_bytecode::remap_code(renumbered.data(), renumbered.size());
    bytecode::validate(renumbered.data(), renumbered.size(), limits());
    old_bytecode::locals_needed(renumbered.data(), renumbered.size(), 4);
    mutate_and_run(engine.seed, data, size, false);
    mutate_and_run(engine.old_seed, data, size, true);
    // What the runs made (objects, an exception in flight, globals naming them) goes with the input,
    // as the shut-down releases it: no input sees another's and none is left at exit.
    JS_ExceptionReset();
    JS_FreeObjects();
    global_object_create();
    return 0;
}
