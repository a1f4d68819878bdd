// The Steam layer with a client library beside the executable: start-up and interfaces, the
// frame's step delivering the client's notifications, the statistics store, the fall-back to the
// absent answers, texts from the client, and the cloud files.
#include <gtest/gtest.h>

#include <string>

#include "engine/code/builtin_registrar.h"
#include "engine/code/script_value.h"
#include "engine/io/load_save.h"
#include "engine/steam/steam_binding.h"
#include "engine/steam/steam_reset.h"
#include "engine/steam/steam_state.h"
#include "tests/engine/steam/steam_client_fixture.h"

namespace {

// Matches may overlap, since each search resumes one character after the last hit: "aa" is found
// twice in "aaa". An empty piece matches at every position and gives the text's size plus one.
size_t SteamClientCount(const std::string& text, const std::string& piece) {
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

// The start-up is spelled out step by step, since the calls and console lines it leaves are what
// is checked. Calls() and Console() hand back what has gathered since they were last called, so a
// text needed by several checks has to be kept in a local.
TEST_F(SteamClientTest, StartUpFillsTheInterfacesAndTheStepDeliversNotifications) {
    Steam_Init(480u);
    collect_builtins(register_steam_functions);
    ASSERT_TRUE(steam_is_ready());
    const std::string calls = Calls();
    // The total moves with the interfaces the binding requests, so adding one there means changing
    // it here.
    EXPECT_EQ(SteamClientCount(calls, "interface "), 20u);
    EXPECT_NE(calls.find("interface SteamUser018\ninterface SteamFriends015\n"), std::string::npos);
    EXPECT_NE(calls.find("interface STEAMVIDEO_INTERFACE_V001\n"), std::string::npos);
    // The sub-layers' notification callbacks, the statistics request and the screenshot hook.
    for (const char* call :
         {"register 1101", "register 1102", "register 1103", "register 331", "register 2302", "register 1321",
          "register 1322", "register 3405", "request_stats", "hook_screenshots 1"})
        EXPECT_NE(calls.find(call), std::string::npos) << call;
    const std::string console = Console();
    EXPECT_NE(console.find("fake client warning\n"), std::string::npos);
    EXPECT_NE(console.find("LoadSteamLib and _steamInit both ok\n"), std::string::npos);

    // Being initialised and having statistics are separate states. The second turns to 1 when a
    // Frame delivers the client's answer to request_stats.
    EXPECT_EQ(Real("steam_initialised"), 1);
    EXPECT_EQ(Real("steam_stats_ready"), 0);
    // Before the statistics arrive, changes are refused and nothing is sent.
    EXPECT_EQ(Real("steam_set_achievement", {ScriptValue("early")}), 0);
    Frame();
    EXPECT_EQ(Real("steam_stats_ready"), 1);
    EXPECT_NE(Console().find("Received stats and achievements from Steam\n"), std::string::npos);
    // The change refused above is not kept for later: the frame that brings the statistics does
    // not send it either.
    EXPECT_EQ(Calls().find("set_achievement early"), std::string::npos);

    // Notifications for another application change nothing.
    Notify(kSteamStatsStored, SteamStatsNotice{481, 1});
    // The low 32 bits are still 480 and only bit 32 is added, so this notice is turned away only
    // if the whole 64-bit id is compared.
    Notify(kSteamStatsStored, SteamStatsNotice{480ull | (1ull << 32), 1});
    Notify(kSteamStatsStored, SteamStatsNotice{480, 8});
    Notify(kSteamOverlayActivated, SteamOverlayNotice{1});
    // Two requests before one frame leave a flag and not a count: the first query below answers 1
    // and clears it, the second answers 0.
    Notify(kSteamScreenshotRequested, SteamScreenshotNotice{});
    Notify(kSteamScreenshotRequested, SteamScreenshotNotice{});
    Frame();
    // The exact comparison also shows that the two notices with a foreign id printed nothing.
    EXPECT_EQ(Console(), "StoreStats - some failed to validate\nSteam overlay now active\n");
    EXPECT_EQ(Real("steam_is_overlay_activated"), 1);
    EXPECT_EQ(Real("steam_is_screenshot_requested"), 1);
    EXPECT_EQ(Real("steam_is_screenshot_requested"), 0);
}

// A change leaves a store pending. The next Frame makes one store for everything changed so far,
// and the pending state ends only when the client accepts it.
TEST_F(SteamClientTest, ChangedStatisticsAreStoredOnceAndARefusedStoreIsRetried) {
    Start();
    EXPECT_EQ(Real("steam_set_achievement", {ScriptValue("won")}), 1);
    EXPECT_EQ(Real("steam_set_stat_float", {ScriptValue("x"), ScriptValue(2.75)}), 1);
    Frame();
    Frame();
    // Two changes and two frames give one store: the first frame's store succeeded, so the second
    // frame had nothing left to do.
    EXPECT_EQ(Calls(), "set_achievement won\nset_float x 2\nstore 1\n");
    Set("store_ok", 0);
    EXPECT_EQ(Real("steam_set_stat_int", {ScriptValue("kills"), ScriptValue(3)}), 1);
    Frame();
    Frame();
    Set("store_ok", 1);
    Frame();
    Frame();
    // One change, four frames: two refused stores keep the change pending, the third frame's store
    // is accepted, and the fourth sends nothing. The value itself is not set again for a retry.
    EXPECT_EQ(Calls(), "set_int kills 3\nstore 0\nstore 0\nstore 1\n");
    EXPECT_EQ(Real("steam_get_achievement", {ScriptValue("won")}), 1);
    EXPECT_EQ(Real("steam_get_achievement", {ScriptValue("lost")}), 0);
    // The answer is 12 although 3 was set above, so it is the client's own value and not a copy
    // remembered from the set call. The same goes for 2.5 against 2.75.
    EXPECT_EQ(Real("steam_get_stat_int", {ScriptValue("kills")}), 12);
    EXPECT_EQ(Real("steam_get_stat_float", {ScriptValue("x")}), 2.5);
}

TEST_F(SteamClientTest, UserAndApplicationAnswersComeFromTheClient) {
    Start();
    EXPECT_EQ(Real("steam_is_user_logged_on"), 1);
    EXPECT_EQ(Real("steam_get_app_id"), 480);
    EXPECT_EQ(Real("steam_get_user_account_id"), 7);
    // The id needs 57 bits and a real holds only 53 exactly, so it must arrive as VALUE_INT64. The
    // kind is asserted first because i64 means nothing for another kind. Its low 32 bits are the
    // account id 7 checked above.
    const ScriptValue id = call_builtin("steam_get_user_steam_id");
    ASSERT_EQ(id.kind_of(), VALUE_INT64);
    EXPECT_EQ(id.i64, int64_t(0x0110000100000007ll));
    EXPECT_EQ(Text("steam_get_persona_name"), "Player One");
    EXPECT_EQ(Text("steam_current_game_language", {ScriptValue(0)}), "english");
    // Index 5 is the last one accepted. 6 and -1 answer 0 without reaching the client, which is
    // why a single overlay call is recorded below.
    EXPECT_EQ(Real("steam_activate_overlay", {ScriptValue(5)}), 1);
    EXPECT_EQ(Real("steam_activate_overlay", {ScriptValue(6)}), 0);
    EXPECT_EQ(Real("steam_activate_overlay", {ScriptValue(-1)}), 0);
    EXPECT_EQ(Calls(), "overlay Achievements\n");
    // A screenshot file is looked for in the save area and handed over by its full path.
    ScratchSaveArea::write_file(area_->save + "/shot.png", "png");
    EXPECT_EQ(Real("steam_send_screenshot", {ScriptValue("shot.png"), ScriptValue(640), ScriptValue(480)}),
              77);
    EXPECT_EQ(Calls(), "screenshot " + area_->save + "/shot.png - 640 480\n");
    EXPECT_EQ(Real("steam_send_screenshot", {ScriptValue("none.png"), ScriptValue(1), ScriptValue(1)}), -1);
    EXPECT_EQ(Console(), "steam_send_screenshot: failed to find file none.png\n");
    // A name the client hands over is read up to a cap, however long it is.
    Set("long_name", 1);
    EXPECT_EQ(Text("steam_get_persona_name").size(), 1024u);

    // A request answers at once with an id, and the name follows as an event carrying the same id,
    // which lets a script pair the two. Later requests get higher ids, and here both events come
    // out of one Frame in the order asked.
    const double first = Real("steam_get_user_persona_name", {Int64(2)});
    const double second = Real("steam_get_user_persona_name", {Int64(3)});
    EXPECT_GT(second, first);
    const std::vector<SteamEvent> events = Frame();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].at("event_type"), "user_persona_name");
    EXPECT_EQ(events[0].at("persona_name"), "B");
    EXPECT_EQ(events[0].at("steamid"), "i64:2");
    // The quotes arrive as they are, without escaping backslashes.
    EXPECT_EQ(events[1].at("persona_name"), "say \"hi\"");
    // Event fields are texts, so the id is parsed back to a number before it is compared.
    EXPECT_EQ(std::stod(events[1].at("id")), second);
}

