#pragma once
// An event pass's run of one object's instances: the resolved handler, the scopes a run of its
// compiled routine keeps, and the place in the object's instance list. A compiled event's run entry
// takes the instances from it one after another under one frame of its own, while nothing hears
// the box marks (bbox_marks_heard()); an instance that needs more than the compiled routine ends the
// run entry, and the pass performs that one in full.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/code/code_object.h"
#include "engine/code/error_channel.h"
#include "engine/event/event_dispatch.h"
#include "engine/object/frame_fields.h"
#include "engine/object/instance.h"
#include "engine/object/instance_pool.h"

// The test of a run at each instance it passes, from the instance's place in the pool, reading the
// instance's rows only (frame_fields.h). A live instance
// made before the pass takes any other event; for an alarm's run it fires when its due frame is the
// clock's value, the due frames ahead of the clock give the nearest one, and one made during the
// pass keeps its count as it is (its due frame moves one on with the clock).
class PlaceScan {
public:
    PlaceScan(const AlarmClocks& clocks, size_t alarm)
        : rows_(instance_pool::row_at(0)),
          dues_(rows_ + frame_fields::Row::alarm_place(alarm)),
          now_(clocks.clock[alarm] + 1) {}

    // The place's row: the pool's first row found once, each place's from its place alone.
    [[gnu::always_inline]] frame_fields::Row row(uint32_t place) const {
        return frame_fields::Row(rows_ + instance_pool::row_offset_at(place));
    }
    [[gnu::always_inline]] bool due_in(uint32_t place, uint64_t pass) const {
        return row(place).due_from() <= pass;
    }
    // kAlarm, when not -1, is the scan's alarm, known where the walk is compiled.
    template <int kAlarm = -1>
    [[gnu::always_inline]] bool fires(uint32_t place, uint64_t pass) {
        int64_t& due = due_of<kAlarm>(place);
        const uint64_t from = row(place).due_from();
        if (from <= pass) [[likely]] {
            if (due == now_) return true;
            note(due);
            return false;
        }
        if (from != UINT64_MAX && due > 0) note(++due);
        return false;
    }
    // The nearest due frame ahead of the clock met, into the clocks'.
    void report(AlarmClocks& clocks, size_t alarm) const {
        if (nearest_ - 1 < clocks.nearest[alarm]) clocks.nearest[alarm] = nearest_ - 1;
    }

private:
    // The alarm's due frame plus one, as its column holds it (Row::alarm_place).
    template <int kAlarm>
    [[gnu::always_inline]] int64_t& due_of(uint32_t place) const {
        if constexpr (kAlarm < 0)
            return *reinterpret_cast<int64_t*>(dues_ + instance_pool::row_offset_at(place));
        else
            return *reinterpret_cast<int64_t*>(row(place).address() +
                                               frame_fields::Row::alarm_place(size_t(kAlarm)));
    }
    [[gnu::always_inline]] void note(int64_t due) {
        if (due > now_ && due < nearest_) nearest_ = due;
    }
    char* rows_;
    char* dues_;
    int64_t now_;
    int64_t nearest_ = INT64_MAX;
};

class InstanceRun {
public:
    // A run of an alarm's handler, given the clocks of the list's object, is a run of its firings:
    // the live instances made before the pass whose count reaches 0 as the clock steps take the
    // handler (frame_fields.h).
    // The list is of the instances' places in the pool (InstancePlaces::place_vector()).
    InstanceRun(const ResolvedEvent& resolved, const std::vector<uint32_t>& list, uint64_t pass,
                AlarmClocks* alarm_clocks = nullptr)
        : resolved_(resolved),
          list_(list),
          pass_(pass),
          alarm_(alarm_clocks != nullptr ? resolved.subtype : -1),
          alarm_clocks_(alarm_clocks) {}
    InstanceRun(const InstanceRun&) = delete;
    InstanceRun& operator=(const InstanceRun&) = delete;

    // The pass over the whole list: each live instance made before the pass, in list order while
    // handlers change the list. The event's scope (the nesting level and the saved event) and the
    // code run's scope are entered at the first instance that runs the compiled routine and kept
    // for the next ones; an instance that takes the full path leaves them.
    void walk();

