#include "engine/timeline/timeline.h"

#include <algorithm>

#include "engine/code/event_handler.h"
#include "engine/data/action_list.h"
#include "engine/data/chunk_reader.h"

CTimeLine::~CTimeLine() {
    clear();
}

void CTimeLine::release(uintptr_t entry) {
    delete entry_event(entry);
}

int32_t CTimeLine::step_at(int32_t i) const {
    return i >= 0 && i < get_moment_count() ? steps[size_t(i)] : 0;
}

uintptr_t CTimeLine::event_at(int32_t i) const {
    return i >= 0 && i < get_moment_count() ? events[size_t(i)] : 0;
}

int32_t CTimeLine::find_moment_at_or_after(double position) const {
    const auto it = std::lower_bound(steps.begin(), steps.end(), position,
                                     [](int32_t step, double p) { return double(step) < p; });
    return int32_t(it - steps.begin());
}

int32_t CTimeLine::find_moment_at_or_before(double position) const {
    const auto it = std::upper_bound(steps.begin(), steps.end(), position,
                                     [](double p, int32_t step) { return p < double(step); });
    return int32_t(it - steps.begin()) - 1;
}

int32_t CTimeLine::find_moment(int32_t step) const {
    const int32_t i = find_moment_at_or_after(step);
    return i < get_moment_count() && steps[size_t(i)] == step ? i : -1;
}

void CTimeLine::add_moment_script(int32_t step, int32_t script) {
    const int32_t before = find_moment_at_or_before(step);
    if (before >= 0 && steps[size_t(before)] == step) return;
    const size_t at = size_t(before + 1);
    steps.insert(steps.begin() + ptrdiff_t(at), step);
    events.insert(events.begin() + ptrdiff_t(at), uintptr_t(script) * 2 + 1);
}

void CTimeLine::set_moment_script(int32_t step, int32_t script) {
    const int32_t i = find_moment(step);
    if (i < 0) return;
    release(events[size_t(i)]);
    events[size_t(i)] = uintptr_t(script) * 2 + 1;
}

void CTimeLine::delete_moment(int32_t step) {
    const int32_t i = find_moment(step);
    if (i < 0) return;
    release(events[size_t(i)]);
    events.erase(events.begin() + i);
    steps.erase(steps.begin() + i);
}

void CTimeLine::clear() {
    for (uintptr_t entry : events) release(entry);
    events.clear();
    steps.clear();
}

bool CTimeLine::load(ChunkReader& reader, uint32_t offset) {
    clear();
    const uint32_t count = reader.U32(offset + 4);
    if (!reader.Array(offset + 8, count, 8)) return false;
    steps.resize(count);
    events.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        steps[i] = reader.I32(offset + 8 + 8 * size_t(i));
        const std::vector<int32_t> codes = read_action_codes(reader, reader.U32(offset + 12 + 8 * size_t(i)));
        auto* event = new CEvent();
        event->load_code(codes.empty() ? -1 : codes.front());
        events[i] = reinterpret_cast<uintptr_t>(event);
    }
    return reader.Ok();
}
