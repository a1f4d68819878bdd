/*
 * Queues buffer saves and loads as file entries and turns them into requests that do the file work
 * later. The save and load built-ins push an entry onto a pending list in g_buffer.async;
 * make_request then takes the whole list, either at once or when buffer_async_group_end closes the
 * group. The request runs request_work through its frame hook, and request_complete builds the
 * result map for the event. Only one of the two pending lists is filled at a time, since each
 * built-in refuses to queue while the other list has entries. Entries belong to the pending list
 * first and to the request afterwards, and free_entries releases them.
 */
#include "engine/buffer/buffer_async.h"

#include <cstring>
#include <optional>

#include "engine/base/memory_manager.h"
#include "engine/buffer/buffer_manager.h"
#include "engine/buffer/buffer_state.h"
#include "engine/buffer/ibuffer.h"
#include "engine/code/argument_getters.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/io/load_save.h"
#include "engine/support/ds_tables.h"

namespace {

void free_entries(AsyncFileEntry* entry) {
    while (entry != nullptr) {
        // The link is read before the entry that holds it is deleted. Load entries have null data,
        // which delete[] accepts.
        AsyncFileEntry* next = entry->next;
        delete[] entry->data;
        delete entry;
        entry = next;
    }
}

// Hands the new map out through async_load and returns the event number. The status is the one
// request_work left behind, so the work has to come first.
int32_t request_complete(HTTP_REQ_CONTEXT* base, void*, int32_t* async_load) {
    auto* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(base);
    const DsPair pairs[] = {
        {"id", double(request->id), nullptr},
        {"status", double(request->result_status), nullptr},
        {"error", double(request->error), nullptr},
    };
    *async_load = ds_map_from_pairs(pairs, 3);
    return ASYNC_EVENT_SAVE_LOAD;
}

// Each file goes to group + "/" + name, mapped into the save area as a whole like every other file
// name (and like the loads read it back), so that a name cannot step past the mapping's checks.
void save_files(ASYNC_SAVE_LOAD_REQ_CONTEXT* request) {
    char folder[1024];
    // The mapped folder is only tested, not used to build the file names: when it comes back
    // empty, every file counts as failed and none is written.
    SavePath_Map(folder, sizeof folder, request->group_name.c_str());
    for (AsyncFileEntry* entry = request->files; entry != nullptr; entry = entry->next) {
        const std::string name = request->group_name + "/" + entry->file_name;
        // One failure marks the whole request but the loop carries on, so the remaining files are
        // still tried.
        if (folder[0] == '\0' || !SaveFile_Write(name.c_str(), entry->data, size_t(entry->size)))
            request->result_status = 0;
    }
}

// The whole file from the save area, else the bundle; null when neither has it.
void* load_whole(const std::string& name, size_t* length) {
    void* bytes = SaveFile_Load(name.c_str(), length);
    return bytes != nullptr ? bytes : BundleFile_Load(name.c_str(), length);
}

void load_files(ASYNC_SAVE_LOAD_REQ_CONTEXT* request) {
    for (AsyncFileEntry* entry = request->files; entry != nullptr; entry = entry->next) {
        size_t length = 0;
        void* bytes = load_whole(request->group_name + "/" + entry->file_name, &length);
        // The group folder is tried first, in the save area and then the bundle, and after it the
        // plain name in the same two places.
        if (bytes == nullptr) bytes = load_whole(entry->file_name, &length);
        // A buffer deleted (or replaced) since the call is not written to.
        IBuffer* target = buffer_get(entry->buffer_handle);
        // All three checks are needed: the handle may now name another buffer, and a new buffer
        // may sit at the old address, which only the serial tells apart.
        if (bytes == nullptr || length > size_t(INT32_MAX) || target == nullptr || target != entry->buffer ||
            target->m_serial != entry->buffer_serial) {
            // An empty file is no failure: it passes the checks above, copies nothing and leaves
            // the status at 1.
            request->result_status = 0;
        } else if (length > 0) {
            // The first flag is true whatever the type of the target, whereas
            // buffer_copy_from_vertex_buffer passes its may_grow there.
            buffer_copy_from_memory(target, static_cast<uint8_t*>(bytes), int32_t(length), 0, entry->size,
                                    entry->offset, true, false, false);
        }
        MemFree(bytes);
    }
}

void request_work(HTTP_REQ_CONTEXT* base) {
    auto* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(base);
    // A request already marked done is not worked again, so its files are read or written once.
    if (request->status == ASYNC_STATUS_DONE) return;
    if (request->files != nullptr) {
        if (request->is_save != 0)
            save_files(request);
        else
            load_files(request);
    }
    request->status = ASYNC_STATUS_DONE;
}

int32_t count_entries(const AsyncFileEntry* entry) {
    int32_t count = 0;
    for (; entry != nullptr; entry = entry->next) ++count;
    return count;
}

int32_t make_request(bool is_save, AsyncFileEntry* files, const char* group, bool grouped) {
    // The lists are detached before anything can fail, because from here the entries belong to the
    // request or are freed below. The caller has already passed the head in as files.
    g_buffer.async.pending_saves = nullptr;
    g_buffer.async.pending_loads = nullptr;
    if (!is_save) {
        int32_t in_bundle = 0;
        for (const AsyncFileEntry* entry = files; entry != nullptr; entry = entry->next) {
            DebugConsole.Output("LOAD: checking file %s\n", entry->file_name.c_str());
            in_bundle += BundleFile_Exists(entry->file_name.c_str()) ? 1 : 0;
        }
        const int32_t count = count_entries(files);
        DebugConsole.Output("LOAD: numFiles %d, numBundleFiles %d\n", count, in_bundle);
        // Either none or all of the files may be in the bundle: with three files, counts of 0 and
        // 3 pass while 1 and 2 are refused. The names are looked up here without the group folder.
        if (in_bundle > 0 && in_bundle < count) {
            free_entries(files);
            runtime_error("Do not mix buffer loads from bundle and savedata in one group.");
            return -1;
        }
    }
    return (new ASYNC_SAVE_LOAD_REQ_CONTEXT(is_save, files, group, grouped))->id;
}

// Without an open group the pending list becomes a request at once.
void queue_or_request(ScriptValue& result, bool is_save) {
    if (g_buffer.async.open_group.has_value()) {
        // The script gets -1 for a file queued in a group; the request id comes from
        // buffer_async_group_end.
        value_set_real(&result, -1);
        return;
    }
    AsyncFileEntry* files = is_save ? g_buffer.async.pending_saves : g_buffer.async.pending_loads;
    value_set_real(&result, make_request(is_save, files, "default", false));
}

const char* name_or_empty(ScriptValue* args, int i) {
    const char* name = arg_string(args, i);
    return name != nullptr ? name : "";
}

}  // namespace