// A library the binding cannot use leaves the layer off: every built-in keeps its absent answer.
TEST_F(SteamClientTest, AnUnusableLibraryFallsBackToTheAbsentAnswers) {
    const struct {
        const char* library;
        const char* setting;
        const char* expected;  // in the console
        const char* reason;
    } cases[] = {
        {STEAM_FAKE_CLIENT_PARTIAL_PATH, nullptr,
         "ERROR: Failed to find function steamclient_stats_store error",
         "Failed to find steam api functions"},
        {STEAM_FAKE_CLIENT_PATH, "init_ok", "SteamAPI_InitSafe() failed\nSteamInit failed with no msg\n",
         nullptr},
    };
    // Each pass must reset the layer first: a failed start still counts as initialised, so without
    // the reset the second Steam_Init would only print its message and never try the other
    // library.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        steam_state_reset();
        UseLibrary(c.library);
        if (c.setting != nullptr) Set(c.setting, 0);
        Console();
        Steam_Init(480u);
        collect_builtins(register_steam_functions);
        EXPECT_FALSE(steam_is_ready());
        EXPECT_TRUE(steam_start_failed());
        EXPECT_NE(Console().find(c.expected), std::string::npos);
        // The partial library is turned down while its functions are being looked up, so none of
        // them is called. The other case gets as far as the client's own start, so its calls are
        // not compared.
        if (c.reason != nullptr) {
            EXPECT_STREQ(steam_failure_reason(), c.reason);
            EXPECT_EQ(Calls(), "");
        }
        EXPECT_EQ(Real("steam_initialised"), 0);
        // With the layer off the answer is -1, which a script can tell from the 0 of a running
        // layer still waiting for its statistics.
        EXPECT_EQ(Real("steam_stats_ready"), -1);
        EXPECT_EQ(Real("steam_file_write", {ScriptValue("a"), ScriptValue("b"), ScriptValue(1)}), -1);
        EXPECT_EQ(Real("steam_upload_score", {ScriptValue("board"), ScriptValue(1)}), -1);
        // This built-in answers with a 64-bit value, so i64 is read directly instead of going
        // through Real().
        EXPECT_EQ(
            call_builtin("steam_ugc_create_query_all", {ScriptValue(0), ScriptValue(0), ScriptValue(1)}).i64,
            -1);
        // A second start after a failed one is not a retry; it ends at the message.
        Steam_Init(480);
        EXPECT_EQ(Console(), "Steam already initialised\n");
        Frame();
    }
}

