#pragma once
// The engine's dialogs: input query, yes/no question, message and login, used modally or
// asynchronously (the answer arrives as an asynchronous dialog event, subtype 63), and the error
// dialog of run-time errors. Questions and messages are the platform's message boxes, the input query
// and the login the platform's text-entry dialog; without a display (or headless) every dialog is
// refused: Cancel, No, or an unshown message (status 0).

#include <cstdint>
#include <string>

#include "engine/io/async_request.h"
#include "engine/io/dialog_record.h"

constexpr int32_t kDialogEventSubtype = 63;
constexpr size_t kDialogTextBufferSize = 8194;

enum DialogKind { kDialogInputQuery = 0, kDialogQuestion = 1, kDialogMessage = 2, kDialogLogin = 3 };

struct DIALOG_REQ_CONTEXT : HTTP_REQ_CONTEXT {
    DIALOG_REQ_CONTEXT(AsyncProcessCallback process, const char* first, const char* second, const char* third,
                       int kind);
    ~DIALOG_REQ_CONTEXT() override;

    DIALOG_REQ_CONTEXT* next_dialog = nullptr;
    std::string first_text, second_text, third_text;
    int kind;
};

DialogState& dialog_state();

// Modal entry points. True for OK (the answer replaces *answer) or Yes.
bool get_string_direct(const char* caption, const char* prompt, const char* defaultText, std::string* answer);
bool show_question_direct(const char* caption, const char* text);

// Asynchronous entry points: queue the dialog and return the request id.
int32_t get_string_async_direct(const char* caption, const char* prompt, const char* defaultText);
int32_t show_question_async_direct(const char* caption, const char* text);
int32_t show_message_async_direct(const char* caption, const char* text);
int32_t get_login_async_direct(const char* userName, const char* password);

// Completion of the request with this id (nothing when it is gone).
void dialog_request_complete(int32_t id, int32_t status, const std::string& text);
// `text` is user name, "#", password.
void login_request_complete(int32_t id, int32_t userNameLength, const std::string& text);

// Process callbacks of the four kinds: each stores a new map in *asyncLoad, takes the request off
// the dialog queue, opens the next dialog and returns the dialog event subtype.
int32_t input_query_result(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad);
int32_t question_result(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad);
int32_t message_result(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad);
int32_t login_result(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad);

// Number of dialog requests waiting or shown.
int dialog_queue_length();

// The error record the error reporter fills before the error dialog.
void dialog_error_record_set(const char* text, bool allowIgnore);
const std::string& dialog_error_record_text();
// 1 Abort, 0 Ignore. Refused: Ignore when the record allows it, else Abort.
int show_error_code_dialog();

// Start-up placeholders.
void score_form_create();
void error_form_create();