ASYNC_SAVE_LOAD_REQ_CONTEXT::ASYNC_SAVE_LOAD_REQ_CONTEXT(bool save, AsyncFileEntry* file_list,
                                                         const char* group, bool grouped)
    : HTTP_REQ_CONTEXT(nullptr, 0, request_complete, nullptr, nullptr, false),
      files(file_list),
      group_name(group != nullptr ? group : ""),
      is_save(save ? 1 : 0),
      group_flag(grouped ? 1 : 0) {
    // The hook is a member of the base class, so it is assigned in the body and not in the
    // initialiser list.
    frame_hook = request_work;
}

ASYNC_SAVE_LOAD_REQ_CONTEXT::~ASYNC_SAVE_LOAD_REQ_CONTEXT() {
    free_entries(files);
}

const BufferAsyncOptions& buffer_async_options() {
    return g_buffer.async.options;
}

// Requests already made are not touched, as they own their entries.
void buffer_async_reset() {
    g_buffer.async.open_group.reset();
    free_entries(g_buffer.async.pending_saves);
    free_entries(g_buffer.async.pending_loads);
    g_buffer.async.pending_saves = nullptr;
    g_buffer.async.pending_loads = nullptr;
    g_buffer.async.options = {};
}

void buffer_save_async(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Set first so that each early return below leaves -1 as the result.
    value_set_real(&result, -1);
    if (g_buffer.async.pending_loads != nullptr)
        return runtime_error("mixing async save and loads in the same group");
    IBuffer* buffer = buffer_get(arg_int32(args, 0));
    const char* name = name_or_empty(args, 1);
    int32_t offset = arg_int32(args, 2);
    int32_t size = arg_int32(args, 3);
    if (buffer == nullptr) return ShowRuntimeError("Illegal Buffer Index", false);
    // The copy stays inside the buffer.
    if (offset < 0 || offset > buffer->m_size) offset = offset < 0 ? 0 : buffer->m_size;
    // Needs the corrected offset from the line above: with 100 bytes, offset 90 and size 50 the
    // size becomes 10, and offset 150 becomes 100 with size 0.
    if (size < 0 || size > buffer->m_size - offset) size = buffer->m_size - offset;
    auto* entry = new AsyncFileEntry();
    entry->file_name = name;
    // The bytes are copied now, so later changes to the buffer, or its deletion, do not affect the
    // file. The extra byte is not counted in entry->size.
    entry->data = new uint8_t[size_t(size) + 1];
    if (size > 0) std::memcpy(entry->data, buffer->m_data + offset, size_t(size));
    entry->size = size;
    entry->offset = offset;
    // New entries go to the head, so a group is worked through in the reverse order of the calls.
    entry->next = g_buffer.async.pending_saves;
    g_buffer.async.pending_saves = entry;
    queue_or_request(result, true);
}

