#include "engine/event/instance_run.h"

#include "engine/base/hot_counters.h"

void InstanceRun::walk() {
    const EventRunRoutine entry = resolved_.run != nullptr ? resolved_.run : run_each_routine;
    for (;;) {
        while (at_ < list_.size() && !list_[at_]->due_in(pass_)) ++at_;
        if (at_ >= list_.size()) return;
        CInstance* instance = list_[at_];
        // The run entry takes this instance and the next ones, as far as they run the routine.
        if (resolved_.routine != nullptr && compiled_routines_run() &&
            resolved_still_stands(resolved_, instance) && (scopes_ || g_hot.event.depth < kMaxEventDepth)) {
            if (!scopes_) scopes_.emplace(resolved_);
            entry(*this);
            continue;
        }
        scopes_.reset();
        perform_resolved_in_full(resolved_, instance);
        past(list_, list_.size(), at_, instance);
    }
}

void InstanceRun::run_each_routine(InstanceRun& run) {
    Taking taking(run);
    for (CInstance* instance = nullptr; (instance = taking.next(instance)) != nullptr;)
        run.scopes_->code.run(run.resolved_.routine, instance, instance);
}
