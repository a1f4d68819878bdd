#pragma once
// Every mutable value of the input and file side in one record: the step and message-time input,
// pads, touch and virtual keys, dialogs, open files, the save area's lists, lock and merge state,
// asynchronous records and the clock. The functions of each file reach their part; io_state_reset
// puts it all back.

#include <atomic>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/dialog_record.h"
#include "engine/io/file_lists.h"
#include "engine/io/gesture_records.h"
#include "engine/io/input_limits.h"
#include "engine/io/input_state.h"
#include "engine/io/io_hooks.h"
#include "engine/io/play_hooks.h"
#include "engine/io/save_merge_row.h"
#include "engine/io/virtual_keys_types.h"

class CGamepad;
struct DIALOG_REQ_CONTEXT;
struct DirectInputDevice;
struct FileHandle;
struct HTTP_REQ_CONTEXT;
class IniFile;
struct VirtualKey;

// The keyboard and mouse: the step state, the message-time state and the recording file.
struct InputFields {
    InputState state{};
    // Typed-text length in units, shared by the step and the message-time text.
    int32_t typed_text_length = 0;
    // Key code -> code it is reported as; the identity once input starts.
    uint8_t key_map[kInputKeyCount]{};
    PointerRecord step_pointers[kPointerRecordCount]{};
    PointerRecord message_pointers[kPointerRecordCount]{};
    PendingInput pending{};
    // The "-record"/"-playback" file; a failed write of the recording is told once.
    FILE* record_file = nullptr;
    bool record_failed = false;
    bool recording = false;
    bool playing_back = false;
    bool playback_ended = false;
    // The typed text as UTF-8: each UTF-16 unit takes at most 3 bytes.
    char keyboard_string[kTypedTextMaxUnits * 3 + 4]{};
};

// What the play harness answers; until it begins, no scripted input and no step limit.
struct PlayHookFields {
    // Set when any harness option is given; the run loop's hooks cost one test otherwise.
    bool harness_on = false;
    // Set while a play script drives the input.
    bool script_on = false;
    PlayHarnessHooks hooks = {[] {}, [] {}, []() -> uint64_t { return 0; }, [] { return false; }};
};

struct TouchFinger {
    bool used = false;
    int64_t touch = 0;
    int64_t finger = 0;
};

// Message-time button 1 and position of one device above 0.
struct TouchDevice {
    uint8_t down = 0;
    uint8_t pressed = 0;
    uint8_t released = 0;
    int32_t last = 0;
    int32_t x = 0;
    int32_t y = 0;
};

struct TouchFields {
    TouchFinger fingers[kMouseDeviceCount]{};
    // Index 0 unused: device 0 is the pending input's.
    TouchDevice devices[kMouseDeviceCount]{};
};

struct VirtualKeyFields {
    VirtualKey* slots = nullptr;
    int slot_count = 0;
    std::string texture;
    std::bitset<kVirtualKeySlots> previous_hits;
};

struct InputDispatchFields {
    InputDispatchHooks hooks;
    bool layer_mode = false;
};

struct JoystickFields {
    static constexpr uint32_t kPresenceReread = 0x10000;
    JoystickEventHooks hooks;
    uint32_t presence = kPresenceReread;
    int events_flag = -1;  // -1 not yet computed
};

struct GamepadFields {
    std::vector<CGamepad*> pads;
    int pad_count = 0;
    bool xinput_loaded = false;
    bool xinput_by_header = true;
    // Newest first.
    std::vector<DirectInputDevice*> devices;
    CGamepad* direct_records[kGamepadDirectInputSlots]{};
    std::vector<CGamepad*> free_records;
    GamepadEventPoster event_poster = nullptr;
    GamepadErrorReporter error_reporter = nullptr;
    // The first use without a pad library says so once per run.
    bool warned_without_library = false;
};

// The touch trackers, the frame's pending gesture events and the running recognisers.
struct GestureFields {
    GestureSettings settings;
    std::vector<std::unique_ptr<gesture_internal::TouchTracker>> trackers;
    int32_t next_tracker = 0;
    int32_t next_gesture = 0;
    std::vector<gesture_internal::GestureEvent> events;
    std::vector<std::unique_ptr<gesture_internal::CGesture>> gestures;
    // Recognisers made during the update pass join the list after it.
    std::vector<std::unique_ptr<gesture_internal::CGesture>> born;
};

struct DialogErrorRecord {
    std::string text;
    bool has_text = false;
    bool allow_ignore = false;
};

