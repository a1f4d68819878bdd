#include "engine/event/instance_run.h"

#include "engine/base/hot_counters.h"

void InstanceRun::walk() {
    if (!counts_alarm()) return walk_list();
    const AlarmWalkScope walking(*alarm_clocks_, size_t(alarm_));
    walk_list();
}

void InstanceRun::walk_list() {
    // A run entry's moves do not ask who hears the box marks: it runs only while nothing does.
    const EventRunRoutine entry =
        resolved_.run != nullptr && !bbox_marks_heard() ? resolved_.run : run_each_routine;
    for (;;) {
        skip_to_taker();
        if (at_ >= list_.size()) return;
        CInstance* instance = instance_at_place(list_[at_]);
        if (counts_alarm()) AlarmWalkScope::reached(instance->list_order());
        // The run entry takes this instance and the next ones, as far as they run the routine.
        if (resolved_.routine != nullptr && compiled_routines_run() &&
            resolved_still_stands(resolved_, instance) && (scopes_ || g_hot.event.depth() < kMaxEventDepth)) {
            if (!scopes_) scopes_.emplace(resolved_);
            entry(*this);
            continue;
        }
        scopes_.reset();
        perform_resolved_in_full(resolved_, instance);
        past(list_, list_.size(), at_, instance);
    }
}

size_t InstanceRun::first_alarm_taker(const uint32_t* places, size_t size, size_t at, uint64_t pass,
                                      PlaceScan& scan) {
    for (; at + 1 < size; at += 2) {
        if (takes<true>(places[at], pass, scan)) return at;
        if (takes<true>(places[at + 1], pass, scan)) return at + 1;
    }
    if (at < size && !takes<true>(places[at], pass, scan)) ++at;
    return at;
}

void InstanceRun::skip_to_taker() {
    // No handler runs here: the list stays as it is.
    const uint32_t* places = list_.data();
    const size_t size = list_.size();
    size_t at = at_;
    // Held apart from the run, which the counts written might reach for all the compiler knows.
    const uint64_t pass = pass_;
    PlaceScan scan = alarm_scan();
    if (counts_alarm()) {
        at = first_alarm_taker(places, size, at, pass, scan);
        scan.report(*alarm_clocks_, size_t(alarm_));
    } else {
        while (at < size && !takes<false>(places[at], pass, scan)) ++at;
    }
    at_ = at;
}

template <class Taking>
void InstanceRun::run_each_routine_taking(InstanceRun& run) {
    Taking taking(run);
    for (CInstance* instance = nullptr; (instance = taking.next(instance)) != nullptr;)
        run.scopes_->code.run(run.resolved_.routine, instance, instance);
}

void InstanceRun::run_each_routine(InstanceRun& run) {
    if (run.counts_alarm())
        run_each_routine_taking<AlarmTaking>(run);
    else
        run_each_routine_taking<Taking>(run);
}
