/*
 * Holds achievements and scores in a queue that is also written to a save file, and sends them one
 * at a time from AchievementQueue_Tick. The tick is a state machine: 0 posts the head, 1 waits for
 * AchievementQueue_ReportOutcome, 2 removes the sent entry, 3 moves a failed one to the back and 4
 * counts down a pause. It does nothing while the service is unavailable, as
 * achievement_services_init leaves it. The script built-ins do not use the queue but call the
 * posters directly, which are empty on this platform.
 */
#include "engine/function/achievement_queue.h"

#include <cstring>
#include <list>
#include <utility>

#include "engine/base/memory_manager.h"
#include "engine/base/mutex.h"
#include "engine/code/argument_getters.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/function/function_state.h"
#include "engine/io/load_save.h"

namespace {

CMutex& cache_lock() {
    if (g_function.achievement_cache_lock == nullptr)
        g_function.achievement_cache_lock = new CMutex("comsachievementcache");
    return *g_function.achievement_cache_lock;
}

// Lowest byte first, whatever the processor's order: 0x01020304 is stored as 04 03 02 01. get_u32
// reads the same order, so the two must change together.
void put_u32(std::vector<uint8_t>& bytes, uint32_t x) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(x >> (8 * i)));
}

uint32_t get_u32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Platform posters: this platform has no achievement service.
bool post_queued_achievement(int32_t, const char*, uint32_t) {
    return false;
}
bool post_queued_score(int32_t, const char*, float) {
    return false;
}
void post_achievement(const char*, float) {}
void post_increment(const char*, float) {}
void post_score(const char*, int32_t) {}
void post_event(const char*) {}

void remove_head_and_write() {
    g_function.achievements.entries.pop_front();
    g_function.achievements.in_flight = false;
    AchievementCache_Write();
}

}  // namespace

std::string AchievementCache_FileName() {
    return std::string("player") + "achievementcache.dat";
}

namespace {

// Adds in memory only and returns false when the queue is full. The caller decides when to write
// the file.
bool append_entry(int32_t kind, std::string name, uint32_t value) {
    if (int64_t(g_function.achievements.entries.size()) > kAchievementQueueLimit) return false;
    g_function.achievements.entries.push_back({kind, std::move(name), value});
    return true;
}

}  // namespace

// A null name is stored as an empty one. When the queue is full the entry is dropped and the file
// is not written.
void AchievementQueue_Add(int32_t kind, const char* name, uint32_t value) {
    if (append_entry(kind, name != nullptr ? name : "", value)) AchievementCache_Write();
}

void AchievementCache_Write() {
    size_t total = 0;
    // A record is the kind (4 bytes), the name, a 0 byte and the value (4 bytes), so the name
    // "abc" takes 3 + 9 = 12 bytes.
    for (const AchievementCacheEntry& entry : g_function.achievements.entries) total += entry.name.size() + 9;
    if (total == 0) return;
    std::vector<uint8_t> bytes;
    bytes.reserve(total);
    for (const AchievementCacheEntry& entry : g_function.achievements.entries) {
        put_u32(bytes, uint32_t(entry.kind));
        bytes.insert(bytes.end(), entry.name.begin(), entry.name.end());
        bytes.push_back(0);
        put_u32(bytes, entry.value);
    }
    SaveFile_Write(AchievementCache_FileName().c_str(), bytes.data(), bytes.size());
}

bool AchievementCache_Load() {
    // Loading into a queue in use would mix old records with new ones, so only an empty queue is
    // filled.
    if (!g_function.achievements.entries.empty()) return false;
    size_t size = 0;
    auto* bytes = static_cast<uint8_t*>(SaveFile_Load(AchievementCache_FileName().c_str(), &size));
    if (bytes == nullptr) return false;
    // Each length is checked before it is read, and a record cut short ends the loop with the
    // earlier ones kept. For the name "abc" at offset 0, the name starts at 4, its 0 byte is at 7,
    // the value is at 8 and the next record at 12.
    size_t at = 0;
    while (at < size) {
        // kind, at least the end byte of the name, value
        if (size - at < 9) break;
        const int32_t kind = int32_t(get_u32(bytes + at));
        const uint8_t* name = bytes + at + 4;
        const void* end = std::memchr(name, 0, size - at - 4);
        if (end == nullptr) break;
        const size_t length = static_cast<const uint8_t*>(end) - name;
        if (size - at - 4 - length - 1 < 4) break;
        const uint32_t value = get_u32(name + length + 1);
        append_entry(kind, std::string(reinterpret_cast<const char*>(name), length), value);
        at += length + 9;
    }
    // The loaded buffer belongs to this function. The entries hold their own copies of the names,
    // so it can go now.
    MemFree(bytes);
    // One write after the parse leaves the file as a write per record would, without the
    // quadratic cost on a long queue.
    AchievementCache_Write();
    return false;
}

// Clears the memory only and leaves the save file and the available flag alone. With the state
// back at 0, an outcome still on its way is ignored.
void AchievementQueue_Clear() {
    g_function.achievements.entries.clear();
    g_function.achievements.state = 0;
    g_function.achievements.in_flight = false;
    g_function.achievements.back_off = 0;
}

void AchievementService_SetAvailable(bool available) {
    g_function.achievements.available = available;
}