void buffer_load_async(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    value_set_real(&result, -1);
    if (g_buffer.async.pending_saves != nullptr)
        return runtime_error("mixing async save and loads in the same group");
    const int32_t handle = arg_int32(args, 0);
    const char* name = name_or_empty(args, 1);
    const int32_t offset = arg_int32(args, 2);
    const int32_t size = arg_int32(args, 3);
    IBuffer* buffer = buffer_get(handle);
    if (buffer == nullptr) return ShowRuntimeError("Illegal Buffer Index", false);
    auto* entry = new AsyncFileEntry();
    entry->buffer = buffer;
    entry->buffer_handle = handle;
    // Pointer, handle and serial are kept together for the check in load_files, since the buffer
    // may be gone by the time the request runs.
    entry->buffer_serial = buffer->m_serial;
    entry->file_name = name;
    // Every negative size is stored as -1, while a negative offset becomes 0.
    entry->size = size < 0 ? -1 : size;
    entry->offset = offset < 0 ? 0 : offset;
    entry->next = g_buffer.async.pending_loads;
    g_buffer.async.pending_loads = entry;
    queue_or_request(result, false);
}

void buffer_async_group_begin(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    if (g_buffer.async.open_group.has_value()) return runtime_error("only one buffer group at a time");
    const char* name = name_or_empty(args, 0);
    // The name becomes a folder part in front of "/" and the file name, so separators are refused
    // here.
    if (std::strpbrk(name, " \t\r\n\\/") != nullptr)
        return runtime_error("Group name should not contain whitespace or slash characters.");
    g_buffer.async.open_group = name;
}

void buffer_async_group_end(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_real(&result, -1);
    if (!g_buffer.async.open_group.has_value()) return runtime_error("no matching buffer_group_begin");
    // The name is copied before the reset destroys it. Closing the group first also means that an
    // empty group is ended despite the error.
    const std::string group = *g_buffer.async.open_group;
    g_buffer.async.open_group.reset();
    if (g_buffer.async.pending_loads != nullptr)
        value_set_real(&result, make_request(false, g_buffer.async.pending_loads, group.c_str(), true));
    else if (g_buffer.async.pending_saves != nullptr)
        value_set_real(&result, make_request(true, g_buffer.async.pending_saves, group.c_str(), true));
    else
        runtime_error("no content in group to save");
}

void buffer_async_group_option(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    value_set_real(&result, 0);
    const char* option = arg_string(args, 0);
    if (option == nullptr) return;
    // After this test only the second letter is needed to tell the two options apart.
    if (std::strcmp(option, "subtitle") == 0 || std::strcmp(option, "slottitle") == 0) {
        const char* text = value_get_text(&args[1]);
        (option[0] == 's' && option[1] == 'u' ? g_buffer.async.options.subtitle
                                              : g_buffer.async.options.slottitle) =
            text != nullptr ? text : "";
        value_set_real(&result, 1);
    } else if (std::strcmp(option, "showdialog") == 0) {
        g_buffer.async.options.showdialog = arg_bool(args, 1);
        value_set_real(&result, 1);
    } else if (std::strcmp(option, "temprloc") == 0) {
        if (const char* folder = value_get_text(&args[1])) LoadSave_AllowWrite(folder, true);
    } else if (std::strcmp(option, "savepadindex") == 0) {
        // This option and the ones around it without a result of their own keep the 0 set at the
        // start.
        g_buffer.async.options.savepadindex = arg_int32(args, 1);
    } else if (std::strcmp(option, "saveslotsize") == 0) {
        g_buffer.async.options.saveslotsize = arg_int32(args, 1);
    } else {
        DebugConsole.Output("unknown option %s passed to F_BUFFER_Async_Group_Option\n", option);
    }
}
