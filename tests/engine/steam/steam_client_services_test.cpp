// Leaderboards and the workshop with the fake client beside the executable: board lookups with
// their queued requests, uploads and downloads reaching the scripts as asynchronous Steam events,
// workshop queries, item answers, install information and the allow-list of install folders.
#include <gtest/gtest.h>

#include <string>

#include "engine/buffer/ibuffer.h"
#include "engine/code/builtin_registrar.h"
#include "engine/io/load_save.h"
#include "engine/steam/steam_reset.h"
#include "engine/support/runner_paths.h"
#include "tests/engine/steam/steam_client_fixture.h"

namespace {

// Counts the places where the piece starts. The search resumes one character after the last start,
// so overlapping matches count too: "aa" is found twice in "aaa". An empty piece would give the
// text's length plus one.
size_t Count(const std::string& text, const std::string& piece) {
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

using SteamLeaderboards = SteamClientTest;

// Follows two uploads through the queue: the first call starts the board lookup, one frame brings
// its answer and sends what waited, and the next frame brings the upload answers as events.
TEST_F(SteamLeaderboards, UploadsToABoardStillLookedUpWaitAndAreSentNewestFirst) {
    Start();
    // The return value is the post id, handed out at once although nothing has been sent yet.
    // Scripts match it with "post_id" in the later event.
    EXPECT_EQ(Real("steam_upload_score", {ScriptValue("scores"), ScriptValue(100)}), 1);
    // A forced upload stays forced while it waits for the board.
    EXPECT_EQ(Real("steam_upload_score_ext", {ScriptValue("scores"), ScriptValue(200), ScriptValue(1)}), 2);
    // Two uploads but one lookup: the second call joins the request that is already under way.
    EXPECT_EQ(Calls(), "find scores\n");
    EXPECT_TRUE(Frame().empty());
    // The queue is emptied from its newest end, so 200 goes out before 100. Method 2 marks the
    // forced upload and method 1 the plain one.
    EXPECT_EQ(Calls(),
              "upload scores method 2 score 200 details 0\n"
              "upload scores method 1 score 100 details 0\n");
    const std::vector<SteamEvent> events = Frame();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (SteamEvent{{"event_type", "leaderboard_upload"},
                                     {"lb_name", "scores"},
                                     {"success", "1"},
                                     {"updated", "1"},
                                     {"post_id", "2"},
                                     {"score", "200"}}));
    // Events follow the order of sending, not of the script's calls, so post 2 arrives before post
    // 1.
    EXPECT_EQ(events[1].at("post_id"), "1");
    EXPECT_EQ(events[1].at("updated"), "0");
    // The board is known now: the next upload goes out at once.
    EXPECT_EQ(Real("steam_upload_score", {ScriptValue("scores"), ScriptValue(7)}), 3);
    EXPECT_EQ(Calls(), "upload scores method 1 score 7 details 0\n");
}

TEST_F(SteamLeaderboards, ScoreDetailsComeFromTheBufferAndACreatedBoardIsAskedForOnce) {
    Start();
    // Both calls return 1, yet the record below shows a single find_or_create: a board whose
    // lookup is pending is not asked for again.
    EXPECT_EQ(Real("steam_create_leaderboard", {ScriptValue("new"), ScriptValue(2), ScriptValue(1)}), 1);
    EXPECT_EQ(Real("steam_create_leaderboard", {ScriptValue("new"), ScriptValue(2), ScriptValue(1)}), 1);
    const int32_t buffer = buffer_new(16, 1, 1);
    // The bytes are written straight into the buffer's memory, which does not move its position,
    // so the position is set by hand. The upload takes its length from that position and not from
    // the buffer's size of 16, which would give four words.
    for (uint8_t b = 1; b <= 5; ++b) buffer_get(buffer)->m_data[b - 1] = b;
    buffer_get(buffer)->m_position = 5;
    EXPECT_EQ(Real("steam_upload_score_buffer", {ScriptValue("new"), ScriptValue(9), ScriptValue(buffer)}),
              1);
    // The upload is missing from the record because the board is still being looked up. It goes
    // out during the next frame.
    EXPECT_EQ(Calls(), "find_or_create new 2 1\n");
    Frame();
    // Five bytes make two words, the second padded with zero bytes.
    EXPECT_EQ(Calls(), "upload new method 1 score 9 details 2 67305985 5\n");
}

TEST_F(SteamLeaderboards, ADownloadArrivesWithItsEntriesAsJson) {
    Start();
    const double id = Real("steam_download_scores", {ScriptValue("scores"), ScriptValue(1), ScriptValue(10)});
    // Only the sign is checked, since a refused request returns -1. The id itself is compared with
    // the event below.
    EXPECT_GE(id, 0);
    EXPECT_TRUE(Frame().empty());
    // Both calls are in the record after one frame: the lookup was made by the built-in, the
    // download by the frame that received the lookup's answer. The download's own answer needs
    // another frame.
    EXPECT_EQ(Calls(), "find scores\ndownload scores kind 0 1..10\n");
    const std::vector<SteamEvent> events = Frame();
    ASSERT_EQ(events.size(), 1u);
    // The whole map is compared, so an unexpected key fails the test too. The entries arrive as
    // one JSON text, in which only an entry with score details has a "data" key.
    EXPECT_EQ(events[0],
              (SteamEvent{{"event_type", "leaderboard_download"},
                          {"id", std::to_string(int(id))},
                          {"status", "0"},
                          {"lb_name", "scores"},
                          {"num_entries", "2"},
                          {"entries",
                           "{\n\"entries\": [\n"
                           "{ \"name\":\"A\" , \"score\":1200 , \"rank\":1 },\n"
                           "{ \"name\":\"B\" , \"score\":900 , \"rank\":2, \"data\":\"AQAAAA==\" }\n"
                           "]}"}}));
    // Around the user and among friends, on the known board.
    Real("steam_download_scores_around_user", {ScriptValue("scores"), ScriptValue(-2), ScriptValue(2)});
    Real("steam_download_friends_scores", {ScriptValue("scores")});
    // No lookup comes first, as the board is already known. The range around the user may start
    // below zero, and the friends request, which takes no range, is sent with 0..0.
    EXPECT_EQ(Calls(), "download scores kind 1 -2..2\ndownload scores kind 2 0..0\n");
    EXPECT_EQ(Frame().size(), 2u);
}

// Downloads that fail or bring more than the layer keeps.
TEST_F(SteamLeaderboards, DownloadFailuresAndCaps) {
    // Two failed lookups are retried and the download still succeeds, while 50 make the layer give
    // up with status -1. Of 250 entries 100 are kept, although 300 places are asked for. Of 80
    // detail words 64 are kept: they are 256 bytes, or 344 base64 characters, where all 80 words
    // would take 428. An answer of the wrong size counts as a failure.
    const struct {
        const char* board;
        const char* setting;
        int64_t value;
        bool short_answer;  // the download's answer arrives one byte short
        const char* status;
        const char* num_entries;
        size_t data_length;  // of the second entry's "data" text; 0: no check
    } cases[] = {
        {"missing", nullptr, 0, false, "-1", "0", 0},
        {"scores", "find_io_failures", 2, false, "0", "2", 8},
        {"scores", "find_io_failures", 50, false, "-1", "0", 0},
        {"scores", "entry_count", 250, false, "0", "100", 0},
        {"scores", "detail_words", 80, false, "0", "2", 344},
        {"scores", nullptr, 0, true, "-1", "0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.board) + " " + (c.setting != nullptr ? c.setting : "-"));
        // The layer has to be reset between cases, because a second Steam_Init on a started layer
        // does nothing but report it.
        steam_state_reset();
        UseLibrary(STEAM_FAKE_CLIENT_PATH);
        Start();
        // Set after UseLibrary, which puts the fake's settings back to their defaults and would
        // undo it.
        if (c.setting != nullptr) Set(c.setting, c.value);
        const double id =
            Real("steam_download_scores", {ScriptValue(c.board), ScriptValue(1), ScriptValue(300)});
        // The lookup's answer is already made; the download's is made short.
        if (c.short_answer) Set("short_results", 1);
        std::vector<SteamEvent> events;
        // Retried lookups take extra frames, so the number of frames is bounded rather than fixed.
        // The loop must stop at the first event because each Frame() clears the ones before it.
        for (int frame = 0; frame < 20 && events.empty(); ++frame) events = Frame();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].at("id"), std::to_string(int(id)));
        EXPECT_EQ(events[0].at("status"), c.status);
        EXPECT_EQ(events[0].at("num_entries"), c.num_entries);
        const std::string entries = events[0].at("entries");
        // A failed download has the text "0" for its entries, not an empty JSON list.
        if (c.status[0] == '-') {
            EXPECT_EQ(entries, "0");
        }
        // Checks the announced number against the entries really written, so a cap applied to just
        // one of the two is noticed. For failures both are zero.
        EXPECT_EQ(Count(entries, "{ \"name\""), size_t(std::stoi(c.num_entries)));
        if (c.data_length > 0) {
            // The 8 skips the opening "data":" itself. Base64 text contains no quotes, so the next
            // quote ends the value. The first match belongs to the second entry, as the first has
            // no details.
            const size_t data = entries.find("\"data\":\"") + 8;
            EXPECT_EQ(entries.find('"', data) - data, c.data_length);
        }
    }
}