// Interfaces after the first one the client does not supply stay empty; their built-ins answer 0.
TEST_F(SteamClientTest, InterfacesAfterAMissingOneStayEmpty) {
    // The client supplies five interfaces. The next one asked for is SteamUGC, where filling
    // stops, so kSteamApps, which comes later, is null too, while kSteamUserStats was among the
    // five.
    Set("interfaces", 5);
    Steam_Init(480u);
    collect_builtins(register_steam_functions);
    // An interface that is not supplied does not fail the start: the layer still counts as ready.
    ASSERT_TRUE(steam_is_ready());
    EXPECT_NE(Console().find("SteamUGC is NULL, stopping init\n"), std::string::npos);
    EXPECT_NE(steam_interface(kSteamUserStats), nullptr);
    EXPECT_EQ(steam_interface(kSteamApps), nullptr);
    EXPECT_EQ(steam_interface(kSteamUgc), nullptr);
    // Drops the start-up calls, so that the empty record checked below speaks for the three
    // built-ins alone.
    Calls();
    // The answer is 0 here and not the -1 of a layer that is off: the layer runs, only this
    // interface is empty.
    EXPECT_EQ(Real("steam_file_write", {ScriptValue("a"), ScriptValue("b"), ScriptValue(1)}), 0);
    EXPECT_EQ(Real("steam_ugc_send_query", {Int64(700)}), 0);
    EXPECT_EQ(Text("steam_current_game_language", {ScriptValue(0)}), "");
    EXPECT_EQ(Calls(), "");
    Frame();
    EXPECT_EQ(Real("steam_stats_ready"), 1);
}