bool AchievementService_Available() {
    return g_function.achievements.available;
}

std::vector<AchievementCacheEntry> AchievementQueue_Entries() {
    return {g_function.achievements.entries.begin(), g_function.achievements.entries.end()};
}

int AchievementQueue_TickState() {
    return g_function.achievements.state;
}

void AchievementQueue_ReportOutcome(bool success) {
    CMutexLock lock(cache_lock());
    // An outcome counts only while an entry is waiting for one; a late or repeated report changes
    // nothing.
    if (g_function.achievements.state == 1) g_function.achievements.state = success ? 2 : 3;
}

void AchievementQueue_Tick() {
    if (!g_function.achievements.available || g_function.achievements.entries.empty()) return;
    CMutexLock lock(cache_lock());
    switch (g_function.achievements.state) {
        case 0: {
            AchievementCacheEntry& head = g_function.achievements.entries.front();
            g_function.achievements.in_flight = true;
            // Set before posting, because AchievementQueue_ReportOutcome ignores outcomes in any
            // other state.
            g_function.achievements.state = 1;
            if (head.kind == kAchievementKindAchievement) {
                post_queued_achievement(head.kind, head.name.c_str(), head.value);
            } else if (head.kind == 2 || head.kind == 3) {
                // For scores the 32-bit value holds the bits of a float, which are copied and not
                // converted: 0x3F800000 becomes 1.0.
                float score;
                std::memcpy(&score, &head.value, sizeof score);
                post_queued_score(head.kind, head.name.c_str(), score);
            } else {
                // An unknown kind can never be sent, so it is removed at once. The reference head
                // is dangling after this call and must not be read again.
                remove_head_and_write();
                g_function.achievements.back_off = kAchievementBackOffFrames;
                g_function.achievements.state = 4;
            }
            break;
        }
        case 1:
            break;
        case 2:
            remove_head_and_write();
            g_function.achievements.state = 0;
            break;
        case 3: {
            g_function.achievements.back_off = kAchievementBackOffFrames;
            g_function.achievements.state = 4;
            // Moves the failed entry to the back by relinking its node, so it does not hold up the
            // others. A lone entry stays where it is.
            g_function.achievements.entries.splice(g_function.achievements.entries.end(),
                                                   g_function.achievements.entries,
                                                   g_function.achievements.entries.begin());
            g_function.achievements.in_flight = false;
            AchievementCache_Write();
            break;
        }
        case 4:
            // A pause of 2 takes two ticks to count down and a third to return to state 0; the
            // fourth posts. The count stands still while the queue is empty or the service
            // unavailable, as the tick returns early.
            if (g_function.achievements.back_off > 0)
                --g_function.achievements.back_off;
            else
                g_function.achievements.state = 0;
            break;
        default:
            break;
    }
}

void achievement_services_init() {
    // Makes the lock now, so the later users find it in place.
    cache_lock();
    // Has to come before the load, which refuses a queue that has entries.
    AchievementQueue_Clear();
    AchievementCache_Load();
    AchievementService_SetAvailable(false);
}

namespace {

// (name, real) checks shared by the posting built-ins; true when the call may go on.
bool check_name_and_real(int argc, ScriptValue* args) {
    if (argc != 2) {
        ShowRuntimeError("Illegal argument count", false);
        return false;
    }
    if (args[0].kind_of() != VALUE_STRING || args[1].kind_of() != VALUE_REAL) {
        ShowRuntimeError("Illegal argument type", false);
        return false;
    }
    return true;
}

void f_achievement_available(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_real(&result, g_function.achievements.available ? 1.0 : 0.0);
}

void f_achievement_post(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // Set first, so the result is 0 also when the check fails or the service is unavailable.
    value_set_real(&result, 0.0);
    if (check_name_and_real(argc, args) && g_function.achievements.available)
        post_achievement(value_get_text(&args[0]), float(args[1].real));
}

void f_achievement_increment(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    value_set_real(&result, 0.0);
    if (check_name_and_real(argc, args) && g_function.achievements.available)
        post_increment(value_get_text(&args[0]), float(args[1].real));
}

void f_achievement_post_score(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    value_set_real(&result, 0.0);
    if (check_name_and_real(argc, args) && g_function.achievements.available)
        post_score(value_get_text(&args[0]), arg_int32(args, 1));
}

void f_achievement_event(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    OutputConsole.Output("Calling F_Quoxa_AchievementEvent\n");
    post_event(arg_string(args, 0));
    value_set_real(&result, 0.0);
}

}  // namespace

void register_achievement_functions(const BuiltinContext& builtins) {
    // Some routines are listed under two names, so a change to one of them affects both built-ins.
    static constexpr BuiltinEntry kEntries[] = {
        {"achievement_available", f_achievement_available, 0, 0},
        {"Quoxa_AchievementsAvailable", f_achievement_available, 0, 0},
        {"achievement_post", f_achievement_post, 2, 0},
        {"Quoxa_PostAchievement", f_achievement_post, 2, 0},
        {"achievement_increment", f_achievement_increment, 2, 0},
        {"achievement_post_score", f_achievement_post_score, 2, 0},
        {"Quoxa_PostScore", f_achievement_post_score, 2, 0},
        {"achievement_event", f_achievement_event, 1, 0},
    };
    add_builtins(builtins, kEntries);
}
