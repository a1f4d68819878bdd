/*
 * Shows the engine's dialogs and turns their answers into script results. A modal call fills the
 * shared dialog state, blocks, and reads the answer from the text buffer. An asynchronous call
 * links a request at the head of a list whose tail is shown, so dialogs appear in the order they
 * were asked for. The closing callback finds the request by id, stores the answer and marks it
 * done; the process callback later builds the result map, unlinks the request and opens the next
 * one. The error dialog uses its own record and no queue.
 */
#include "engine/io/dialogs.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/command_line.h"
#include "engine/code/consoles.h"
#include "engine/io/clock.h"
#include "engine/io/display_hooks.h"
#include "engine/io/io_state.h"
#include "engine/io/load_save.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"
#include "platform/dialog/choice_dialog.h"
#include "platform/dialog/text_entry_dialog.h"
#include "platform/system/system_delay.h"
#include "platform/window/game_window.h"
#include "platform/window/message_box.h"

namespace {

// At most 8193 bytes of the text.
std::string buffer_copy(const char* text) {
    // Null gives an empty text, so a caller may leave out the default.
    if (text == nullptr) return {};
    return std::string(text, strnlen(text, kDialogTextBufferSize - 1));
}

// Asked before a message box or choice dialog is opened. On false the callers answer as if the
// user had refused, so a headless run never waits for a click.
bool boxes_allowed() {
    return !CommandLine_Options().headless && message_box_available();
}

// Index of the pressed button, or -1 when no box may be shown. As -1 matches no button, callers
// can treat it like any other answer that is not the one they look for.
int choose(const char* caption, const char* text, const char* const* buttons, int count, int escape) {
    if (!boxes_allowed()) return -1;
    return message_box_choose(caption, text, buttons, count, 0, escape);
}

// Yes: the buffer holds "1"; No or refused: empty.
bool run_question() {
    static const char* const kButtons[] = {"Yes", "No"};
    // Only index 0 counts as yes. A refused box (-1) lands on the No side together with button 1.
    const bool yes = choose(g_io.dialogs.state.caption, g_io.dialogs.state.prompt, kButtons, 2, 1) == 0;
    g_io.dialogs.state.text_buffer = yes ? "1" : "";
    DebugConsole.Output(yes ? "Finished dialog - IDOK\n" : "Finished dialog - IDCANCEL\n");
    return yes;
}

// Answer as UTF-8 cut to the buffer (8193 bytes) at a character boundary.
std::string answer_copy(const std::string& text) {
    if (text.size() < kDialogTextBufferSize) return text;
    // Starts at the first byte that would be dropped and steps back while that byte continues a
    // character. With a three-byte character at 8192 to 8194, byte 8193 is a continuation, so the
    // cut moves to 8192 and the whole character goes.
    size_t end = kDialogTextBufferSize - 1;
    while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

bool text_entry_allowed() {
    return !CommandLine_Options().headless && text_entry_dialog_available();
}

// OK: the buffer holds the entered text; Cancel, or no dialog that can be shown: empty.
bool run_input_query() {
    std::vector<TextEntryField> fields(1);
    fields[0].text = g_io.dialogs.state.text_buffer;
    // The permission test comes first, so a headless run never reaches the platform dialog. The
    // buffer is overwritten either way: after Cancel it is empty and does not hold the default
    // text.
    const bool ok =
        text_entry_allowed() &&
        text_entry_dialog_run(g_io.dialogs.state.caption, g_io.dialogs.state.prompt, fields) == kTextEntryOk;
    g_io.dialogs.state.text_buffer = ok ? answer_copy(fields[0].text) : std::string();
    return ok;
}

// The tail is the oldest request, because dialog_queue links new ones at the head. Null when the
// queue is empty.
DIALOG_REQ_CONTEXT* last_dialog() {
    DIALOG_REQ_CONTEXT* last = g_io.dialogs.queue;
    while (last != nullptr && last->next_dialog != nullptr) last = last->next_dialog;
    return last;
}

// The request id travels through the open dialog as its context.
void* id_context(int32_t id) {
    // The number itself is stored in the pointer, which is never dereferenced. So the context
    // needs no storage, and it stays usable if the request is deleted while its dialog is open.
    return reinterpret_cast<void*>(intptr_t(id));
}
int32_t context_id(void* context) {
    return int32_t(reinterpret_cast<intptr_t>(context));
}

// The asynchronous dialogs stay open beside the game; each answer completes its request, whose
// event the asynchronous pass then delivers. Without a display they are refused at once.
void input_query_dialog_open(const char* caption, const char* prompt, const char* defaultText, int32_t id) {
    // The state keeps bare pointers. For a queued dialog they point into the request's own strings
    // and hold only as long as the request exists.
    g_io.dialogs.state.caption = caption;
    g_io.dialogs.state.prompt = prompt;
    g_io.dialogs.state.text_buffer = buffer_copy(defaultText);
    g_io.dialogs.state.request_id = id;
    g_io.dialogs.state.mode = 3;
    std::vector<TextEntryField> fields(1);
    fields[0].text = g_io.dialogs.state.text_buffer;
    // Captures nothing, since it may run after this function has returned: the request id comes
    // through the context and the rest from the shared state.
    const auto done = [](TextEntryAnswer answer, const std::vector<TextEntryField>& entered, void* context) {
        const bool ok = answer == kTextEntryOk;
        g_io.dialogs.state.text_buffer = ok ? answer_copy(entered[0].text) : std::string();
        dialog_request_complete(context_id(context), ok ? 1 : 0, g_io.dialogs.state.text_buffer);
    };
    // Once the dialog is open, completing the request is the callback's job. When it cannot be
    // opened, the lines below complete the request with status 0 and an empty text, so the script
    // still gets its event.
    if (text_entry_allowed() && text_entry_dialog_open(caption, prompt, fields, done, id_context(id))) return;
    g_io.dialogs.state.text_buffer.clear();
    dialog_request_complete(id, 0, g_io.dialogs.state.text_buffer);
}

void question_dialog_open(const char* caption, const char* text, int32_t id) {
    static const char* const kButtons[] = {"Yes", "No"};
    g_io.dialogs.state.caption = caption;
    g_io.dialogs.state.prompt = text;
    g_io.dialogs.state.request_id = id;
    g_io.dialogs.state.mode = 3;
    const auto done = [](int pressed, void* context) {
        const bool yes = pressed == 0;
        g_io.dialogs.state.text_buffer = yes ? "1" : "";
        DebugConsole.Output(yes ? "Finished dialog - IDOK\n" : "Finished dialog - IDCANCEL\n");
        dialog_request_complete(context_id(context), yes ? 1 : 0, g_io.dialogs.state.text_buffer);
    };
    if (boxes_allowed() && choice_dialog_open(caption, text, kButtons, 2, 0, 1, done, id_context(id))) return;
    // A refusal takes the same path as No: empty text, status 0 and the cancel line in the log.
    done(-1, id_context(id));
}

void message_dialog_open(const char* caption, const char* text, int32_t id) {
    static const char* const kButtons[] = {"OK"};
    g_io.dialogs.state.caption = caption;
    g_io.dialogs.state.prompt = text;
    g_io.dialogs.state.request_id = id;
    g_io.dialogs.state.mode = 3;
    // A message has no default text, so whatever the previous dialog left in the shared buffer is
    // removed.
    g_io.dialogs.state.text_buffer.clear();
    const auto done = [](int pressed, void* context) {
        // Status 1 means the OK button was pressed; any other value, including the -1 of a
        // refusal, gives status 0 and an empty text.
        g_io.dialogs.state.text_buffer = pressed == 0 ? "OK" : "";
        dialog_request_complete(context_id(context), pressed == 0 ? 1 : 0, g_io.dialogs.state.text_buffer);
    };
    if (boxes_allowed() && choice_dialog_open(caption, text, kButtons, 1, 0, 0, done, id_context(id))) return;
    done(-1, id_context(id));
}

// OK: user name, "#", password; Cancel or no dialog: an empty text of length 0.
void login_dialog_open(const char* userName, const char* password, int32_t id) {
    g_io.dialogs.state.mode = 1;
    g_io.dialogs.state.text_buffer = buffer_copy(userName);
    g_io.dialogs.state.second_buffer = buffer_copy(password);
    g_io.dialogs.state.request_id = id;
    g_io.dialogs.state.mode = 3;
    std::vector<TextEntryField> fields(2);
    // The order is fixed: the callback takes entry 0 as the user name and entry 1 as the password.
    fields[0] = {"Username", g_io.dialogs.state.text_buffer, false};
    fields[1] = {"Password", g_io.dialogs.state.second_buffer, true};
    const auto done = [](TextEntryAnswer answer, const std::vector<TextEntryField>& entered, void* context) {
        if (answer != kTextEntryOk) {
            g_io.dialogs.state.text_buffer.clear();
            login_request_complete(context_id(context), 0, g_io.dialogs.state.text_buffer);
            return;
        }
        g_io.dialogs.state.text_buffer = answer_copy(entered[0].text);
        // Measured before the separator and password are added, so it marks where the user name
        // ends: "ann" and "pw" give "ann#pw" and length 3. The later split goes by this length, so
        // a "#" inside the user name does not move it.
        const int32_t length = int32_t(g_io.dialogs.state.text_buffer.size());
        g_io.dialogs.state.text_buffer += "#" + answer_copy(entered[1].text);
        login_request_complete(context_id(context), length, g_io.dialogs.state.text_buffer);
    };
    if (text_entry_allowed() && text_entry_dialog_open("Login", nullptr, fields, done, id_context(id)))
        return;
    // The fields are passed only to fill the parameter; on any answer other than OK the callback
    // does not read them.
    done(kTextEntryRefused, fields, id_context(id));
}

// Opens the oldest request but leaves it in the queue while its dialog is up. If the dialog is
// refused, the request is already complete on return, yet it stays queued until its process
// callback runs.
void dialog_show_next() {
    DIALOG_REQ_CONTEXT* request = last_dialog();
    if (request == nullptr) return;
    switch (request->kind) {
        case kDialogInputQuery:
            input_query_dialog_open(request->first_text.c_str(), request->second_text.c_str(),
                                    request->third_text.c_str(), request->id);
            break;
        case kDialogQuestion:
            question_dialog_open(request->first_text.c_str(), request->second_text.c_str(), request->id);
            break;
        case kDialogMessage:
            message_dialog_open(request->first_text.c_str(), request->second_text.c_str(), request->id);
            break;
        // For a login the stored texts are the user name and password, not a caption and prompt.
        case kDialogLogin:
            login_dialog_open(request->first_text.c_str(), request->second_text.c_str(), request->id);
            break;
        default:
            break;
    }
}

int32_t dialog_queue(AsyncProcessCallback process, const char* first, const char* second, const char* third,
                     int kind) {
    display_leave_fullscreen_before_dialog();
    auto* request = new DIALOG_REQ_CONTEXT(process, first, second, third, kind);
    // Noted before linking. Only a request that finds the queue empty is opened here; a later one
    // waits until dialog_request_finish reaches it, which keeps one dialog open at a time.
    const bool wasEmpty = g_io.dialogs.queue == nullptr;
    request->next_dialog = g_io.dialogs.queue;
    g_io.dialogs.queue = request;
    const int32_t id = request->id;
    if (wasEmpty) dialog_show_next();
    return id;
}

// Unlinks the request from the dialog queue and opens the (new) oldest one.
void dialog_request_finish(int32_t id) {
    // Walks the links instead of the requests, so the head and an entry further down are taken out
    // by the same assignment.
    for (DIALOG_REQ_CONTEXT** link = &g_io.dialogs.queue; *link != nullptr; link = &(*link)->next_dialog) {
        if ((*link)->id == id) {
            DIALOG_REQ_CONTEXT* found = *link;
            *link = found->next_dialog;
            found->next_dialog = nullptr;
            break;
        }
    }
    dialog_show_next();
}

// Up to `length` bytes of the stored text, cut at its end byte.
std::string stored_text(const HTTP_REQ_CONTEXT* record, size_t offset, size_t length) {
    // Missing data or a size that is not positive counts as an empty text.
    const size_t size = record->data != nullptr && record->data_size > 0 ? size_t(record->data_size) : 0;
    if (offset >= size) return {};
    // Compared by subtraction because login_result passes size_t(-1) for "the rest"; offset +
    // length would wrap around. The test above guarantees that size - offset is positive.
    if (length > size - offset) length = size - offset;
    const char* bytes = reinterpret_cast<const char*>(record->data) + offset;
    return std::string(bytes, strnlen(bytes, length));
}

// The text with its end byte becomes the request's data.
void store_text(HTTP_REQ_CONTEXT* record, const std::string& text) {
    // The request owns its data as a new[] array, so the previous one is released first. The size
    // includes the end byte: "OK" is stored as 3 bytes.
    delete[] record->data;
    record->data_size = int32_t(text.size() + 1);
    record->data = new uint8_t[text.size() + 1];
    std::memcpy(record->data, text.c_str(), text.size() + 1);
}

int32_t text_answer_result(HTTP_REQ_CONTEXT* record, int32_t* asyncLoad) {
    // The received count includes the end byte, which stored_text cuts off again. The string must
    // outlive the pairs below, as they point into it.
    const std::string answer = stored_text(record, 0, size_t(record->data_received.load()));
    const DsPair pairs[] = {
        {"id", double(record->id), nullptr},
        {"result", 0, answer.c_str()},
        {"value", std::strtod(answer.c_str(), nullptr), nullptr},
        {"status", double(record->http_status), nullptr},
    };
    *asyncLoad = ds_map_from_pairs(pairs, 4);
    // Opening the next dialog overwrites the shared state. The map is not affected, since it was
    // built from the record.
    dialog_request_finish(record->id);
    return kDialogEventSubtype;
}

}  // namespace

// The texts are copied because the request may wait behind other dialogs long after the caller's
// strings are gone. Null becomes an empty string, as a std::string cannot be made from null.
DIALOG_REQ_CONTEXT::DIALOG_REQ_CONTEXT(AsyncProcessCallback process_, const char* first, const char* second,
                                       const char* third, int kind_)
    : HTTP_REQ_CONTEXT(nullptr, 0, process_, nullptr, nullptr, false),
      first_text(first != nullptr ? first : ""),
      second_text(second != nullptr ? second : ""),
      third_text(third != nullptr ? third : ""),
      kind(kind_) {}

DIALOG_REQ_CONTEXT::~DIALOG_REQ_CONTEXT() {
    // A request deleted before it was processed leaves the dialog queue too.
    for (DIALOG_REQ_CONTEXT** link = &g_io.dialogs.queue; *link != nullptr; link = &(*link)->next_dialog) {
        // After a normal finish the request is no longer linked and the search ends without a
        // match. Unlike dialog_request_finish, this does not open the next dialog.
        if (*link == this) {
            *link = next_dialog;
            break;
        }
    }
}

DialogState& dialog_state() {
    return g_io.dialogs.state;
}

// Blocks until the dialog closes. On Cancel or refusal *answer keeps its old value, while the
// shared buffer is emptied.
bool get_string_direct(const char* caption, const char* prompt, const char* defaultText,
                       std::string* answer) {
    display_leave_fullscreen_before_dialog();
    g_io.dialogs.state.caption = caption;
    g_io.dialogs.state.prompt = prompt;
    g_io.dialogs.state.text_buffer = buffer_copy(defaultText);
    if (!run_input_query()) return false;
    if (answer != nullptr) *answer = g_io.dialogs.state.text_buffer;
    return true;
}

bool show_question_direct(const char* caption, const char* text) {
    display_leave_fullscreen_before_dialog();
    g_io.dialogs.state.caption = caption;
    g_io.dialogs.state.prompt = text;
    return run_question();
}

int32_t get_string_async_direct(const char* caption, const char* prompt, const char* defaultText) {
    return dialog_queue(input_query_result, caption, prompt, defaultText, kDialogInputQuery);
}

int32_t show_question_async_direct(const char* caption, const char* text) {
    return dialog_queue(question_result, caption, text, nullptr, kDialogQuestion);
}

int32_t show_message_async_direct(const char* caption, const char* text) {
    return dialog_queue(message_result, caption, text, nullptr, kDialogMessage);
}

int32_t get_login_async_direct(const char* userName, const char* password) {
    return dialog_queue(login_result, userName, password, nullptr, kDialogLogin);
}

void dialog_request_complete(int32_t id, int32_t status, const std::string& text) {
    HTTP_REQ_CONTEXT* record = async_request_find(id);
    // A dialog can outlive its request; its answer is then dropped.
    if (record == nullptr) return;
    record->http_status = status;
    store_text(record, text);
    record->data_received = record->data_size;
    // Set last, so that whoever sees the request as done also finds its text, length and result
    // status in place.
    record->status = ASYNC_STATUS_DONE;
}

void login_request_complete(int32_t id, int32_t userNameLength, const std::string& text) {
    HTTP_REQ_CONTEXT* record = async_request_find(id);
    if (record == nullptr) return;
    store_text(record, text);
    record->data_received = userNameLength;
    // Splits the text in place: "ann#pw" with length 3 has its "#" replaced by an end byte,
    // leaving "ann" at 0 and "pw" at 4, with status 4. The upper bound keeps the write inside the
    // data. Length 0, as after Cancel, gives status 0.
    if (userNameLength > 0 && userNameLength < record->data_size) {
        record->data[userNameLength] = 0;
        record->http_status = userNameLength + 1;
    } else {
        record->http_status = 0;
    }
    record->status = ASYNC_STATUS_DONE;
}

int32_t input_query_result(HTTP_REQ_CONTEXT* record, void*, int32_t* asyncLoad) {
    return text_answer_result(record, asyncLoad);
}

int32_t question_result(HTTP_REQ_CONTEXT* record, void*, int32_t* asyncLoad) {
    return text_answer_result(record, asyncLoad);
}

// Unlike the other kinds the map has no text entry; the status alone tells whether OK was pressed.
int32_t message_result(HTTP_REQ_CONTEXT* record, void*, int32_t* asyncLoad) {
    const DsPair pairs[] = {
        {"id", double(record->id), nullptr},
        {"status", double(record->http_status), nullptr},
    };
    *asyncLoad = ds_map_from_pairs(pairs, 2);
    dialog_request_finish(record->id);
    return kDialogEventSubtype;
}

int32_t login_result(HTTP_REQ_CONTEXT* record, void*, int32_t* asyncLoad) {
    // For a login this is the length of the user name, not of all the data. With 3, the name is
    // read from offset 0 and the password from offset 4, just past the end byte between them.
    const int32_t userLength = record->data_received.load();
    const size_t userBytes = userLength > 0 ? size_t(userLength) : 0;
    const std::string userName = stored_text(record, 0, userBytes);
    // After Cancel nothing follows the user name's end byte: the password is then empty.
    const std::string password = stored_text(record, userBytes + 1, size_t(-1));
    const DsPair pairs[] = {
        {"id", double(record->id), nullptr},
        {"username", 0, userName.c_str()},
        {"password", 0, password.c_str()},
        {"status", double(record->http_status), nullptr},
    };
    *asyncLoad = ds_map_from_pairs(pairs, 4);
    dialog_request_finish(record->id);
    return kDialogEventSubtype;
}

int dialog_queue_length() {
    int count = 0;
    for (DIALOG_REQ_CONTEXT* request = g_io.dialogs.queue; request != nullptr; request = request->next_dialog)
        ++count;
    return count;
}

void dialog_error_record_set(const char* text, bool allowIgnore) {
    g_io.dialogs.error_record.text = text != nullptr ? text : "";
    // Kept apart from the text so that a missing text can be told from an empty one.
    g_io.dialogs.error_record.has_text = text != nullptr;
    g_io.dialogs.error_record.allow_ignore = allowIgnore;
}

const std::string& dialog_error_record_text() {
    return g_io.dialogs.error_record.text;
}

int show_error_code_dialog() {
    // The answer when the user cannot be asked or closes the box without a choice: Ignore (0)
    // where allowed, otherwise Abort (1).
    const int refused = g_io.dialogs.error_record.allow_ignore ? 0 : 1;
    if (!boxes_allowed()) return refused;
    // Two rounds of 100 ms with events gathered after each, so about 200 ms pass before the box
    // first appears.
    for (int pause = 0; pause < 2; ++pause) {
        system_delay_ms(100);
        window_gather_events();
    }
    // Copy and Clear do not end the dialog: they act and the box is shown again. Abort, Ignore and
    // a closed box return.
    for (;;) {
        const char* buttons[4];
        int count = 0;
        // Each index is noted as its button is added, because Ignore shifts the ones after it:
        // Copy and Clear are 1 and 2 without it, 2 and 3 with it.
        const int abort = count;
        buttons[count++] = "Abort";
        int ignore = -1;
        if (g_io.dialogs.error_record.allow_ignore) {
            ignore = count;
            buttons[count++] = "Ignore";
        }
        const int copy = count;
        buttons[count++] = "Copy";
        const int clear = count;
        buttons[count++] = "Clear";
        const char* shown = g_io.dialogs.error_record.has_text ? g_io.dialogs.error_record.text.c_str() : " ";
        const int pressed = message_box_choose("Code Error", shown, buttons, count, -1, -1);
        // Must come before the comparison with `ignore`, which is also -1 when that button is
        // absent.
        if (pressed < 0) return refused;
        if (pressed == abort) return 1;
        if (pressed == ignore) return 0;
        if (pressed == copy && g_io.dialogs.error_record.has_text)
            clipboard_set_text(g_io.dialogs.error_record.text.c_str());
        // Clears the record itself, so the next round shows a blank box and Copy does nothing.
        if (pressed == clear) {
            g_io.dialogs.error_record.text.clear();
            g_io.dialogs.error_record.has_text = false;
        }
    }
}

void score_form_create() {}
void error_form_create() {}
