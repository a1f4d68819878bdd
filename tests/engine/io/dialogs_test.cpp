/*
 * Checks modal and asynchronous dialogs without showing one. In headless mode the asynchronous
 * calls return an id at once, and their refusals arrive as events when process_http_requests runs.
 * RecordEvent copies each event's async_load map into g_dialog_events, where tests read it through
 * Fired. DialogAnswers builds requests directly instead and completes them by id, which lets it
 * check how a given answer is turned into map entries.
 */
#include "engine/io/dialogs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/command_line.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"

namespace {

// What each asynchronous event saw in async_load.
using ResultMap = std::map<std::string, ScriptValue>;
std::vector<std::pair<int32_t, ResultMap>> g_dialog_events;

// The map is copied here because it lives only as long as the event. Entries keep their
// ScriptValue form, so tests can check numbers and texts alike.
void RecordEvent(int32_t subtype) {
    ResultMap entries;
    DsLock lock;
    if (CDS_Map* map = ds_map_lookup(async_load_get())) {
        for (DsMapNode* node = map->first(); node != nullptr; node = map->next(node))
            entries[value_get_text(&node->key)] = node->value;
    }
    g_dialog_events.emplace_back(subtype, entries);
}

// A value without text reads as an empty string, so the result can be compared without a null
// check.
std::string DialogText(const ScriptValue& value) {
    const char* text = value_get_text(const_cast<ScriptValue*>(&value));
    return text != nullptr ? text : "";
}

// Without a display every dialog is refused at once.
class HeadlessDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // This option is global and makes the dialogs refuse; TearDown sets it back to false for
        // the other tests of the process.
        CommandLine_Options().headless = true;
        async_requests_clear();
        ds_tables_reset();
        g_dialog_events.clear();
        previous_ = async_set_event_runner(RecordEvent);
    }
    void TearDown() override {
        async_set_event_runner(previous_);
        async_requests_clear();
        ds_tables_reset();
        CommandLine_Options().headless = false;
    }
    // Both this at() and the ones on the returned map throw when an event or key is missing, so
    // the test fails there instead of reading a blank entry.
    const ResultMap& Fired(size_t i) const { return g_dialog_events.at(i).second; }
    AsyncEventRunner previous_ = nullptr;
};

// A refused input dialog leaves the caller's string as it was; the default text is not copied into
// it.
TEST_F(HeadlessDialogs, ModalDialogsAnswerCancelAndNo) {
    std::string answer = "unchanged";
    EXPECT_FALSE(get_string_direct("Caption", "Prompt", "default", &answer));
    EXPECT_EQ(answer, "unchanged");
    EXPECT_FALSE(show_question_direct("Caption", "Quit?"));
}

// Ids are handed out one after another, and the requests wait in the dialog queue until the pass.
// One pass then answers all three in the order they were asked.
TEST_F(HeadlessDialogs, ThreeMessagesAnswerOldestFirstWithTheirIds) {
    const int32_t first = show_message_async_direct("c", "one");
    const int32_t second = show_message_async_direct("c", "two");
    const int32_t third = show_message_async_direct("c", "three");
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, first + 2);
    EXPECT_EQ(dialog_queue_length(), 3);
    process_http_requests();
    ASSERT_EQ(g_dialog_events.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g_dialog_events[i].first, kDialogEventSubtype);
        EXPECT_EQ(Fired(i).at("id").real, double(first + int32_t(i)));
        EXPECT_EQ(Fired(i).at("status").real, 0.0);
        // A plain message has no answer to report, so its map holds the id and status alone.
        EXPECT_EQ(Fired(i).size(), 2u);
    }
    EXPECT_EQ(dialog_queue_length(), 0);
    EXPECT_EQ(async_request_head(), nullptr);
}

// A refused query does not fall back to its default: "42" was offered, yet the result is empty and
// the value 0. Scripts can tell by status 0.
TEST_F(HeadlessDialogs, InputQueryAndQuestionRefusedGiveEmptyResults) {
    const int32_t query = get_string_async_direct("c", "Number?", "42");
    const int32_t question = show_question_async_direct("c", "Sure?");
    process_http_requests();
    ASSERT_EQ(g_dialog_events.size(), 2u);
    EXPECT_EQ(Fired(0).at("id").real, double(query));
    EXPECT_EQ(DialogText(Fired(0).at("result")), "");
    EXPECT_EQ(Fired(0).at("value").real, 0.0);
    EXPECT_EQ(Fired(0).at("status").real, 0.0);
    EXPECT_EQ(Fired(1).at("id").real, double(question));
    EXPECT_EQ(Fired(1).at("status").real, 0.0);
}