struct DialogFields {
    DialogState state;
    // Newest first; the last one is shown.
    DIALOG_REQ_CONTEXT* queue = nullptr;
    DialogErrorRecord error_record;
    // The chosen path of the last file dialog. A path is never cut short: a cut one would name
    // another file.
    std::string file_result;
};

constexpr int kFileSlots = 32;

struct BinaryFileSlot {
    std::string path;
    int mode = 0;
    FileHandle* handle = nullptr;
};

struct TextFileSlot {
    FileHandle* handle = nullptr;
    std::string name;
};

struct FileSearch {
    FileFindList names;
    size_t cursor = 0;
    bool active = false;
};

struct FileFields {
    BinaryFileSlot binary[kFileSlots];
    bool binary_in_use[kFileSlots]{};
    TextFileSlot text[kFileSlots];
    int text_state[kFileSlots]{};
    // The legacy file: a stream on a resolved path, in entry 0's place.
    FILE* legacy_file = nullptr;
    int legacy_state = 0;
    FileSearch search;
    IniFile* current_ini = nullptr;
};

constexpr int kHighscoreEntries = 10;

struct HighscoreEntry {
    std::optional<std::string> name;
    int32_t score = 0;
};

struct HighscoreFields {
    HighscoreEntry table[kHighscoreEntries];
    std::string default_name = "<nobody>";
    bool changed = false;
};

// A descriptor the record owns, closed when the record goes.
struct OwnedDescriptor {
    int fd = -1;
    constexpr OwnedDescriptor() = default;
    ~OwnedDescriptor();
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
};

struct LoadSaveFields {
    // Newest first.
    PathWhitelist read_list;
    PathWhitelist write_list;
    std::string working_directory;
    // The temporary file a write has open, which a signal handler removes.
    char part_path[4096]{};
    // A write of this path (mapped) that must not replace a file written since its bytes were read:
    // the file it replaces is handed back when it is not the one expected.
    std::string guarded_path;
    bool expect_none = false;
    std::string expected;
    bool displaced = false;
    std::string displaced_bytes;
    // What that write put there, and its file, held open so that its inode number is not given to
    // another file while it is compared (a file system reuses a freed one at once).
    std::string written;
    OwnedDescriptor written_file;
    // That write's file is in place (else it failed, or handed another copy's file back and left
    // that one there); the error of a failed one.
    bool stored = false;
    int error = 0;
    // The file system refused renameat2's flags and the file was renamed over the one it checked.
    bool renamed_plainly = false;
};

struct SaveLockFields {
    // The save area's lock file while a take holds it; the record going away lets it go (closing
    // the only descriptor releases the lock).
    OwnedDescriptor file;
    // Takes in progress; the outermost holds the file.
    int depth = 0;
    // A take waited out its patience once this run: later ones try once.
    bool given_up = false;
    // A save without the lock has been told.
    bool loss_told = false;
    // Nothing could be opened to lock the save folder by, and that has been told.
    bool unlocked_told = false;
    // A file renamed over another without the lock, as a file system refusing renameat2's flags
    // leaves to do, has been told.
    bool bare_rename_told = false;
};

// What this process last read or wrote of its save files, merged into the next save.
struct SaveMergeFields {
    // A file of values: each as last read or written.
    std::vector<double> values;
    // A file of tables: the rows added since, oldest first.
    std::vector<SaveMergeRow> rows;
    // The tables in memory replace the file's instead.
    bool replace_rows = false;
    // A file of tables: the mark of each row of the tables in memory, by its place.
    std::vector<std::string> marks;
    // A file of values: the values set by spending since, oldest first.
    std::vector<SaveMergeSpend> spends;
};

struct AsyncFields {
    HTTP_REQ_CONTEXT* head = nullptr;
    std::atomic<int32_t> next_id{0};
    int32_t async_load = -1;
    AsyncEventRunner event_runner = nullptr;
};

struct ClockFields {
    std::chrono::steady_clock::time_point start;
    // Dates are read and written in UTC rather than local time.
    bool utc = false;
};

struct IoState {
    InputFields input;
    PlayHookFields play;
    TouchFields touch;
    VirtualKeyFields virtual_keys;
    InputDispatchFields dispatch;
    JoystickFields joystick;
    GamepadFields gamepads;
    GestureFields gestures;
    DialogFields dialogs;
    FileFields files;
    HighscoreFields highscores;
    LoadSaveFields load_save;
    SaveLockFields save_lock;
    SaveMergeFields save_merge;
    AsyncFields async;
    ClockFields clock;
    // Filled at start-up; the reset keeps it.
    DisplayHooks display;
};

extern IoState g_io;