TEST_F(SteamLeaderboards, NothingIsSentWhileTheUserIsNotLoggedOn) {
    Start();
    Set("logged_on", 0);
    // The refusals differ: creating a board answers 0, while uploads and downloads answer -1.
    EXPECT_EQ(Real("steam_create_leaderboard", {ScriptValue("b"), ScriptValue(1), ScriptValue(1)}), 0);
    EXPECT_EQ(Real("steam_upload_score", {ScriptValue("b"), ScriptValue(1)}), -1);
    EXPECT_EQ(Real("steam_download_scores", {ScriptValue("b"), ScriptValue(1), ScriptValue(2)}), -1);
    EXPECT_EQ(Console(),
              "Create leaderboard failed: must be logged on\n"
              "Upload score failed: must be logged on\n"
              "Download scores failed: must be logged on\n");
    Set("logged_on", 1);
    // The refused upload took no post id.
    EXPECT_EQ(Real("steam_upload_score", {ScriptValue("b"), ScriptValue(1)}), 1);
    // Start() cleared the record, so this single line also proves that none of the three refused
    // calls reached the client.
    EXPECT_EQ(Calls(), "find b\n");
}

using SteamWorkshop = SteamClientTest;

TEST_F(SteamWorkshop, AQueryAnswersWithItsResultsAndIsReleased) {
    Start();
    const ScriptValue query =
        call_builtin("steam_ugc_create_query_all", {ScriptValue(0), ScriptValue(1), ScriptValue(2)});
    ASSERT_EQ(query.kind_of(), VALUE_INT64);
    // The handle is the one the client gave out, returned as a 64-bit integer, and the calls below
    // pass it back unchanged.
    EXPECT_EQ(query.i64, 701);
    EXPECT_EQ(call_builtin("steam_ugc_create_query_user",
                           {ScriptValue(0), ScriptValue(1), ScriptValue(2), ScriptValue(3)})
                  .i64,
              700);
    EXPECT_EQ(Real("steam_ugc_query_set_search_text", {query, ScriptValue("castle")}), 1);
    EXPECT_EQ(Real("steam_ugc_query_set_return_total_only", {query, ScriptValue(2)}), 1);
    // The layer adds what the script did not give: the application id 480 to both queries and the
    // account number 7 to the user query. The flag 2 reaches the client as 1, since any true value
    // is reduced to 1.
    EXPECT_EQ(Calls(),
              "query_all 0 1 0 480 2\nquery_user 7 0 1 2 0 480 3\nsearch 701 castle\ntotal_only 701 1\n");
    const double id = Real("steam_ugc_send_query", {query});
    std::vector<SteamEvent> events = Frame();
    ASSERT_EQ(events.size(), 1u);
    // num_results counts the results in this answer and total_matching what the query matches in
    // all, so the two may differ. The list holds one map per result, shown here by its title.
    EXPECT_EQ(events[0], (SteamEvent{{"id", std::to_string(int(id))},
                                     {"event_type", "ugc_query"},
                                     {"result", "1"},
                                     {"num_results", "2"},
                                     {"total_matching", "5"},
                                     {"ugc_query_handle", "i64:701"},
                                     {"cached_data", "0"},
                                     {"results_list", "list:Result 0,Result 1"}}));
    // The release is made by the layer once the answer has been handled. The script did not ask
    // for it.
    EXPECT_EQ(Calls(), "send_query 701\nrelease_query 701\n");
    // No results: no list, and the query is still released.
    Set("query_results", 0);
    Real("steam_ugc_send_query", {query});
    events = Frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].count("results_list"), 0u);
    EXPECT_EQ(Calls(), "send_query 701\nrelease_query 701\n");
}