// The user name and password offered as defaults do not come back either when the login is
// refused.
TEST_F(HeadlessDialogs, LoginRefusedGivesEmptyTextsAndStatusZero) {
    get_login_async_direct("user", "secret");
    process_http_requests();
    ASSERT_EQ(g_dialog_events.size(), 1u);
    EXPECT_EQ(DialogText(Fired(0).at("username")), "");
    EXPECT_EQ(DialogText(Fired(0).at("password")), "");
    EXPECT_EQ(Fired(0).at("status").real, 0.0);
}

// Answers as a dialog layer would give them, on a request kept waiting.
class DialogAnswers : public HeadlessDialogs {
protected:
    // A question request that nobody answered yet.
    int32_t Waiting(AsyncProcessCallback process, int kind) {
        // Built directly, the request does not pass through the show functions that refuse in
        // headless mode. Its constructor puts it in the request list, where it waits for a
        // completion call with the returned id.
        auto* request = new DIALOG_REQ_CONTEXT(process, "c", "t", "", kind);
        return request->id;
    }
};

// The text is kept whole in result, while value takes only its leading number: "12abc" gives 12.
TEST_F(DialogAnswers, InputQueryAnswerIsReadAsANumber) {
    const int32_t id = Waiting(input_query_result, kDialogInputQuery);
    dialog_request_complete(id, 1, "12abc");
    process_http_requests();
    ASSERT_EQ(g_dialog_events.size(), 1u);
    EXPECT_EQ(DialogText(Fired(0).at("result")), "12abc");
    EXPECT_EQ(Fired(0).at("value").real, 12.0);
    EXPECT_EQ(Fired(0).at("status").real, 1.0);
}

// The answer travels as the text "1" and shows up both as that text and as the number 1.
TEST_F(DialogAnswers, QuestionYes) {
    const int32_t id = Waiting(question_result, kDialogQuestion);
    dialog_request_complete(id, 1, "1");
    process_http_requests();
    EXPECT_EQ(DialogText(Fired(0).at("result")), "1");
    EXPECT_EQ(Fired(0).at("value").real, 1.0);
}

// The user length splits the joined text, and the one character after the name is skipped. For
// "ab#pw" with length 2 the name is "ab", the "#" is dropped and the password is "pw". With length
// 0 the name is empty and the status is 0, even when a password follows.
TEST_F(DialogAnswers, LoginTexts) {
    struct Case {
        std::string text;
        int32_t userLength;
        const char* user;
        const char* password;
        double status;
    };
    const Case cases[] = {
        {"ab#pw", 2, "ab", "pw", 3},
        {"#pw", 0, "", "pw", 0},
        {"", 0, "", "", 0},
    };
    for (const Case& c : cases) {
        g_dialog_events.clear();
        const int32_t id = Waiting(login_result, kDialogLogin);
        login_request_complete(id, c.userLength, c.text);
        process_http_requests();
        ASSERT_EQ(g_dialog_events.size(), 1u);
        EXPECT_EQ(DialogText(Fired(0).at("username")), c.user) << c.text;
        EXPECT_EQ(DialogText(Fired(0).at("password")), c.password) << c.text;
        EXPECT_EQ(Fired(0).at("status").real, c.status) << c.text;
    }
}

TEST_F(DialogAnswers, CompletionOfAnUnknownIdDoesNothing) {
    // An id five past the peeked one belongs to no request, so both completions must leave nothing
    // behind for the pass to fire.
    dialog_request_complete(async_request_peek_id() + 5, 1, "x");
    login_request_complete(async_request_peek_id() + 5, 1, "x");
    process_http_requests();
    EXPECT_TRUE(g_dialog_events.empty());
}

// The flag stored with the record decides the refused dialog's answer: false gives 1, true gives
// 0. Setting a record replaces the one before it, as the last text shows.
TEST_F(HeadlessDialogs, ErrorDialogRefusedFollowsTheRecord) {
    dialog_error_record_set("fatal", false);
    EXPECT_EQ(show_error_code_dialog(), 1);
    dialog_error_record_set("ignorable", true);
    EXPECT_EQ(show_error_code_dialog(), 0);
    EXPECT_EQ(dialog_error_record_text(), "ignorable");
}

}  // namespace
