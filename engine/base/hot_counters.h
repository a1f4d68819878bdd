#pragma once
// The few fields that inline code of other areas reads on its hot paths (the frame step, the event
// passes, compiled code), apart from the areas' records so that reading them pulls in no record.
// Each group belongs to the area it is named for, and the type holds who writes it: its fields are
// private, read everywhere through inline readers (g_hot.object.may_move()), and written only by
// the verbs its area declares beside it (the base group's below, the others' in their areas'
// headers) and by the area's reset, which are the group's friends. A group has no public
// constructor, assignment or destructor and g_hot no public assignment, so no other code can write
// one whole, through a reference or in place either.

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

// Each group: its readers, then its writers (its friends) and its special members, private so
// that only HotCounters makes one and only its writers assign it.
class HotCounters {
public:
    class Base {
    public:
        // True only while a profiled frame runs; every profiler marker site tests it.
        bool profiled_frame() const { return profiled_frame_; }
        // Code runs (the command line can turn it off).
        bool code_execution() const { return code_execution_; }

    private:
        friend class HotCounters;
        friend void base_begin_profiled_frame();
        friend void base_end_profiled_frame();
        friend void base_set_code_execution(bool runs);
        friend void base_state_reset();
        Base() = default;
        Base(const Base&) = default;
        Base& operator=(const Base&) = default;
        ~Base() = default;

        bool profiled_frame_ = false;
        bool code_execution_ = true;
    };

    class Data {
    public:
        // The game's options keep the spatial index of collisions on.
        bool spatial_collisions() const { return spatial_collisions_; }

    private:
        friend class HotCounters;
        friend void data_set_spatial_collisions(bool on);
        friend void data_state_reset();
        Data() = default;
        Data(const Data&) = default;
        Data& operator=(const Data&) = default;
        ~Data() = default;

        bool spatial_collisions_ = false;
    };

    class Code {
    public:
        // An error was raised since the flag was last cleared.
        bool error_occurred() const { return error_occurred_; }
        // Code runs in progress on the stack; a fatal error unwinds them when it is above 0.
        int code_run_depth() const { return code_run_depth_; }
        // The call-stack chain every routine links while it runs.
        CompiledCallRecord* call_stack() const { return call_stack_; }
        // The global-variables object; null before the game is prepared.
        VQObjectBase* global_object() const { return global_object_; }
        // Its slots and their count, kept by the object whenever they change (null and 0 without
        // one): compiled code reads and writes global variables through them.
        ScriptValue* global_slots() const { return global_slots_; }
        int32_t global_slot_capacity() const { return global_slot_capacity_; }
        // Tolerance of the equality of reals; written only by math_set_epsilon.
        double comparison_epsilon() const { return comparison_epsilon_; }
        const CurrentEvent& current_event() const { return current_event_; }

    private:
        friend class HotCounters;
        friend class CodeRunScope;
        friend class ScopedEvent;
        friend void code_push_call_record(CompiledCallRecord& record);
        friend void code_pop_call_record(const CompiledCallRecord& record);
        friend void code_restore_call_stack(CompiledCallRecord* head);
        friend void code_set_global_object(VQObjectBase* object);
        friend void code_publish_global_slots(ScriptValue* slots, int32_t capacity);
        friend void code_set_comparison_epsilon(double epsilon);
        friend void code_set_current_event(const CurrentEvent& event);
        friend void code_set_error_occurred(bool occurred);
        friend void code_state_reset();
        Code() = default;
        Code(const Code&) = default;
        Code& operator=(const Code&) = default;
        ~Code() = default;

        bool error_occurred_ = false;
        int code_run_depth_ = 0;
        CompiledCallRecord* call_stack_ = nullptr;
        VQObjectBase* global_object_ = nullptr;
        ScriptValue* global_slots_ = nullptr;
        int32_t global_slot_capacity_ = 0;
        double comparison_epsilon_ = 1e-10;
        CurrentEvent current_event_;
    };