TEST_F(SteamWorkshop, EachAnswerBecomesItsEvent) {
    Start();
    // The client is given the full path with this prefix, whereas the event repeats the name as
    // the script wrote it.
    const std::string prefix = SavePrefix_Get();
    const struct {
        const char* builtin;
        std::vector<ScriptValue> args;
        SteamEvent expected;  // besides "id"
    } cases[] = {
        {"steam_ugc_create_item",
         {ScriptValue(480), ScriptValue(0)},
         {{"event_type", "ugc_create_item"},
          {"result", "1"},
          {"legal_agreement_required", "1"},
          {"published_file_id", "i64:9001"}}},
        {"steam_ugc_submit_item_update",
         {Int64(4242), ScriptValue("note")},
         {{"event_type", "ugc_update_item"}, {"result", "1"}, {"legal_agreement_required", "0"}}},
        {"steam_ugc_subscribe_item",
         {Int64(11)},
         {{"event_type", "ugc_subscribe_item"}, {"result", "1"}, {"published_file_id", "i64:11"}}},
        {"steam_ugc_unsubscribe_item",
         {Int64(12)},
         {{"event_type", "ugc_unsubscribe_item"}, {"result", "1"}, {"published_file_id", "i64:12"}}},
        {"steam_ugc_download",
         {Int64(31), ScriptValue("got.bin")},
         {{"event_type", "ugc_download"},
          {"result", "1"},
          {"original_filename", "original.bin"},
          {"dest_filename", "got.bin"},
          {"ugc_handle", "i64:31"}}},
    };
    // Starting at -1 makes 0 an acceptable first id while ruling out the -1 of a refused request.
    // The ids must then rise from one built-in to the next, so scripts can tell requests of
    // different kinds apart by id.
    double last_id = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.builtin);
        const double id = Real(c.builtin, c.args);
        EXPECT_GT(id, last_id);
        last_id = id;
        const std::vector<SteamEvent> events = Frame();
        ASSERT_EQ(events.size(), 1u);
        SteamEvent expected = c.expected;
        // The id is known only after the call, so it joins the expected event here, and the
        // comparison still covers the complete map.
        expected["id"] = std::to_string(int(id));
        EXPECT_EQ(events[0], expected);
    }
    // The loop did not read the record, so it still holds the calls of every case. Reading it also
    // clears it, which the check after the refused names relies on.
    EXPECT_NE(Calls().find("download_content 31 " + prefix + "got.bin 0\n"), std::string::npos);
    // A destination outside the save area is refused before the client is asked.
    for (const char* outside : {"../got.bin", "a/../../got.bin", "/tmp/got.bin", "..\\got.bin", ""})
        EXPECT_EQ(Real("steam_ugc_download", {Int64(31), ScriptValue(outside)}), -1) << outside;
    EXPECT_EQ(Calls(), "");
    // Item details: the details keys join the answer.
    Real("steam_ugc_request_item_details", {Int64(11), ScriptValue(60)});
    const std::vector<SteamEvent> events = Frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].at("event_type"), "ugc_item_details");
    EXPECT_EQ(events[0].at("cached_data"), "1");
    EXPECT_EQ(events[0].at("title"), "Item 11");
    EXPECT_EQ(events[0].at("published_file_id"), "i64:11");
    // The low 32 bits of this 64-bit id are the account number 7 checked on the next line.
    EXPECT_EQ(events[0].at("steam_id_owner"), "i64:76561197960265735");
    EXPECT_EQ(events[0].at("account_id_owner"), "7");
    EXPECT_EQ(events[0].at("score"), "0.75");
    // Pins the full set of keys, so a detail that is added or dropped shows up here even if its
    // value is not checked above.
    EXPECT_EQ(events[0].size(), 30u);
}