    // An alarm's run: its entry takes the instances by AlarmTaking, or by AlarmTakingOf<alarm>.
    bool counts_alarm() const { return alarm_ >= 0; }
    bool counts_alarm(int32_t alarm) const { return alarm_ == alarm; }
    // A run long enough for a taking that asks for the records ahead (AheadTaking) to ask for any:
    // a shorter one is taken by Taking, without the test at each instance.
    bool asks_ahead() const { return untested_run_end(list_.size(), at_) > kAheadFrom; }
    // The line of an instance's record that such a taking asks for, as a distance from the
    // record's start: the one with all that a step event with fixed variables reads of the record
    // (the slot pointer, the layout and a few variables' slots, VQObjectBase).
    static constexpr size_t kRecordLineAhead = 0;

    // A run entry's hold on the run, made at the entry's start, at the instance the pass took: the
    // list, the place in it and what the tests read, kept where the routines it runs cannot reach
    // them, and the place handed back to the run when the entry returns. An alarm's run tests the
    // alarm as it goes (kAlarm). A run over many instances whose body reads their records (kAhead:
    // their variables) asks for the record of the instance a few places on as it gives one. An
    // alarm's run whose alarm is known where it is compiled (kAlarmIndex) finds the alarm's column
    // with no place of its own.
    template <bool kAlarm, bool kAhead = false, int kAlarmIndex = -1>
    class TakingOf {
    public:
        explicit TakingOf(InstanceRun& run)
            : run_(run),
              list_(run.list_),
              pass_(run.pass_),
              at_(run.at_),
              places_(list_.data()),
              size_(untested_run_end(list_.size(), at_)),
              stamp_(g_hot.object.run_stamp()),
              scan_(run.alarm_scan()),
              ahead_until_(kAhead && size_ > kAheadFrom ? size_ - kAheadBy : 0) {}
        ~TakingOf() {
            run_.at_ = at_;
            if constexpr (kAlarm) scan_.report(*run_.alarm_clocks_, size_t(run_.alarm_));
        }
        TakingOf(const TakingOf&) = delete;
        TakingOf& operator=(const TakingOf&) = delete;

        // The next live instance made before the pass after previous (null to begin with the one
        // the pass took, which is not tested again: its alarm is counted down once), with the
        // error flag cleared for its compiled routine. The event stays as the run's scope set it:
        // every handler run inside a routine sets its own and puts the run's back. Null at the end
        // of the list, or at an instance that takes the full path: the run entry returns there and
        // the pass goes on from that instance. While the runs' stamp stands, the list, the
        // instances' objects and the handlers are as the run found them and no room change was
        // asked for. After a change the entry returns past the previous instance (one that left
        // the list, changed object, moved the next one into its place): the pass reads the list
        // again and tests the next instance, as it does a run's first.
        CInstance* next(const CInstance* previous) {
            if (previous != nullptr) {
                if (stamp_ != g_hot.object.run_stamp()) [[unlikely]] {
                    past(list_, list_.size(), at_, previous);
                    return nullptr;
                }
            } else {
                code_clear_error_occurred();
                if constexpr (!kAlarm) given_ = places_[at_];
                return instance_at_place(places_[at_]);
            }
            // The place is walked in a local and kept where the walk stops: kept at every step,
            // it would cost the firing instances a flag and a store.
            size_t at = at_ + 1;
            for (; at < size_; ++at) {
                // The tests read the row found from the place, not the instance.
                const uint32_t place = places_[at];
                if (!takes<kAlarm, kAlarmIndex>(place, pass_, scan_)) continue;
                at_ = at;
                if constexpr (!kAlarm) given_ = place;
                CInstance* instance = instance_at_place(place);
                if constexpr (kAlarm) AlarmWalkScope::reached(scan_.row(place).get(frame_fields::kListOrder));
                if constexpr (kAhead)
                    if (at < ahead_until_)
                        __builtin_prefetch(
                            reinterpret_cast<const char*>(instance_at_place(places_[at + kAheadBy])) +
                            kRecordLineAhead);
                code_clear_error_occurred();
                return instance;
            }
            at_ = at;
            return nullptr;
        }
        // The row of the instance it gave last, found as its tests found it; an alarm's run, which
        // gives few of the instances it tests, finds it from the instance's address instead of
        // keeping each place it gives.
        [[gnu::always_inline]] frame_fields::Row row(const CInstance* instance) const {
            if constexpr (kAlarm)
                return frame_fields::Row::of(instance);
            else
                return scan_.row(given_);
        }
        // A fatal error in a routine of the run stops there, and the run goes on, when no code run
        // encloses this one; else it unwinds on.
        bool outermost() const { return run_.scopes_->code.outermost(); }