    class Object {
    public:
        // The engine's pass counter: every event pass over instances first increases it.
        uint64_t pass_counter() const { return pass_counter_; }
        // Stepped by every change a run of one object's instances looks at before its next
        // instance: an object's instance list, an instance's change of object, the event handlers,
        // a room change asked for. While it stands, the run goes on along the list as it found it.
        uint64_t run_stamp() const { return run_stamp_; }
        // An instance may have been given motion since the last motion pass: every write of a
        // speed, friction, gravity or path index sets it, and each motion pass clears it as it starts.
        bool may_move() const { return may_move_; }
        // An instance's path position may differ from its previous one: every write of either
        // but the update pass's copy sets it, and it stays set while instances live. While it is
        // clear the update pass copies none.
        bool path_places_apart() const { return path_places_apart_; }
        // An instance of the room in play may run a time line, or follow a path: set by every
        // start of one, every instance put on an instance list with one, and every change of the
        // room in play; the update pass clears them as it starts a walk that tells, and sets them
        // again from what the walk finds. While both are clear its walk tells nothing.
        bool timelines_may_run() const { return timelines_may_run_; }
        bool paths_may_be_followed() const { return paths_may_be_followed_; }
        // Called when a box becomes dirty in the spatial-index collision mode (the index's hook);
        // null: none.
        using BoxChanged = void (*)(CInstance* instance);
        BoxChanged bbox_changed() const { return bbox_changed_; }
        // The distance from an instance's slot address, shifted down to its eighth, to its row of
        // the per-frame fields' arrays: set by the instance pool when it reserves its region (0
        // before). A reset keeps it, as the pool keeps its region.
        uintptr_t instance_rows() const { return instance_rows_; }
        // The first slot of the instance pool's region (null before it is reserved), which a
        // slot's place among the slots counts from; a reset keeps it too.
        char* instance_slots() const { return instance_slots_; }
        // The objects by index (null where none is) and their count, kept by the object table
        // whenever it changes (null and 0 without one).
        CObject* const* objects() const { return objects_; }
        uint32_t object_slots() const { return object_slots_; }
        // The alarm's walk of an object's list under way: that object's clock of the alarm (null:
        // none), and the place in the list's order of the last instance it took; those after it
        // are still to be reached (frame_fields.h).
        const int64_t* alarm_walk_clock() const { return alarm_walk_clock_; }
        uint64_t alarm_walk_frontier() const { return alarm_walk_frontier_; }

    private:
        friend class HotCounters;
        friend class AlarmWalkScope;
        friend uint64_t object_begin_pass();
        friend void object_restart_passes();
        friend void object_note_run_change();
        friend bool object_take_may_move();
        friend void object_note_motion();
        friend void object_note_path_places_apart();
        friend void object_note_timeline_started();
        friend void object_note_path_followed();
        friend void object_clear_timeline_and_path_marks();
        friend void object_add_timeline_and_path_marks(bool timeline_found, bool path_found);
        friend void object_set_bbox_changed_hook(void (*hook)(CInstance* instance));
        friend void object_set_instance_rows(uintptr_t rows, char* slots);
        friend void object_publish_objects(CObject* const* objects, uint32_t slots);
        friend void object_state_reset();
        Object() = default;
        Object(const Object&) = default;
        Object& operator=(const Object&) = default;
        ~Object() = default;

        uint64_t pass_counter_ = 0;
        uint64_t run_stamp_ = 0;
        bool may_move_ = true;
        bool path_places_apart_ = false;
        bool timelines_may_run_ = true;
        bool paths_may_be_followed_ = true;
        BoxChanged bbox_changed_ = nullptr;
        uintptr_t instance_rows_ = 0;
        char* instance_slots_ = nullptr;
        CObject* const* objects_ = nullptr;
        uint32_t object_slots_ = 0;
        const int64_t* alarm_walk_clock_ = nullptr;
        uint64_t alarm_walk_frontier_ = UINT64_MAX;
    };

    class Event {
    public:
        // Nesting depth of performed events.
        int32_t depth() const { return depth_; }
        // Counts changes of parents or handlers; a resolved handler stands while it stays as it was.
        uint64_t handlers_version() const { return handlers_version_; }
        // The room change asked for (a ROOM_ value of engine/event/game_run.h, or a room).
        int32_t pending_room() const { return pending_room_; }

    private:
        friend class HotCounters;
        friend class EventNestScope;
        friend void event_handlers_changed();
        friend void pending_room_set(int32_t room);
        friend void event_state_reset();
        friend void run_state_reset();
        Event() = default;
        Event(const Event&) = default;
        Event& operator=(const Event&) = default;
        ~Event() = default;

        int32_t depth_ = 0;
        uint64_t handlers_version_ = 0;
        int32_t pending_room_ = -1;
    };

    class Interpreter {
    public:
        // The compiled game's variable records by id, with their places.
        const code::detail::RecordPlace* record_places() const { return record_places_; }
        uint32_t record_place_count() const { return record_place_count_; }

    private:
        friend class HotCounters;
        friend void interpreter_publish_record_places(const code::detail::RecordPlace* places,
                                                      uint32_t count);
        friend void interpreter_state_reset();
        Interpreter() = default;
        Interpreter(const Interpreter&) = default;
        Interpreter& operator=(const Interpreter&) = default;
        ~Interpreter() = default;

        const code::detail::RecordPlace* record_places_ = nullptr;
        uint32_t record_place_count_ = 0;
    };

    HotCounters() = default;

    Base base;
    Data data;
    Code code;
    Object object;
    Event event;
    Interpreter interpreter;

private:
    // The one object is never copied or assigned whole; each group's reset clears it.
    HotCounters(const HotCounters&) = default;
    HotCounters& operator=(const HotCounters&) = default;
};
extern HotCounters g_hot;

// The base group's verbs. A profiled frame begins (the profiler's markers record) and ends.
inline void base_begin_profiled_frame() {
    g_hot.base.profiled_frame_ = true;
}
inline void base_end_profiled_frame() {
    g_hot.base.profiled_frame_ = false;
}
// Code runs, or is turned off.
inline void base_set_code_execution(bool runs) {
    g_hot.base.code_execution_ = runs;
}
