/*
 * Reads code records sent by the debugger and runs them inside the game. debug_evaluate_code
 * patches a copy of the record's code with this game's ids, validates it, puts the error channel
 * and string table into a temporary state, runs the code and restores both. One evaluation runs at
 * a time, marked by a flag in g_debug. The caller gets either the value or a fixed text, so a
 * failed watch can still be shown.
 */
#include "engine/debug/debugger_evaluate.h"

#include <memory>
#include <utility>

#include "engine/base/hot_counters.h"
#include "engine/code/bytecode_buffer.h"
#include "engine/code/bytecode_format.h"
#include "engine/code/code_object.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_table.h"
#include "engine/code/variable_names.h"
#include "engine/debug/debug_state.h"
#include "engine/debug/debugger_request.h"
#include "engine/interpreter/bytecode_interpreter.h"
#include "engine/interpreter/calls.h"
#include "engine/object/instance.h"
#include "engine/variable/builtin_variables.h"

namespace {

// `push` of a string of the string table.
constexpr uint32_t kPushStringWord = 0xC0060000u;

// The count is read against 4 bytes an element, the size of one offset; a request that proves
// malformed gives false and the record must not be used.
bool read_reference(DebugRequest& request, DebugCodeRecord::Reference* reference) {
    reference->name = request.text();
    const int32_t n = request.count(4);
    reference->offsets.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) reference->offsets.push_back(request.u32());
    return !request.bad();
}

bool read_references(DebugRequest& request, std::vector<DebugCodeRecord::Reference>* references) {
    // Each reference holds at least its name's length and its patch count.
    const int32_t n = request.count(8);
    references->resize(size_t(n));
    for (auto& reference : *references)
        if (!read_reference(request, &reference)) return false;
    return !request.bad();
}

// The operand word of the instruction at the offset, or null when it is not inside the code.
uint8_t* operand_at(std::vector<uint8_t>* code, uint32_t offset) {
    // The instruction and its operand take 8 bytes. In 16 bytes of code offset 8 is the last
    // accepted, with its operand at 12. The size test must precede the subtraction, which would
    // wrap for code shorter than 8 bytes.
    if (offset % 4 != 0 || code->size() < 8 || offset > code->size() - 8) return nullptr;
    return code->data() + offset + 4;
}

// The innermost running activation, if any.
bool running_frame(VmFrameView* frame) {
    return vm_frames(frame, 1) == 1;
}

// Errors are silent and show nothing while an evaluation runs; the game's string table is followed
// by the record's.
class evaluation_scope {
public:
    // The initialisers save the old state before the body changes it; the report handler is saved
    // by the same call that removes it. The destructor puts all of it back on every way out, an
    // exception included.
    explicit evaluation_scope(const std::vector<std::string>& strings)
        : saved_(error_state()),
          saved_occurred_(g_hot.code.error_occurred()),
          hook_(error_set_report_handler(nullptr)) {
        ErrorChannelState& e = error_state();
        e.silenced = true;
        code_clear_error_occurred();
        e.dialogs_enabled = false;
        g_debug.evaluation.evaluating = true;
        // A record without strings leaves the table alone, which spares copying every game string.
        if (strings.empty()) return;
        swapped_ = true;
        for (int32_t i = 0; i < bytecode_string_count(); ++i) game_strings_.push_back(*bytecode_string(i));
        std::vector<std::string> all = game_strings_;
        all.insert(all.end(), strings.begin(), strings.end());
        bytecode_strings_set(std::move(all));
    }
    ~evaluation_scope() {
        // Puts back the game's own table, so indices from the record's strings mean nothing after
        // the run.
        if (swapped_) bytecode_strings_set(std::move(game_strings_));
        g_debug.evaluation.evaluating = false;
        error_set_report_handler(hook_);
        ErrorChannelState& e = error_state();
        e.silenced = saved_.silenced;
        code_set_error_occurred(saved_occurred_);
        e.dialogs_enabled = saved_.dialogs_enabled;
    }
    evaluation_scope(const evaluation_scope&) = delete;
    evaluation_scope& operator=(const evaluation_scope&) = delete;

private:
    ErrorChannelState saved_;
    bool saved_occurred_;
    ErrorReportHandler hook_;
    bool swapped_ = false;
    std::vector<std::string> game_strings_;
};

