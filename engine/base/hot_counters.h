#pragma once
// The few fields that inline code of other areas reads on its hot paths (the frame step, the event
// passes, compiled code), apart from the areas' records so that reading them pulls in no record.
// Each group belongs to the area it is named for: only that area writes it, and its reset clears it.
// Every other area reads g_hot freely and writes a group only through the inline verbs its area
// declares beside it (the base group's below, the others' in their areas' headers), so that what
// must move together moves in one place; tools/check_layers.py fails on any other write.

#include <cstdint>

class CInstance;
class CObject;
class VQObjectBase;
struct ScriptValue;
struct CompiledCallRecord;
namespace code::detail {
struct RecordPlace;
}

// CurrentEvent types beside the object event types: a time-line moment, a shader.
constexpr int32_t EVENT_TYPE_TIMELINE = 100000;
constexpr int32_t EVENT_TYPE_SHADER = -1;

// The event being run: set around every handler run by the dispatcher and the time-line runner,
// read by the error report and the event_* built-in variables.
struct CurrentEvent {
    int32_t type = 0;
    int32_t number = 0;
    int32_t object = -1;
    int32_t action = 0;
    const char* shader_name = nullptr;
    bool shader_fragment = false;
};

struct HotCounters {
    struct Base {
        // True only while a profiled frame runs; every profiler marker site tests it.
        bool profiled_frame = false;
        // Code runs (the command line can turn it off).
        bool code_execution = true;
    } base;

    struct Data {
        // The game's options keep the spatial index of collisions on.
        bool spatial_collisions = false;
    } data;

    struct Code {
        // An error was raised since the flag was last cleared.
        bool error_occurred = false;
        // Code runs in progress on the stack; a fatal error unwinds them when it is above 0.
        int code_run_depth = 0;
        // The call-stack chain every routine links while it runs.
        CompiledCallRecord* call_stack = nullptr;
        // The global-variables object; null before the game is prepared.
        VQObjectBase* global_object = nullptr;
        // Its slots and their count, kept by the object whenever they change (null and 0 without
        // one): compiled code reads and writes global variables through them.
        ScriptValue* global_slots = nullptr;
        int32_t global_slot_capacity = 0;
        // Tolerance of the equality of reals; written only by math_set_epsilon.
        double comparison_epsilon = 1e-10;
        CurrentEvent current_event;
    } code;

    struct Object {
        // The engine's pass counter: every event pass over instances first increases it.
        uint64_t pass_counter = 0;
        // Stepped by every change a run of one object's instances looks at before its next
        // instance: an object's instance list, an instance's change of object, the event handlers,
        // a room change asked for. While it stands, the run goes on along the list as it found it.
        uint64_t run_stamp = 0;
        // An instance may have been given motion since the last motion pass: every write of a
        // speed, friction, gravity or path index sets it, and each motion pass clears it as it starts.
        bool may_move = true;
        // An instance's path position may differ from its previous one: every write of either
        // but the update pass's copy sets it, and it stays set while instances live. While it is
        // clear the update pass copies none.
        bool path_places_apart = false;
        // An instance of the room in play may run a time line, or follow a path: set by every
        // start of one, every instance put on an instance list with one, and every change of the
        // room in play; the update pass clears them as it starts a walk that tells, and sets them
        // again from what the walk finds. While both are clear its walk tells nothing.
        bool timelines_may_run = true;
        bool paths_may_be_followed = true;
        // Called when a box becomes dirty in the spatial-index collision mode (the index's hook);
        // null: none.
        void (*bbox_changed)(CInstance* instance) = nullptr;
        // The distance from an instance's slot address, shifted down to its eighth, to its row of
        // the per-frame fields' arrays: set by the instance pool when it reserves its region (0
        // before). A reset keeps it, as the pool keeps its region.
        uintptr_t instance_rows = 0;
        // The objects by index (null where none is) and their count, kept by the object table
        // whenever it changes (null and 0 without one).
        CObject* const* objects = nullptr;
        uint32_t object_slots = 0;
        // The alarm's walk of an object's list under way: that object's clock of the alarm (null:
        // none), and the place in the list's order of the last instance it took; those after it
        // are still to be reached (frame_fields.h).
        const int64_t* alarm_walk_clock = nullptr;
        uint64_t alarm_walk_frontier = UINT64_MAX;
    } object;

    struct Event {
        // Nesting depth of performed events.
        int32_t depth = 0;
        // Counts changes of parents or handlers; a resolved handler stands while it stays as it was.
        uint64_t handlers_version = 0;
        // The room change asked for (a ROOM_ value of engine/event/game_run.h, or a room).
        int32_t pending_room = -1;
    } event;

    struct Interpreter {
        // The compiled game's variable records by id, with their places.
        const code::detail::RecordPlace* record_places = nullptr;
        uint32_t record_place_count = 0;
    } interpreter;
};
extern HotCounters g_hot;

// The base group's verbs. A profiled frame begins (the profiler's markers record) and ends.
inline void base_begin_profiled_frame() {
    g_hot.base.profiled_frame = true;
}
inline void base_end_profiled_frame() {
    g_hot.base.profiled_frame = false;
}
// Code runs, or is turned off.
inline void base_set_code_execution(bool runs) {
    g_hot.base.code_execution = runs;
}