    private:
        // How far ahead a record's line (kRecordLineAhead) is asked for. Asked for 32 places on,
        // a frame of 100,000 bullets moved by their step event takes 1.3 ms, where their second
        // lines asked for 8 places on took 2.1. A run over fewer than kAheadFrom asks for none and
        // spends no instruction on it.
        static constexpr size_t kAheadBy = 32;

        InstanceRun& run_;
        const std::vector<uint32_t>& list_;
        const uint64_t pass_;
        size_t at_;
        const uint32_t* const places_;
        const size_t size_;
        const uint64_t stamp_;
        PlaceScan scan_;
        // The place of the instance given last (not kept by an alarm's run).
        uint32_t given_ = 0;
        // Records are asked for ahead while the place is below this.
        const size_t ahead_until_;
    };
    using Taking = TakingOf<false>;
    using AlarmTaking = TakingOf<true>;
    template <int kAlarm>
    using AlarmTakingOf = TakingOf<true, false, kAlarm>;
    using AheadTaking = TakingOf<false, true>;

private:
    static constexpr size_t kAheadFrom = 16384;
    // Moves the place to the next instance that takes the event, or to the list's end.
    void skip_to_taker();
    // The place of the first instance from `at` on that takes the alarm, or `size`. Most instances
    // of an alarm's run are passed over: two to a turn of the loop.
    static size_t first_alarm_taker(const uint32_t* places, size_t size, size_t at, uint64_t pass,
                                    PlaceScan& scan);
    // Whether the instance takes the event: live and made before the pass, and for an alarm's run
    // its count reaching 0 now. Every run finds the rows from the instances' places and reads
    // only the row's due pass (and for an alarm the alarm's due frame, `scan`), never the instance
    // itself: the instances it passes over stay out of the cache.
    template <bool kAlarm, int kAlarmIndex = -1>
    [[gnu::always_inline]] static bool takes(uint32_t place, uint64_t pass, PlaceScan& scan) {
        if constexpr (!kAlarm)
            return scan.due_in(place, pass);
        else
            return scan.fires<kAlarmIndex>(place, pass);
    }
    // The test of the run's alarm; of alarm 0 under no clock for any other run, which makes none.
    PlaceScan alarm_scan() const {
        static const AlarmClocks kNone;
        return alarm_clocks_ != nullptr ? PlaceScan(*alarm_clocks_, size_t(alarm_)) : PlaceScan(kNone, 0);
    }
    // The list walked, each instance the run takes reached by an alarm's walk.
    void walk_list();

    // The run entry of a compiled routine without one of its own: the routine for each instance,
    // the call-stack head back where the run started after each.
    static void run_each_routine(InstanceRun& run);
    template <class Taking>
    static void run_each_routine_taking(InstanceRun& run);

    struct Scopes {
        explicit Scopes(const ResolvedEvent& r) : event(r.holder, r.type, r.found_subtype) {}
        EventNestScope event;
        CodeRunScope code;
    };
    // After the instance under the cursor `at` was performed (the list now `size` long): one that
    // left the list (changed object) moved the next one into its place.
    static void past(const std::vector<uint32_t>& list, size_t size, size_t& at, const CInstance* instance) {
        if (at < size && list[at] == place_of_instance(instance)) ++at;
    }
    // Compiled routines run: the frame is not profiled and code runs. Neither turns on inside a
    // pass (profiling starts with a frame), so the pass asks once per run entry, not per instance.
    static bool compiled_routines_run() {
        return !g_hot.base.profiled_frame() && g_hot.base.code_execution();
    }

    ResolvedEvent resolved_;
    const std::vector<uint32_t>& list_;
    uint64_t pass_;
    const int32_t alarm_;  // an alarm's run; -1: any other event
    AlarmClocks* const alarm_clocks_;
    size_t at_ = 0;
    std::optional<Scopes> scopes_;
};
