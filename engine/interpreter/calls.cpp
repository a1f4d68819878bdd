#include "engine/interpreter/calls.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/base/profile_marker.h"
#include "engine/code/builtin_call.h"
#include "engine/code/function_table.h"
#include "engine/code/game_descriptor.h"
#include "engine/extension/extension_functions.h"
#include "engine/object/instance.h"
#include "engine/script/script_table.h"
#include "engine/script_object/js_intrinsics.h"

namespace {
// Copies of the arguments in one array, on the stack for the common counts, where every routine
// may read sixteen: undefined values past the copies. The sixteen values are made and released one
// after another without a loop's count.
class ArgumentCopies {
public:
    ArgumentCopies(ScriptValue** arguments, int32_t count) : count_(count < 0 ? 0 : count) {
        if (count_ > kSmall) {
            large_.resize(size_t(count_));
        } else {
#pragma GCC unroll 16
            for (int32_t i = 0; i < kSmall; ++i) new (&small()[i]) ScriptValue();
        }
        ScriptValue* copies = data();
        for (int32_t i = 0; i < count_; ++i) copies[i] = *arguments[i];
    }
    ~ArgumentCopies() {
        if (count_ > kSmall) return;
#pragma GCC unroll 16
        for (int32_t i = 0; i < kSmall; ++i) small()[i].~ScriptValue();
    }
    ArgumentCopies(const ArgumentCopies&) = delete;
    ArgumentCopies& operator=(const ArgumentCopies&) = delete;
    ScriptValue* data() {
        return count_ > kSmall ? large_.data() : small();
    }

private:
    static constexpr int32_t kSmall = 16;
    ScriptValue* small() {
        return std::launder(reinterpret_cast<ScriptValue*>(small_));
    }

    int32_t count_;
    alignas(ScriptValue) std::byte small_[kSmall * sizeof(ScriptValue)];
    std::vector<ScriptValue> large_;
};
}  // namespace

ScriptValue& call_builtin_by_id(CInstance* self, CInstance* other, ScriptValue& result,
                                int32_t argument_count, int32_t id, ScriptValue** arguments) {
    value_set_undefined(&result);
    const RFunction* entry = Function_Entry(id);
    if (entry == nullptr || entry->routine == nullptr) return result;
    // A runtime object standing in for self or other (a with-block on a value, a method's self)
    // reaches the object runtime's intrinsics as itself and every other built-in as no instance.
    const bool stand_in =
        (self != nullptr && !self->is_game_instance()) || (other != nullptr && !other->is_game_instance());
    if (stand_in && !JS_IsIntrinsic(entry->routine)) {
        if (self != nullptr && !self->is_game_instance()) self = nullptr;
        if (other != nullptr && !other->is_game_instance()) other = nullptr;
    }
    // Real copies, each holding its own reference: a routine that converts or overwrites an
    // argument releases the copy's reference, never the caller's.
    ArgumentCopies copies(arguments, argument_count);
    ScriptValue* args = copies.data();
    struct CurrentName {
        const char* saved_name;
        ~CurrentName() { builtin_call_name_set(saved_name); }
    } current{builtin_call_name()};
    builtin_call_name_set(entry->name);
    ProfileScope profile(kProfileGroupBuiltin, id);
    entry->routine(result, self, other, argument_count, args);
    return result;
}

ScriptValue& call_extension_by_id(CInstance*, CInstance*, ScriptValue& result, int32_t argument_count,
                                  int32_t id, ScriptValue** arguments) {
    ArgumentCopies copies(arguments, argument_count);
    ScriptValue* args = copies.data();
    value_set_real(&result, 0.0);
    Extension_Call(id - 500000, argument_count, args, &result);
    return result;
}

ScriptValue& call_function_by_number(CInstance* self, CInstance* other, ScriptValue& result,
                                     int32_t argument_count, int32_t number, ScriptValue** arguments) {
    if (number >= CALL_EXTENSION_BASE)
        return call_extension_by_id(self, other, result, argument_count, number, arguments);
    return call_builtin_by_id(self, other, result, argument_count, number, arguments);
}

void script_frame_unwind(CompiledCallRecord* saved) {
    code_restore_call_stack(saved);
}

bool Function_Find(const char* name, int32_t* number) {
    *number = -1;
    if (name == nullptr || *name == '\0') return false;
    int32_t index = Script_FindByName(name);
    if (index >= 0) {
        *number = CALL_SCRIPT_BASE + index;
        return true;
    }
    index = Extension_FindFunction(name);
    if (index >= 0) {
        *number = CALL_EXTENSION_BASE + index;
        return true;
    }
    if (!function_table_compiled_mode() && std::strcmp(name, "script_execute") == 0) {
        *number = CALL_SCRIPT_EXECUTE;
        return true;
    }
    *number = Function_IndexOf(name);
    return *number >= 0;
}
