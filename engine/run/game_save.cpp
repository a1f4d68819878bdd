/*
 * Saves are written at once, while loads are recorded in g_run_loop.load and take effect when
 * game_load_apply_queued runs. A file load copies its bytes into a new buffer and queues that like
 * a buffer of the caller's. While such a temporary buffer is waiting, further loads of either kind
 * are ignored; a queued buffer of the caller's is replaced by a later load.
 */
#include "engine/run/game_save.h"

#include <cstring>
#include <memory>
#include <string>

#include "engine/base/memory_manager.h"
#include "engine/buffer/buffer_manager.h"
#include "engine/buffer/ibuffer.h"
#include "engine/code/consoles.h"
#include "engine/debug/debugger_link.h"
#include "engine/io/load_save.h"
#include "engine/run/game_save_format.h"
#include "engine/run/run_loop_state.h"

namespace {

// Frees the buffer made by game_load_file and leaves a caller's queued buffer alone. The -1 also
// lets new loads be queued again.
void forget_temporary() {
    if (g_run_loop.load.temporary >= 0) buffer_free(g_run_loop.load.temporary);
    g_run_loop.load.temporary = -1;
}

}  // namespace

bool game_save_buffer(int32_t index) {
    IBuffer* buffer = buffer_get(index);
    if (buffer == nullptr) return false;
    debug_add_event_tag(2, "Save game");
    return GameSave_Write(buffer);
}

bool game_save_file(const char* name) {
    if (name == nullptr) return false;
    debug_add_event_tag(2, "Save game");
    // Starts at 128 KiB and grows when the game needs more.
    IBuffer buffer(131072, BUFFER_GROW, 1);
    if (!GameSave_Write(&buffer)) return false;
    // The position marks the end of what was written; the allocated size can be larger.
    return SaveFile_Write(name, buffer.m_data, size_t(buffer.m_position));
}

void game_load_buffer(int32_t index) {
    if (g_run_loop.load.temporary >= 0) {
        DebugConsole.Output("WARNING: Load game being ignored due to load game already queued\n");
        return;
    }
    IBuffer* buffer = buffer_get(index);
    if (buffer == nullptr) {
        DebugConsole.Output("WARNING: No buffer available for %d\n", index);
        return;
    }
    g_run_loop.load.queued = index;
    // The serial tells this buffer from another that may stand under the same index by the time
    // the load is applied.
    g_run_loop.load.queued_serial = buffer->m_serial;
    debug_add_event_tag(2, "Load game");
}

void game_load_file(const char* name) {
    if (name == nullptr) {
        DebugConsole.Output("WARNING: Game load failed, null filename passed\n");
        return;
    }
    size_t size = 0;
    // A file in the save area hides one of the same name in the bundle.
    void* bytes = SaveFile_Exists(name) ? SaveFile_Load(name, &size) : BundleFile_Load(name, &size);
    if (bytes == nullptr) {
        const std::string mapped = SaveFile_Exists(name) ? SavePath_Map(name) : BundlePath_Map(name);
        DebugConsole.Output("WARNING: Game load failed, %s not found\n",
                            (mapped.empty() ? SavePath_Map(name) : mapped).c_str());
        return;
    }
    if (g_run_loop.load.temporary >= 0) {
        MemFree(bytes);
        DebugConsole.Output("WARNING: Load game being ignored due to load game already queued\n");
        return;
    }
    const int32_t index = buffer_new(int32_t(size), BUFFER_GROW, 1);
    IBuffer* buffer = buffer_get(index);
    if (buffer != nullptr && size > 0) std::memcpy(buffer->m_data, bytes, size);
    MemFree(bytes);
    // The order matters: game_load_buffer refuses while temporary is set, so setting it first
    // would make this load reject itself.
    game_load_buffer(index);
    g_run_loop.load.temporary = index;
}

bool game_load_apply_queued() {
    if (g_run_loop.load.queued < 0) return false;
    const int32_t index = g_run_loop.load.queued;
    // Cleared before anything can fail, so a refused save is not tried again at the next step.
    g_run_loop.load.queued = -1;
    IBuffer* buffer = buffer_get(index);
    bool applied = false;
    if (buffer != nullptr && buffer->m_serial == g_run_loop.load.queued_serial) {
        // Read as a fixed run of its bytes: a wrapping buffer would never run out, whatever
        // its counts announced.
        IBuffer bytes(buffer->m_data, buffer->m_used_size, BUFFER_FIXED, 1, false);
        // The whole save is parsed before GameSave_Apply touches the game, so damage found near
        // the end still changes nothing.
        std::unique_ptr<SavedGame> saved = GameSave_Read(&bytes);
        if (saved != nullptr) {
            GameSave_Apply(*saved);
            applied = true;
        } else {
            DebugConsole.Output("WARNING: Game load failed, the saved game is damaged or of another game\n");
        }
    }
    // Reached on success, on damaged data and on a serial mismatch alike, so the temporary buffer
    // does not outlive its one attempt.
    forget_temporary();
    return applied;
}
