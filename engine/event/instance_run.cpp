#include "engine/event/instance_run.h"

void InstanceRun::walk() {
    const EventRunRoutine entry = resolved_.run != nullptr ? resolved_.run : run_each_routine;
    for (;;) {
        for (; at_ < list_.size(); ++at_) {
            const CInstance* instance = list_[at_];
            if (instance->is_live() && instance->creation_pass <= pass_) break;
        }
        if (at_ >= list_.size()) return;
        CInstance* instance = list_[at_];
        // The run entry takes this instance and the next ones, as far as they run the routine.
        if (resolved_.routine != nullptr && still_compiled(instance) &&
            (scopes_ || g_event.dispatch.depth < kMaxEventDepth)) {
            if (!scopes_) scopes_.emplace(resolved_);
            entry(*this);
            continue;
        }
        scopes_.reset();
        perform_resolved_in_full(resolved_, instance);
        if (at_ < list_.size() && list_[at_] == instance) ++at_;
    }
}

void run_each_routine(InstanceRun& run) {
    for (CInstance* instance = nullptr; (instance = run.next(instance)) != nullptr;)
        run.run_routine(instance);
}
