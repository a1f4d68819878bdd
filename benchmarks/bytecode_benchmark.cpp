// A tight loop in bytecode against the same loop as compiled code: sum = 0; for (i = 0; i < 1000;
// i += 1) sum += i * 2; over locals, then over an instance variable.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/code/bytecode_buffer.h"
#include "engine/code/code_object.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/code/variable_names.h"
#include "engine/interpreter/bytecode_interpreter.h"
#include "engine/interpreter/compiled_code.h"
#include "engine/object/instance.h"
#include "engine/variable/global_variables.h"
#include "tools/packer/bytecode_assembler.h"

namespace {

// Times one arithmetic loop three ways: interpreted from assembled bytecode, as compiled code over
// local values, and as compiled code over instance variables. Each benchmark calls setup first,
// which prepares the shared engine state once and holds the assembled program. After timing, each
// checks its last sum against 1000 * 999 = 999000 and reports loop turns as items, so the three
// rates compare directly.
constexpr int kCount = 1000;

// local.100000 holds the sum and local.100001 the counter. The sum is pushed before the counter is
// doubled, so add.v.v finds both operands on the stack: at counter 3 it adds 6 to 0 + 2 + 4 and
// stores 12. The limit 1000 is written out here and must change together with kCount, or the sum
// check fails.
const char* const kLoop = R"(
    push.d 0
    pop.v.d local.100000
    push.d 0
    pop.v.d local.100001
top:
    push.l.v local.100001
    push.i 1000
    set.i.v lt
    bf done
    push.l.v local.100000
    push.l.v local.100001
    push.i 2
    mul.i.v
    add.v.v
    pop.v.v local.100000
    push.l.v local.100001
    push.i 1
    add.i.v
    pop.v.v local.100001
    b top
done:
    push.l.v local.100000
    ret.v
)";

struct Setup {
    std::unique_ptr<VMBuffer> buffer;
    CCode code{-1, 0};
    Setup() {
        Console_SetPrintSuppressed(true);
        error_state().headless = true;
        Variable_NamesInit(2, 2);
        global_object_create();
        bytecode::AssemblerNames names;
        buffer = std::make_unique<VMBuffer>(bytecode::assemble(kLoop, names).bytes, 2, 0, "gml_loop");
        // code keeps plain pointers to the buffer and to the characters of its name, so buffer
        // must stay in place for as long as code is run.
        code.code = buffer.get();
        code.name = buffer->name.c_str();
    }
};

// The static is built on the first call, so the engine tables are set up once, whichever benchmark
// runs first.
Setup& setup() {
    static Setup s;
    return s;
}

void BM_BytecodeLoop(benchmark::State& state) {
    Setup& s = setup();
    ScriptValue result;
    for (auto _ : state) {
        vm_execute(&s.code, nullptr, nullptr, &result);
        benchmark::ClobberMemory();
    }
    if (result.real != double(kCount) * (kCount - 1)) state.SkipWithError("wrong sum");
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_BytecodeLoop);

// The same loop written as compiled game code: values and the epsilon comparison.
void BM_CompiledLoop(benchmark::State& state) {
    setup();
    ScriptValue result;
    for (auto _ : state) {
        code::Frame frame("pvl_loop", nullptr, nullptr, 0);
        ScriptValue sum(0.0), i(0.0);
        while (code::compare(i, ScriptValue(kCount)) < 0) {
            sum += i * ScriptValue(2.0);
            i += 1.0;
        }
        result = sum;
        benchmark::ClobberMemory();
    }
    if (result.real != double(kCount) * (kCount - 1)) state.SkipWithError("wrong sum");
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_CompiledLoop);

// The loop once more over two variables of an instance, as game code reaches them by record.
void BM_CompiledInstanceLoop(benchmark::State& state) {
    setup();
    static NameRecord variables[] = {{"sum", 0}, {"i", 1}, {nullptr, 0}};
    static NameRecord functions[] = {{nullptr, 0}};
    code::bind_names(variables, 2, functions);
    // These numbers match the entries for sum and i in variables, so a reordered table needs them
    // changed too.
    constexpr int32_t sum = 0, i = 1;
    const auto instance_made = std::make_unique<CInstance>(0, 0, 100000, 0, false);
    CInstance& instance = *instance_made;
    double result = 0;
    for (auto _ : state) {
        code::Frame frame("pvl_loop", &instance, &instance, __LINE__);
        const code::Inst self(frame.self);
        self[sum] = 0.0;
        self[i] = 0.0;
        while (self[i] < kCount) {
            self[sum] += self[i] * ScriptValue(2.0);
            self[i] += 1.0;
        }
        result = self[sum].real();
        benchmark::ClobberMemory();
    }
    if (result != double(kCount) * (kCount - 1)) state.SkipWithError("wrong sum");
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_CompiledInstanceLoop);

}  // namespace
