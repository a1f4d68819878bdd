#pragma once
// Asynchronous buffer saves and loads. Each call queues a file; without an open group it becomes a
// request at once, inside a group the files wait for buffer_async_group_end. A request does its
// whole job in the first pump pass and reports through the asynchronous event 72 with
// {"id", "status" (1 all files done, 0 some file failed), "error" 0}. Saves go into the save-area
// folder named after the group ("default" without one).

#include <cstdint>
#include <string>

#include "engine/buffer/buffer_async_types.h"
#include "engine/code/script_value.h"
#include "engine/io/async_request.h"

class IBuffer;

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