TEST_F(SteamWorkshop, InstalledItemFoldersJoinTheReadAllowListOnce) {
    const std::string root = area_->root.string() + "/workshop";
    // The root has to be set before Steam_Init, because the subscribed items are looked up during
    // the start. Start() is not used here since it would throw away the console text that reports
    // them.
    SetText("workshop_root", root);
    Steam_Init(480u);
    collect_builtins(register_steam_functions);
    ASSERT_TRUE(steam_is_ready());
    // The subscribed items 11 (a folder) and 12 (a legacy item: the folder of its file).
    const std::string console = Console();
    EXPECT_NE(console.find("Found 2 subscribed items\n"), std::string::npos);
    EXPECT_EQ(Count(console, "Adding Workshop Item to whitelist: "), 2u);
    EXPECT_TRUE(LoadSave_ReadFolderAllowed((root + "/11/level.txt").c_str()));
    EXPECT_TRUE(LoadSave_ReadFolderAllowed((root + "/12/item.bin").c_str()));
    // Item 13 is not subscribed, so its folder stays forbidden even though it lies under the same
    // root: the permission is given per item, not for the root.
    EXPECT_FALSE(LoadSave_ReadFolderAllowed((root + "/13/level.txt").c_str()));

    const int32_t map = call_ds_map_create();
    EXPECT_EQ(Real("steam_ugc_get_item_install_info", {Int64(11), ScriptValue(map)}), 1);
    CDS_Map* info = ds_map_lookup(map);
    ASSERT_NE(info, nullptr);
    const ScriptValue folder_key("folder");
    EXPECT_STREQ(value_get_text(&info->find(&folder_key)->value), (root + "/11").c_str());
    const ScriptValue size_key("size_on_disk");
    EXPECT_EQ(info->find(&size_key)->value.real, 4096);
    // The answer is 1 even with a map id that does not exist: the result tells whether the item is
    // installed, not whether the map was filled.
    EXPECT_EQ(Real("steam_ugc_get_item_install_info", {Int64(12), ScriptValue(-1)}), 1);
    EXPECT_EQ(Real("steam_ugc_get_item_install_info", {Int64(99), ScriptValue(map)}), 0);
    // For an item that is not installed the map is emptied, so the values of item 11 from the
    // earlier call cannot be mistaken for those of item 99.
    EXPECT_EQ(info->find(&folder_key), nullptr);
    // Asking for the install information of items 11 and 12 again must not add their folders a
    // second time. The console was last emptied after the start, so a repeated message would be
    // seen.
    EXPECT_EQ(Console().find("Adding Workshop Item"), std::string::npos);

    EXPECT_EQ(Real("steam_ugc_get_item_update_info", {Int64(11), ScriptValue(map)}), 1);
    const ScriptValue installed_key("is_installed");
    EXPECT_EQ(info->find(&installed_key)->value.real, 1);
    EXPECT_EQ(Real("steam_ugc_get_item_update_progress", {Int64(4242), ScriptValue(map)}), 1);
    const ScriptValue status_key("status_string");
    EXPECT_STREQ(value_get_text(&info->find(&status_key)->value), "UploadingContent");
    const int32_t list = call_ds_list_create();
    // The return value is the number of items, and the list holds their ids as 64-bit integers in
    // the client's order.
    EXPECT_EQ(Real("steam_ugc_get_subscribed_items", {ScriptValue(list)}), 2);
    EXPECT_EQ(ds_list_get(list)->at(1)->i64, 12);

    // An item installed while the game runs, for this application only.
    Notify(kSteamItemInstalled, SteamItemNotice{999, 11});
    // The notice before this one carries another application's id, 999, and is dropped: three
    // notices are queued but two events come out.
    Notify(kSteamItemInstalled, SteamItemNotice{480, 11});
    Notify(kSteamItemSubscribed, SteamItemNotice{480, 12});
    const std::vector<SteamEvent> events = Frame();
    ASSERT_EQ(events.size(), 2u);
    // These events have no "id" key, as they answer no request of the script.
    EXPECT_EQ(events[0], (SteamEvent{{"event_type", "ugc_item_installed"}, {"published_file_id", "i64:11"}}));
    EXPECT_EQ(events[1],
              (SteamEvent{{"event_type", "ugc_item_subscribed"}, {"published_file_id", "i64:12"}}));
}

TEST_F(SteamWorkshop, TagsAreTheTextsOfTheArraysFirstRow) {
    Start();
    ScriptValue tags;
    const ScriptValue items[] = {ScriptValue("a"), ScriptValue(3), ScriptValue("b")};
    // Writing by index turns the value into an array of one row, with a number placed between the
    // two texts.
    for (int32_t i = 0; i < 3; ++i) value_set_indexed(&tags, &items[i], i);
    EXPECT_EQ(Real("steam_ugc_set_item_tags", {Int64(4242), tags}), 1);
    ScriptValue numbers;
    // An array without a single text leaves no tags to send, so the answer is 0.
    value_set_indexed(&numbers, &items[1], 0);
    EXPECT_EQ(Real("steam_ugc_set_item_tags", {Int64(4242), numbers}), 0);
    EXPECT_EQ(Real("steam_ugc_set_item_tags", {Int64(4242), ScriptValue("a")}), 0);
    // One line for three calls: the number 3 was left out of the tags, and neither the array of
    // numbers nor the plain text reached the client.
    EXPECT_EQ(Calls(), "tags 4242 a b\n");
}

}  // namespace
