/*
 * Lets scripts start HTTP transfers and turns a finished one into a map for the asynchronous HTTP
 * event. A built-in reads its arguments, picks a completion for text, file or buffer, and hands it
 * to the HTTP client, which answers a record or null. Later the completion takes the received
 * bytes from the record and builds the map. User data allocated here belongs to the record once
 * the start succeeds and goes with the matching cleanup; on null the built-in deletes it itself.
 */
#include "engine/networking/http_builtins.h"
#include "engine/code/builtin_registrar.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/buffer/buffer_manager.h"
#include "engine/buffer/ibuffer.h"
#include "engine/code/argument_getters.h"
#include "engine/io/async_request.h"
#include "engine/io/load_save.h"
#include "engine/networking/http_client.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"
#include "engine/support/platform_services.h"

namespace {

// The keys every completion gives; the caller adds "result" and its own.
int32_t ResultMap(HTTP_REQ_CONTEXT* r, double status) {
    const DsPair pairs[] = {
        {"id", double(r->id), nullptr},
        {"url", 0, r->url.c_str()},
        {"http_status", double(r->http_status), nullptr},
        {"response_headers", double(r->header_map), nullptr},
        {"status", status, nullptr},
    };
    return ds_map_from_pairs(pairs, 5);
}

// Status tells whether bytes arrived, not whether the server was content: a 404 page with a body
// gives 0, so scripts have to look at http_status too. An empty response gives -1, like a failed
// one.
int32_t text_completion(HTTP_REQ_CONTEXT* r, void*, int32_t* async_load) {
    const int32_t received = r->data_received.load();
    const std::string body(reinterpret_cast<const char*>(r->data), size_t(received > 0 ? received : 0));
    *async_load = ResultMap(r, received > 0 ? 0 : -1);
    ds_map_add_string_locked(*async_load, "result", body.c_str());
    return ASYNC_EVENT_HTTP;
}

// The file is written only now, from the complete response in memory, so a failed or empty
// transfer leaves an existing file alone. The mapped path is reported even when status is -1.
int32_t file_completion(HTTP_REQ_CONTEXT* r, void* user, int32_t* async_load) {
    const auto* name = static_cast<const std::string*>(user);
    const int32_t received = r->data_received.load();
    const bool written = received > 0 && SaveFile_Write(name->c_str(), r->data, size_t(received));
    *async_load = ResultMap(r, written ? 0 : -1);
    ds_map_add_string_locked(*async_load, "result", SavePath_Map(name->c_str()).c_str());
    return ASYNC_EVENT_HTTP;
}

void file_cleanup(HTTP_REQ_CONTEXT* r) {
    delete static_cast<std::string*>(r->user_data);
    r->user_data = nullptr;
}

// The receiving buffer, known by handle and by the serial of the buffer it named then.
struct BufferTarget {
    int32_t handle;
    uint64_t serial;
};

int32_t buffer_completion(HTTP_REQ_CONTEXT* r, void* user, int32_t* async_load) {
    const auto* target = static_cast<const BufferTarget*>(user);
    const int32_t received = r->data_received.load();
    IBuffer* buffer = buffer_get(target->handle);
    double position = -1;
    // The script may have deleted the buffer during the transfer, and the handle may name another
    // one by now. A different serial means nothing is written and "result" stays -1.
    if (buffer != nullptr && buffer->m_serial == target->serial) {
        if (received > 0)
            buffer_copy_from_memory(buffer, r->data, received, 0, received, buffer->m_position,
                                    buffer->m_type == BUFFER_GROW, buffer->m_type == BUFFER_WRAP, false);
        // The copy above starts at m_position, so the seek has to follow it; "result" is the
        // position after the seek.
        buffer->Seek(1, received);
        position = buffer->m_position;
    }
    *async_load = ResultMap(r, received > 0 ? 0 : -1);
    ds_map_add_real_locked(*async_load, "result", position);
    ds_map_add_real_locked(*async_load, "contentLength", received);
    ds_map_add_real_locked(*async_load, "sizeDownloaded", received);
    return ASYNC_EVENT_HTTP;
}

void buffer_cleanup(HTTP_REQ_CONTEXT* r) {
    delete static_cast<BufferTarget*>(r->user_data);
    r->user_data = nullptr;
}

// The request id, or -1 when no request was made (and none will report).
double Started(HTTP_REQ_CONTEXT* record) {
    return record != nullptr ? record->id : -1;
}

// "key: value" lines of a header map; the Content-Length entry, when given, into *length.
std::string HeaderText(int32_t map_handle, int32_t* length) {
    std::string text;
    *length = -1;
    // Held for the whole walk, while the texts of the nodes are copied into the result.
    DsLock lock;
    CDS_Map* map = ds_map_lookup(map_handle);
    if (map == nullptr) return text;
    for (DsMapNode* node = map->first(); node != nullptr; node = map->next(node)) {
        const char* key = value_get_text(&node->key);
        const char* value = value_get_text(&node->value);
        if (key == nullptr || value == nullptr) continue;
        text += std::string(key) + ": " + value + "\r\n";
        // The name must match in exactly this case. An entry "Content-Length" with "12" adds the
        // line "Content-Length: 12" and sets *length to 12; a value that is no number gives 0.
        if (std::strcmp(key, "Content-Length") == 0) *length = std::atoi(value);
    }
    return text;
}

}  // namespace