// No Frame runs between the three requests and the shut-down, so no answer of the client has been
// delivered when the layer closes. The requests' own results do not matter here and are dropped.
TEST_F(SteamClientTest, ShutDownReleasesEveryHandlerStillWaiting) {
    Start();
    Real("steam_upload_score", {ScriptValue("board"), ScriptValue(5)});
    Real("steam_file_share", {ScriptValue("missing")});
    Real("steam_ugc_subscribe_item", {Int64(11)});
    Steam_Shutdown();
    EXPECT_FALSE(steam_is_ready());
    EXPECT_NE(Calls().find("shutdown 0 0\n"), std::string::npos);
    EXPECT_EQ(Real("steam_initialised"), 0);
}

TEST_F(SteamClientTest, CloudFilesAreWrittenReadAndDeleted) {
    Start();
    EXPECT_EQ(Real("steam_file_write", {ScriptValue("save.txt"), ScriptValue("abc"), ScriptValue(3)}), 1);
    // A write is three client calls in a fixed order, and ffffffff is the mask that synchronises
    // the file to all platforms.
    EXPECT_EQ(Calls(), "forget save.txt\nwrite save.txt 3\nsync save.txt ffffffff\n");
    EXPECT_EQ(Real("steam_file_exists", {ScriptValue("save.txt")}), 1);
    EXPECT_EQ(Real("steam_file_size", {ScriptValue("save.txt")}), 3);
    EXPECT_EQ(Text("steam_file_read", {ScriptValue("save.txt")}), "abc");
    EXPECT_EQ(Real("steam_get_quota_total"), 100000);
    // The three bytes just written are taken off the total: 100000 - 3 = 99997.
    EXPECT_EQ(Real("steam_get_quota_free"), 99997);
    // A size beyond the text writes the text only; a refused write is not synchronised.
    EXPECT_EQ(Real("steam_file_write", {ScriptValue("long.txt"), ScriptValue("xy"), ScriptValue(50)}), 1);
    EXPECT_EQ(Real("steam_file_write", {ScriptValue("refused"), ScriptValue("xy"), ScriptValue(2)}), 0);
    EXPECT_EQ(Calls(),
              "forget long.txt\nwrite long.txt 2\nsync long.txt ffffffff\nforget refused\nwrite refused 2\n");
    // A local file of the save area, with a zero byte inside: the read text stops there.
    ScratchSaveArea::write_file(area_->save + "/local.bin", std::string("ab\0cd", 5));
    EXPECT_EQ(Real("steam_file_write_file", {ScriptValue("copy.bin"), ScriptValue("local.bin")}), 1);
    // All five bytes are stored, so the file's size and the length of the text read from it
    // differ: 5 against 2.
    EXPECT_EQ(Real("steam_file_size", {ScriptValue("copy.bin")}), 5);
    EXPECT_EQ(Text("steam_file_read", {ScriptValue("copy.bin")}), "ab");
    EXPECT_EQ(Real("steam_file_write_file", {ScriptValue("x"), ScriptValue("nowhere.bin")}), 0);
    EXPECT_NE(Console().find("Failed to find local file nowhere.bin\n"), std::string::npos);

    EXPECT_EQ(Real("steam_file_delete", {ScriptValue("save.txt")}), 1);
    EXPECT_EQ(Real("steam_file_exists", {ScriptValue("save.txt")}), 0);
    EXPECT_EQ(Text("steam_file_read", {ScriptValue("save.txt")}), "");
    // Reading a deleted file gives an empty text and this line, while asking whether it exists,
    // just before, prints nothing.
    EXPECT_EQ(Console(), "File read failed: file does not exist\n");
    EXPECT_EQ(Real("steam_is_cloud_enabled_for_app"), 1);
    EXPECT_EQ(Real("steam_is_cloud_enabled_for_account"), 0);
}

