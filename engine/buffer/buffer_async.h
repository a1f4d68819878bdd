#pragma once
// Asynchronous buffer saves and loads. Each call queues a file; without an open group it becomes a
// request at once, inside a group the files wait for buffer_async_group_end. A request does its
// whole job in the first pump pass and reports through the asynchronous event 72 with
// {"id", "status" (1 all files done, 0 some file failed), "error" 0}. Saves go into the save-area
// folder named after the group ("default" without one).

#include <cstdint>
#include <string>

#include "engine/code/script_value.h"
#include "engine/io/async_request.h"

class IBuffer;

struct AsyncFileEntry {
    AsyncFileEntry* next = nullptr;
    // Loads: the target buffer and its handle at queue time (written only while the handle still
    // names that buffer).
    IBuffer* buffer = nullptr;
    int32_t buffer_handle = -1;
    uint64_t buffer_serial = 0;
    std::string file_name;
    // Saves: a copy of the bytes taken at queue time.
    uint8_t* data = nullptr;
    int32_t size = 0;
    int32_t offset = 0;
};

struct ASYNC_SAVE_LOAD_REQ_CONTEXT : HTTP_REQ_CONTEXT {
    ASYNC_SAVE_LOAD_REQ_CONTEXT(bool is_save, AsyncFileEntry* files, const char* group, bool grouped);
    ~ASYNC_SAVE_LOAD_REQ_CONTEXT() override;

    AsyncFileEntry* files = nullptr;
    std::string group_name;
    uint8_t is_save = 0;
    int32_t result_status = 1;
    int32_t error = 0;
    int32_t group_flag = 0;
};

// The options kept for the whole run.
struct BufferAsyncOptions {
    std::string subtitle;
    std::string slottitle;
    bool showdialog = false;
    int32_t savepadindex = 0;
    int32_t saveslotsize = 0;
};
const BufferAsyncOptions& buffer_async_options();
// Drops the open group, the pending files and the options (tests and shut-down).
void buffer_async_reset();

void buffer_save_async(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void buffer_load_async(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void buffer_async_group_begin(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                              ScriptValue* args);
void buffer_async_group_end(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                            ScriptValue* args);
void buffer_async_group_option(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                               ScriptValue* args);
