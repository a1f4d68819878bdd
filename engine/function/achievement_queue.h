#pragma once
// Achievements and leaderboard scores waiting for a platform achievement service, kept across runs in
// the save-area file "player" + "achievementcache.dat": records of (u32 kind LE, zero-ended name,
// u32 value LE), head first, no header. This platform has no such service, so the queue holds only
// what the file held and is written back at shut-down.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/code/builtin_registrar.h"
#include "engine/function/achievement_queue_types.h"

constexpr int32_t kAchievementKindAchievement = 1;
constexpr int32_t kAchievementQueueLimit = 2048;
constexpr int32_t kAchievementBackOffFrames = 600;

// The cache file's name in the save area.
std::string AchievementCache_FileName();

// Appends (unless more than 2048 entries are queued) and writes the whole file.
void AchievementQueue_Add(int32_t kind, const char* name, uint32_t value);
// Writes every entry when the queue is not empty; an empty queue leaves the file alone.
void AchievementCache_Write();
// Only into an empty queue; a record running past the end of the file ends the parse. Returns false.
bool AchievementCache_Load();
void AchievementQueue_Clear();
void AchievementService_SetAvailable(bool available);
bool AchievementService_Available();
// A copy of the queue, head first.
std::vector<AchievementCacheEntry> AchievementQueue_Entries();

// Tick states: 0 idle, 1 posted, 2 reported success, 3 reported failure, 4 back-off.
int AchievementQueue_TickState();
// The platform service reports the outcome of the post in flight (under the queue's lock).
void AchievementQueue_ReportOutcome(bool success);
void AchievementQueue_Tick();

// Registration-time set-up: the locks, the queue from the cache file, the service marked absent.
void achievement_services_init();
// The achievement built-ins (with their older aliases), in registration order.
void register_achievement_functions(const BuiltinContext& builtins);