// Patches the record's code with this game's ids (the running script's locals name local
// references) and checks it as the game data's code is checked; "" when it may run, else why not.
std::string fix_up(const DebugCodeRecord& record, const VmFrameView* frame, std::vector<uint8_t>* code) {
    *code = record.code;
    // Names are looked up as the running script would see them, so its name is set for the
    // lookups. The destructor restores the old one on each of the early returns below.
    struct ScriptName {
        const char* saved = running_script_name();
        ~ScriptName() { running_script_name_set(saved); }
    } script;
    running_script_name_set(frame != nullptr && frame->code != nullptr ? frame->code->name : nullptr);
    for (const auto& reference : record.variables) {
        const int32_t id = Variable_IdFromName(reference.name.c_str());
        if (id < 0) return "unknown variable " + reference.name;
        for (uint32_t offset : reference.offsets) {
            uint8_t* operand = operand_at(code, offset);
            if (operand == nullptr) return "variable patch outside the code";
            // Only the id bits change; the other bits of the word stay as the record's compiler
            // set them. A function's operand is replaced whole.
            const uint32_t word = bytecode::read_word(operand);
            bytecode::write_word(operand,
                                 (word & ~bytecode::kRefIdMask) | (uint32_t(id) & bytecode::kRefIdMask));
        }
    }
    for (const auto& reference : record.functions) {
        int32_t number = -1;
        if (!Function_Find(reference.name.c_str(), &number)) return "unknown function " + reference.name;
        for (uint32_t offset : reference.offsets) {
            uint8_t* operand = operand_at(code, offset);
            if (operand == nullptr) return "function patch outside the code";
            bytecode::write_word(operand, uint32_t(number));
        }
    }
    // The record's strings follow the game's in the table the run reads.
    const uint32_t base = uint32_t(bytecode_string_count());
    // These offsets name the operand word, while operand_at takes the instruction before it, hence
    // the 4. Offset 12 gives the instruction at 8. Offsets below 4 are refused before the
    // subtraction can wrap.
    for (uint32_t offset : record.string_pushes) {
        uint8_t* operand = offset >= 4 ? operand_at(code, offset - 4) : nullptr;
        if (operand == nullptr) return "string patch outside the code";
        const uint32_t index = bytecode::read_word(operand);
        if (index >= record.strings.size()) return "string out of range";
        bytecode::write_word(operand - 4, kPushStringWord);
        // With 100 game strings, the record's string 2 becomes index 102.
        bytecode::write_word(operand, base + index);
    }
    // The check runs on the patched code, against the table sizes the run will meet. With nothing
    // running there are no locals to refer to.
    bytecode::Limits limits;
    limits.strings = int32_t(base + record.strings.size());
    limits.builtin_variables = builtin_variable_count();
    limits.instance_slots = Variable_InstanceCount();
    limits.global_slots = Variable_GlobalCount();
    limits.locals = frame != nullptr ? frame->local_count : 0;
    limits.functions = Function_Count();
    return bytecode::validate(code->data(), code->size(), limits);
}

}  // namespace

bool debug_read_code_record(DebugRequest& request, DebugCodeRecord* record) {
    record->name = request.text();
    const uint32_t size = request.u32();
    const uint8_t* code = request.bytes(size);
    if (code == nullptr) return false;
    record->code.assign(code, code + size);
    if (!read_references(request, &record->variables) || !read_references(request, &record->functions))
        return false;
    const int32_t strings = request.count(4);
    record->strings.reserve(size_t(strings));
    for (int32_t i = 0; i < strings && !request.bad(); ++i) record->strings.push_back(request.text());
    const int32_t pushes = request.count(4);
    record->string_pushes.reserve(size_t(pushes));
    for (int32_t i = 0; i < pushes; ++i) record->string_pushes.push_back(request.u32());
    return !request.bad();
}

bool debug_evaluate_code(const DebugCodeRecord& record, ScriptValue* result) {
    value_set_undefined(result);
    // An evaluation may not start inside another: the scope's saved state and string table are
    // meant for one at a time.
    if (g_debug.evaluation.evaluating) {
        text_create(result, kDebugUnableToEvaluate);
        return false;
    }
    VmFrameView frame{};
    const bool running = running_frame(&frame);
    std::vector<uint8_t> code;
    // This has to come before the scope: fix_up takes the game's string count as the base, and the
    // scope makes that table longer by the record's strings.
    const std::string refused = fix_up(record, running ? &frame : nullptr, &code);
    evaluation_scope scope(record.strings);
    bool ok = refused.empty();
    if (!ok) {
        DebugConsole.Output("Debugger: code \"%s\" refused: %s\n", record.name.c_str(), refused.c_str());
    } else {
        VMBuffer buffer(std::move(code), running ? frame.local_count : 0, 0, "watch");
        CCode watch(-1, 0);
        watch.code = &buffer;
        watch.name = "watch";
        // The blank instance is made once and kept for later evaluations; debug_evaluate_reset
        // frees it.
        if (!running && g_debug.evaluation.blank == nullptr)
            g_debug.evaluation.blank = std::make_unique<CInstance>(0.f, 0.f, 0, -1, false);
        try {
            // A run can return normally and still have raised an error, so the flag the scope
            // cleared is tested too. An abort is caught here so that it cannot unwind the game
            // code underneath.
            ok = vm_evaluate(&watch, g_debug.evaluation.blank.get(), result) && !g_hot.code.error_occurred();
        } catch (const ScriptAbort&) {
            ok = false;
        }
    }
    // Replaces whatever a failed run left in the result.
    if (!ok) text_create(result, kDebugUnableToEvaluate);
    return ok;
}

bool debug_evaluating() {
    return g_debug.evaluation.evaluating;
}

void debug_evaluate_reset() {
    g_debug.evaluation.blank.reset();
}
