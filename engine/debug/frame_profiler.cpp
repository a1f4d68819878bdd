/*
 * Times nested markers into a tree held in g_debug.profiler and turns it into a text report or a
 * reply on a buffer. A push descends to the child node for its key, and the matching pop adds the
 * elapsed time there and climbs back. Each frame runs from profiler_begin_frame to
 * profiler_end_frame, with the step pair in between, and totals build up over frames. Dumping
 * leaves the totals alone, while profiler_write_frames empties them. Times are taken on a clock
 * from which the cost of the pushes has been subtracted.
 */
#include "engine/debug/frame_profiler.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/command_line.h"
#include "engine/base/hot_counters.h"
#include "engine/base/steady_clock.h"
#include "engine/base/text_builder.h"
#include "engine/buffer/ibuffer.h"
#include "engine/code/code_object.h"
#include "engine/code/consoles.h"
#include "engine/code/function_table.h"
#include "engine/data/game_header.h"
#include "engine/debug/debug_state.h"
#include "engine/io/load_save.h"
#include "engine/support/platform_services.h"
#include "engine/support/runner_paths.h"

namespace {

// Indexed by section id, so the order here must follow the ids that callers pass with
// kProfileGroupSection.
constexpr const char* kSectionNames[kProfileSectionCount] = {"HandleCollision",
                                                             "Collision_Instance",
                                                             "Compute_BoundingBox",
                                                             "PreciseCollision",
                                                             "HandleStep",
                                                             "HandleInstanceMovement",
                                                             "PhysicsWorldUpdate",
                                                             "UpdateActiveLists",
                                                             "HandleAlarm",
                                                             "HandleMouse",
                                                             "HandleOther",
                                                             "ParticleSystem_UpdateAll",
                                                             "DrawRoom",
                                                             "DrawTheRoom",
                                                             "GraphicsFlush",
                                                             "SpriteDraw",
                                                             "SpriteDrawSimple",
                                                             "SoundTick",
                                                             "ProcessMessages",
                                                             "Mainloop_Process",
                                                             "RoomSpeedSync",
                                                             "DoAStep",
                                                             "RoundTrip",
                                                             "ProfileCode",
                                                             "TickDebugger",
                                                             "Start_Frame",
                                                             "End_Frame"};

// Platform names by platform code.
constexpr const char* kPlatformNames[] = {"Win32"};

// These three sizes are only reserved up front; the vectors still grow beyond them.
constexpr size_t kInitialMarkers = 10;
constexpr size_t kInitialNodes = 128;
constexpr size_t kInitialSampleWords = 32768;

// Packs the group into the top 4 bits and the id into the low 28, so group 1 with id 5 gives
// 0x10000005. Ids that differ only above bit 27 would share a key.
uint32_t node_key(int32_t group, int32_t id) {
    return (uint32_t(group) << 28) | (uint32_t(id) & 0x0FFFFFFFu);
}

// Nodes refer to each other by index, with -1 for no link, so the links survive when the vector
// moves its storage. A reference to a node does not survive this call.
int32_t add_node(uint32_t key) {
    g_debug.profiler.nodes.push_back({key, 0, 0, -1, -1, 0});
    return int32_t(g_debug.profiler.nodes.size()) - 1;
}

// Node 0 is the root and stands for no marker, so it must be added straight after the clear. The
// open markers go too, because they hold indices into the old tree.
void reset_tree() {
    g_debug.profiler.nodes.clear();
    g_debug.profiler.nodes.reserve(kInitialNodes);
    add_node(0);
    g_debug.profiler.current_node = 0;
    g_debug.profiler.markers.clear();
}

// A plain file name: no folder part, nothing that names a folder.
bool plain_file_name(const char* name) {
    // "report.txt" passes; an empty name, "." and ".." do not, nor does anything with a slash of
    // either kind, such as "logs/report.txt".
    if (name[0] == '\0' || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    return std::strpbrk(name, "/\\") == nullptr;
}

// Appends one line (cut to 1022 characters) and its line break.
void append_line(TextBuilder* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void append_line(TextBuilder* text, const char* format, ...) {
    char line[1023];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    TextBuilder_Append(text, line);
    // Added apart from the formatted text, so a line that was cut still ends with its break.
    TextBuilder_Append(text, "\n");
}

// The report name of a marker key.
std::string entry_name(uint32_t key, const std::vector<const char*>& code_names) {
    // Undoes node_key. A section or routine id outside its table, a routine without a name and an
    // unknown built-in all end up as "<?>".
    const int32_t group = int32_t(key >> 28), id = int32_t(key & 0x0FFFFFFFu);
    if (group == kProfileGroupSection && id < kProfileSectionCount)
        return std::string("[") + kSectionNames[id] + "]";
    if (group == kProfileGroupCode && size_t(id) < code_names.size() && code_names[size_t(id)] != nullptr)
        return code_names[size_t(id)];
    if (group == kProfileGroupBuiltin) {
        if (const RFunction* entry = Function_Entry(id)) return entry->name;
    }
    return "<?>";
}

void write_s32(IBuffer* buffer, int64_t v) {
    // Values travel as doubles, which hold every 32-bit integer exactly. The cast first reduces
    // wider counters to their low 32 bits.
    ScriptValue value{double(int32_t(v))};
    buffer->Write(BUFFER_S32, &value);
}
void write_u32(IBuffer* buffer, uint64_t v) {
    ScriptValue value{double(uint32_t(v))};
    buffer->Write(BUFFER_U32, &value);
}
void write_f32(IBuffer* buffer, double v) {
    ScriptValue value(v);
    buffer->Write(BUFFER_F32, &value);
}

}  // namespace

const char* profiler_section_name(int32_t id) {
    return id >= 0 && id < kProfileSectionCount ? kSectionNames[id] : nullptr;
}

// Any earlier session is closed first, which writes its last report if it had a dump file. A
// usable dump name also enables profiling at once; a refused name leaves the profiler set up
// without a dump.
void profiler_init(const char* dump_file, int32_t dump_period) {
    profiler_free();
    Profiler& p = g_debug.profiler;
    p = Profiler();
    p.initialised = true;
    p.dump_period = dump_period;
    if (dump_file != nullptr && dump_file[0] != '\0') {
        if (plain_file_name(dump_file)) {
            p.dump_requested = true;
            p.enabled = true;
            std::snprintf(p.dump_file, sizeof p.dump_file, "%s", dump_file);
        } else {
            DebugConsole.Output(
                "Profile dump refused: \"%s\" is not a plain file name (the file is written in the save "
                "area)\n",
                dump_file);
        }
    }
    // The sample log and the dump file exclude each other. The log grows with each profiled frame
    // until profiler_write_frames empties it.
    p.sample_log_on = !p.dump_requested && !GameHeader().layer_mode;
    if (p.sample_log_on) p.sample_log.reserve(kInitialSampleWords);
    p.markers.reserve(kInitialMarkers);
    reset_tree();
    // No frame counts as profiled until profiler_begin_frame opens one, so a set-up in the middle
    // of a frame does not record half of it.
    base_end_profiled_frame();
    profile_marker_set_recorder(profiler_push, profiler_pop);
}

void profiler_run_start() {
    if (GameHeader().debugger_off != 0) {
        profiler_free();
        return;
    }
    const CommandLineOptions& options = CommandLine_Options();
    profiler_init(options.profile_dump_file.c_str(), options.profile_dump_frames);
}

// Decides for the whole frame whether it is profiled; enabling or resuming therefore takes effect
// at the next call.
void profiler_begin_frame() {
    Profiler& p = g_debug.profiler;
    if (!p.initialised || !p.enabled || p.suspended) {
        base_end_profiled_frame();
        // Zero marks a break in profiling, so the time spent unprofiled is not added to the wall
        // time when frames resume.
        p.last_frame_start = 0;
        return;
    }
    base_begin_profiled_frame();
    p.in_frame = true;
    // Kept before the reset so that profiler_frame_overhead can report the finished frame while
    // the new one gathers its own.
    p.published_overhead = p.overhead;
    p.overhead = 0;
    p.frame_step_time = 0;
    // Markers left open by the last frame are dropped, since their start times were taken against
    // the overhead that was just zeroed.
    p.markers.clear();
    p.current_node = 0;
    const int64_t now = steady_microseconds();
    // Wall time runs from one frame start to the next, so it includes whatever happens between
    // frames; total_frame_time stops at profiler_end_frame.
    if (p.last_frame_start != 0) p.total_wall_time += now - p.last_frame_start;
    p.last_frame_start = now;
}

int64_t profiler_frame_overhead() {
    return g_debug.profiler.initialised ? g_debug.profiler.published_overhead : 0;
}

// The same marker under two different parents gets two nodes, while repeated calls along one path
// share a node. Children are searched in sequence, and a new one joins the end, so siblings stand
// in the order they were first met.
void profiler_push(int32_t group, int32_t id) {
    Profiler& p = g_debug.profiler;
    // The recorder stays registered after profiler_free, so calls can arrive when there is no root
    // node to index.
    if (!p.initialised) return;
    const int64_t t0 = steady_microseconds();
    const uint32_t key = node_key(group, id);
    int32_t previous = -1;
    int32_t node = p.nodes[size_t(p.current_node)].first_child;
    while (node >= 0 && p.nodes[size_t(node)].key != key) {
        previous = node;
        node = p.nodes[size_t(node)].next_sibling;
    }
    if (node < 0) {
        // This may move the nodes, which is why the links below are set through fresh index
        // lookups.
        node = add_node(key);
        if (previous < 0)
            p.nodes[size_t(p.current_node)].first_child = node;
        else
            p.nodes[size_t(previous)].next_sibling = node;
    }
    p.current_node = node;
    p.markers.push_back({group, id, node, 0});
    p.overhead += steady_microseconds() - t0;
    // The start is stored with the overhead so far taken off. A marker opened at 1000 with
    // overhead 20 stores 980; closed at 1500 with overhead 50 it yields 1450 - 980 = 470, leaving
    // out the 30 spent in nested pushes.
    p.markers.back().start = steady_microseconds() - p.overhead;
}

void profiler_pop() {
    Profiler& p = g_debug.profiler;
    // A pop without an open marker is ignored, for instance when profiler_begin_frame has already
    // cleared the stack.
    if (p.markers.empty()) return;
    const ProfileMarkerEntry entry = p.markers.back();
    p.markers.pop_back();
    const int64_t elapsed = steady_microseconds() - p.overhead - entry.start;
    ProfileNode& node = p.nodes[size_t(entry.node)];
    ++node.calls;
    // The elapsed time includes nested markers. It is held at 0 or above because a negative value
    // would turn into a huge unsigned one.
    node.total_time += uint64_t(std::max<int64_t>(elapsed, 0));
    node.frame_time += int32_t(elapsed);
    p.current_node = p.markers.empty() ? 0 : p.markers.back().node;
}

void profiler_begin_step() {
    if (!g_hot.base.profiled_frame()) return;
    // Read before the push, on the same overhead-free clock that profiler_end_step uses.
    g_debug.profiler.step_start = steady_microseconds() - g_debug.profiler.overhead;
    profiler_push(kProfileGroupSection, kProfileDoAStep);
}

void profiler_end_step() {
    if (!g_hot.base.profiled_frame()) return;
    // Closes the marker opened by profiler_begin_step, so markers opened during the step must
    // already be closed; otherwise the time goes to the wrong node.
    profiler_pop();
    Profiler& p = g_debug.profiler;
    p.frame_step_time = steady_microseconds() - p.overhead - p.step_start;
    p.total_step_time += p.frame_step_time;
}

void profiler_end_frame() {
    Profiler& p = g_debug.profiler;
    // Cleared before the early return, so a frame cut short by profiler_suspend or profiler_enable
    // does not block profiler_write_frames.
    p.in_frame = false;
    if (!g_hot.base.profiled_frame()) return;
    base_end_profiled_frame();
    ++p.frame_count;
    const int64_t now = steady_microseconds();
    const int64_t frame_time = now - p.last_frame_start - p.overhead;
    p.total_frame_time += frame_time;
    if (p.sample_log_on) {
        const size_t count = p.nodes.size();
        p.sample_log.push_back(uint32_t(frame_time));
        p.sample_log.push_back(uint32_t(p.frame_step_time));
        // Each frame logs three words, then three per node if there is more than the root. A tree
        // of 4 nodes takes 3 + 4 * 3 = 15 words.
        p.sample_log.push_back(uint32_t(count));
        if (count > 1) {
            for (const ProfileNode& node : p.nodes) {
                // Keys are logged as group * 100000 + id, so 0x10000005 becomes 100005.
                p.sample_log.push_back(uint32_t((node.key >> 28) * 100000 + (node.key & 0x0FFFFFFFu)));
                p.sample_log.push_back(uint32_t(node.frame_time));
                // The sibling takes the high half and the child the low half, with 0xFFFF for
                // none: sibling 5 and no child give 0x0005FFFF.
                p.sample_log.push_back((uint32_t(node.next_sibling) << 16) |
                                       (uint32_t(node.first_child) & 0xFFFFu));
            }
        }
    }
    // Without the log the frame times are dropped, so they never add up past their width.
    for (ProfileNode& node : p.nodes) node.frame_time = 0;
    // The period is in seconds. The first profiled frame only sets the time base; with a period of
    // 10, a dump follows once more than 10,000,000 microseconds have passed. With a period of 0 or
    // less, the report is left to profiler_free or a direct call to profiler_dump.
    if (p.dump_requested && p.dump_period > 0) {
        if (p.last_dump_time == 0) {
            p.last_dump_time = now;
        } else if (now - p.last_dump_time > int64_t(p.dump_period) * 1000000) {
            profiler_dump();
            p.last_dump_time = now;
        }
    }
}

void profiler_suspend(bool suspended) {
    g_debug.profiler.suspended = suspended;
    // The current frame stops being profiled at once, and profiler_end_frame then leaves it out of
    // the frame count and totals.
    if (suspended) base_end_profiled_frame();
}

void profiler_enable(bool enabled) {
    if (!g_debug.profiler.initialised) return;
    g_debug.profiler.enabled = enabled;
    if (!enabled) base_end_profiled_frame();
}

// Writes the totals gathered since set-up or the last reset and changes none of them, so
// successive reports are cumulative.
void profiler_dump() {
    const Profiler& p = g_debug.profiler;
    if (!p.dump_requested) return;
    const std::string path = SavePath_Map(p.dump_file);
    DebugConsole.Output("Dumping profile data to %s\n", path.c_str());

    struct Merged {
        uint32_t key;
        uint64_t calls, total;
    };
    // The report lists markers, not paths: nodes with 300 and 200 microseconds under different
    // parents become one row of 500. A marker nested inside itself has its inner time counted in
    // both nodes. The loop starts at 1 to pass over the root.
    std::vector<Merged> merged;
    for (size_t i = 1; i < p.nodes.size(); ++i) {
        const ProfileNode& n = p.nodes[i];
        auto found =
            std::find_if(merged.begin(), merged.end(), [&](const Merged& m) { return m.key == n.key; });
        if (found == merged.end())
            merged.push_back({n.key, n.calls, n.total_time});
        else
            found->calls += n.calls, found->total += n.total_time;
    }
    // Longest total first; rows with equal totals keep the order in which their markers were first
    // met.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const Merged& a, const Merged& b) { return a.total > b.total; });

    // Built once so that each row finds its routine by index. Gaps in the numbering stay null.
    std::vector<const char*> code_names;
    for (CCode* code = code_list_head(); code != nullptr; code = code->next) {
        if (code->index < 0) continue;
        if (size_t(code->index) >= code_names.size()) code_names.resize(size_t(code->index) + 1, nullptr);
        code_names[size_t(code->index)] = code->name;
    }

    // With no frame or no call yet the averages are 0, not a division by zero.
    const double frames = p.frame_count > 0 ? double(p.frame_count) : 0.0;
    auto per_frame = [&](double v) { return frames > 0 ? v / frames : 0.0; };
    const int platform = os_type_code();
    const char* platform_name =
        platform >= 0 && size_t(platform) < std::size(kPlatformNames) ? kPlatformNames[platform] : "?";
    const char* game_path = GameFilePath_Get();

    TextBuilder text;
    append_line(&text, "%s (%s)\n", game_path != nullptr ? game_path : "", platform_name);
    append_line(&text, "%-30s %d", "Frame Count:", p.frame_count);
    append_line(&text, "%-30s %d", "Frame total ms:", int32_t(p.total_frame_time / 1000));
    append_line(&text, "%-30s %.2f",
                "Average frame time(ms):", per_frame(double(p.total_frame_time) / 1000.0));
    append_line(&text, "%-30s %.2f", "Average step time(ms):", per_frame(double(p.total_step_time) / 1000.0));
    append_line(&text, "%s", "");
    append_line(&text, "%-50s %-12s %-12s %s", "CALL", "MS/FRAME", "MS/CALL", "CALLS/FRAME");
    for (const Merged& m : merged) {
        // With 6000 microseconds, 3 calls and 2 frames, a row shows 3.000 ms per frame, 2.000 ms
        // per call and 1.500 calls per frame.
        const double per_call = m.calls > 0 ? double(m.total) / double(m.calls) / 1000.0 : 0.0;
        append_line(&text, "%-50s %-12.3f %-12.3f %.3f", entry_name(m.key, code_names).c_str(),
                    per_frame(double(m.total)) / 1000.0, per_call, per_frame(double(m.calls)));
    }
    // The write takes the bare file name; the mapped path above serves only the console message.
    if (!SaveFile_Write(p.dump_file, text.buffer, size_t(text.length)))
        DebugConsole.Output("...FAILED to open file\n");
    TextBuilder_Free(&text);
}

// This is the live vector, so a later push or reset can change it or move its elements.
const std::vector<ProfileNode>& profiler_nodes() {
    return g_debug.profiler.nodes;
}

void profiler_write_frames(IBuffer* buffer) {
    Profiler& p = g_debug.profiler;
    if (buffer == nullptr) return;
    // A single 0 is the whole reply when nothing is ready. A frame in progress is refused as well,
    // because the reset below would remove nodes that open markers still point to.
    if (!p.initialised || p.in_frame || p.frame_count <= 0) {
        write_s32(buffer, 0);
        return;
    }
    write_s32(buffer, p.frame_count);
    write_f32(buffer, double(p.total_frame_time) / 1000.0);
    write_f32(buffer, double(p.total_step_time) / 1000.0);
    write_f32(buffer, double(p.total_wall_time) / 1000.0);
    write_s32(buffer, int64_t(p.nodes.size()));
    // A count of 1 means the root alone, and no node records follow it.
    if (p.nodes.size() > 1) {
        for (const ProfileNode& node : p.nodes) {
            write_u32(buffer, (node.key >> 28) * 100000 + (node.key & 0x0FFFFFFFu));
            write_u32(buffer, node.calls);
            write_u32(buffer, node.total_time);
            write_s32(buffer, node.first_child);
            write_s32(buffer, node.next_sibling);
        }
    }
    if (p.sample_log_on) {
        write_u32(buffer, 1);
        // The number of words is not sent. A reader walks the log by the frame count above and the
        // node count in each frame's entry, which can grow from frame to frame.
        buffer->buffer_write_bytes(p.sample_log.data(), int32_t(p.sample_log.size()), 4);
    } else {
        write_u32(buffer, 0);
    }
    // The log and the frame count must be emptied together, since one is read by the other. The
    // next request gets 0 until another profiled frame has ended.
    p.frame_count = 0;
    p.total_frame_time = p.total_step_time = p.total_wall_time = 0;
    reset_tree();
    p.sample_log.clear();
}

void profiler_free() {
    Profiler& p = g_debug.profiler;
    if (!p.initialised) return;
    // Must come before the reset, which discards the tree and the dump file name. A second call
    // finds the profiler uninitialised and does nothing.
    if (p.dump_requested) profiler_dump();
    p = Profiler();
    base_end_profiled_frame();
}