// A publish is a chain driven by frames: share the file, share the preview, then publish. Only one
// may run at a time, and both a failed share and a finished publish make room for the next.
TEST_F(SteamClientTest, APublishSharesItsFilesThenPublishesUnlessAShareFailed) {
    Start();
    Real("steam_file_write", {ScriptValue("level.dat"), ScriptValue("L"), ScriptValue(1)});
    Real("steam_file_write", {ScriptValue("fail.png"), ScriptValue("P"), ScriptValue(1)});
    Real("steam_file_write", {ScriptValue("shot.png"), ScriptValue("P"), ScriptValue(1)});
    Calls();
    const auto publish = [&](const char* preview) {
        return Real("steam_publish_workshop_file",
                    {ScriptValue("level.dat"), ScriptValue(preview), ScriptValue("T"), ScriptValue("D")});
    };
    // A preview that was never written to the cloud is refused before anything starts, so the next
    // publish is still accepted.
    EXPECT_EQ(publish("nothing.png"), 0);
    EXPECT_EQ(Console(), "Write file \"nothing.png\" to remote storage first\n");
    EXPECT_EQ(publish("fail.png"), 1);
    // Refused because the publish with fail.png is still waiting for its shares. It leaves no
    // trace in the calls checked below.
    EXPECT_EQ(publish("shot.png"), 0);
    EXPECT_NE(Console().find("Workshop publish already in progress...\n"), std::string::npos);
    // One frame is enough for both share results. The second one fails, so no publish call
    // follows.
    Frame();
    EXPECT_EQ(Calls(), "share level.dat\nshare fail.png\n");
    EXPECT_EQ(Console(), "File share success\nFile share failed with error: 2\n");
    EXPECT_EQ(publish("shot.png"), 1);
    Frame();
    Frame();
    EXPECT_EQ(Calls(), "share level.dat\nshare shot.png\npublish level.dat [shot.png] 480 T / D 0 0\n");
    EXPECT_NE(Console().find("workshop publish success\n"), std::string::npos);
    // The finished publish has made room again, and an empty preview name is accepted, unlike one
    // that names an absent file.
    EXPECT_EQ(publish(""), 1);
}

}  // namespace