BUILTIN_ROUTINE(http_post_string) {
    http_set_used_by_scripts();
    const char* body = arg_string(args, 1);
    result_set_real(result,
                    Started(Http_StartPost(arg_string(args, 0), body, text_completion, nullptr, nullptr)));
}

BUILTIN_ROUTINE(http_get) {
    http_set_used_by_scripts();
    result_set_real(result, Started(Http_StartGet(arg_string(args, 0), text_completion, nullptr, nullptr)));
}

BUILTIN_ROUTINE(http_get_file) {
    http_set_used_by_scripts();
    const char* url = arg_string(args, 0);
    const char* file = arg_string(args, 1);
    // Checked before the name is allocated, so this return has nothing to free.
    if (!http_url_allowed(url) || file == nullptr) {
        result_set_real(result, -1);
        return;
    }
    auto* name = new std::string(file);
    HTTP_REQ_CONTEXT* record = Http_StartGet(url, file_completion, file_cleanup, name);
    // The client drops the cleanup when it answers null, so file_cleanup will not run and the name
    // is still owned here.
    if (record == nullptr) delete name;
    result_set_real(result, Started(record));
}

// The fourth argument selects the mode. A string is sent as the body. A buffer whose position is
// not 0 is sent as the body too, and the response comes back as text. A buffer at position 0 sends
// no body and receives the response instead.
BUILTIN_ROUTINE(http_request) {
    http_set_used_by_scripts();
    const char* url = arg_string(args, 0);
    const char* method = arg_string(args, 1);
    int32_t length = -1;
    const std::string headers = HeaderText(arg_int32(args, 2), &length);
    // The answer for the early returns below; a started request overwrites it.
    result_set_real(result, -1);
    if (!http_url_allowed(url)) return;
    if (args[3].kind_of() == VALUE_STRING && value_get_text(&args[3]) != nullptr) {
        result_set_real(result,
                        Started(Http_StartRequest(url, method, headers.c_str(), value_get_text(&args[3]),
                                                  text_completion, nullptr, nullptr, -1)));
        return;
    }
    const int32_t handle = arg_int32(args, 3);
    IBuffer* buffer = buffer_get(handle);
    if (buffer == nullptr) return;
    // With a size of 256 and a position of 40, a Content-Length of 10 sends 10 bytes; without that
    // header, or with 500, the 40 bytes up to the position go out.
    if (buffer->m_position != 0) {
        // Never more than the buffer holds, whatever the header says.
        const int32_t n = length < 0 || length > buffer->m_size ? buffer->m_position : length;
        result_set_real(result, Started(Http_StartRequest(url, method, headers.c_str(), buffer->m_data,
                                                          text_completion, nullptr, nullptr, n)));
        return;
    }
    auto* target = new BufferTarget{handle, buffer->m_serial};
    HTTP_REQ_CONTEXT* record = Http_StartRequest(url, method, headers.c_str(), nullptr, buffer_completion,
                                                 buffer_cleanup, target, -1);
    if (record == nullptr) delete target;
    result_set_real(result, Started(record));
}

void register_http_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"http_post_string", F_http_post_string, 2},
        {"http_get", F_http_get, 1},
        {"http_get_file", F_http_get_file, 2},
        {"http_request", F_http_request, 4},
    };
    add_builtins(builtins, kEntries);
}
