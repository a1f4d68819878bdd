// The game's music through the real library on OpenAL's null output: the music scripts' loop
// points and volumes, the per-room load and free tables, the title theme, the colour-fade
// transition and the unbound binding. The library's call log shows what reached it.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/event/event_dispatch.h"
#include "engine/extension/external_call.h"
#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"

namespace {
namespace music_test {
using namespace game_test;

namespace {

// The library the game bound, for its call log.
class MusicLog {
public:
    MusicLog() {
        void* library = dlopen(DLL_ResolveLibrary("PVALP.dll").c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (library == nullptr) return;
        enable_ = reinterpret_cast<void (*)(int)>(dlsym(library, "pvalp_log_enable"));
        text_ = reinterpret_cast<const char* (*)()>(dlsym(library, "pvalp_log_text"));
        if (enable_ != nullptr) enable_(1);
    }
    ~MusicLog() {
        if (enable_ != nullptr) enable_(0);
    }
    bool ready() const { return enable_ != nullptr && text_ != nullptr; }
    void clear() { enable_(1); }
    // The logged calls whose line starts with one of the names, in order.
    std::vector<std::string> lines(std::initializer_list<const char*> names) const {
        std::vector<std::string> found;
        std::istringstream in(text_());
        for (std::string line; std::getline(in, line);)
            for (const char* name : names)
                if (line.rfind(std::string(name) + " ", 0) == 0 || line == name) found.push_back(line);
        return found;
    }

private:
    void (*enable_)(int) = nullptr;
    const char* (*text_)() = nullptr;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The executable's folder, where the game's own files lie.
std::string GameFolder() {
    const std::string library = DLL_ResolveLibrary("PVALP.dll");
    return library.substr(0, library.rfind('/') + 1);
}

// The Ogg file cut after the first page that reaches `frames`, that page marked as the last with
// `frames` as its end position: a track of exactly that length.
std::string Shortened(const std::string& file, int64_t frames) {
    uint32_t table[256];
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int j = 0; j < 8; ++j) r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04c11db7u : r << 1;
        table[i] = r;
    }
    std::string out;
    for (size_t at = 0; at + 27 <= file.size();) {
        const auto* header = reinterpret_cast<const unsigned char*>(file.data() + at);
        size_t length = 27 + header[26];
        for (int i = 0; i < header[26]; ++i) length += header[27 + i];
        std::string page = file.substr(at, length);
        at += length;
        int64_t granule = 0;
        std::memcpy(&granule, page.data() + 6, 8);
        if (granule >= frames) {
            std::memcpy(&page[6], &frames, 8);
            page[5] = char(page[5] | 4);
            std::memset(&page[22], 0, 4);
            uint32_t crc = 0;
            for (const char c : page) crc = (crc << 8) ^ table[((crc >> 24) ^ uint8_t(c)) & 0xff];
            std::memcpy(&page[22], &crc, 4);
            return out + page;
        }
        out += page;
    }
    return out;
}

std::string Handle(const ScriptValue& value) {
    return std::to_string(int(value.real));
}

CInstance* Controller() {
    const ScriptValue id = Call("instance_find", {AssetIndex("obj_ctrl_music"), 0.0});
    return instance_find_by_id(int32_t(id.real));
}

ScriptValue InstanceVar(const ScriptValue& id, const char* name) {
    return Call("variable_instance_get", {id, name});
}

// A room change as the game makes it: the target in nextroom, then room_goto.
void GoTo(int room) {
    SetGlobal("nextroom", double(room));
    EnterRoom(room);
    RunFrames(1);
    ASSERT_EQ(CurrentRoom(), room);
}

// Into the title room from ship select, so that it has its track loaded.
void EnterTitle() {
    if (CurrentRoom() != res::rm_shipselect) GoTo(res::rm_shipselect);
    GoTo(res::rm_menu);
}

class Music : public GameTest {
protected:
    void SetUp() override {
        SetGlobal("music_ini", "music.ini");
        RunFrames(3);
        ASSERT_NE(Controller(), nullptr) << "the music library did not start";
        ASSERT_TRUE(log_.ready());
        log_.clear();
    }
    MusicLog log_;
};

TEST_F(Music, LoopPointsAreFractionsOfTheTrackRoundedHalfToEven) {
    const ScriptValue list = Global("music_ini");
    // Tracks of 1000 and 5 positions, and a music list naming them, in the save area.
    const std::string track = ReadFile(GameFolder() + "music/Stage1.ogg");
    ASSERT_FALSE(track.empty());
    const std::string saves = Text(Global("main_dir")) + "/";
    for (const int64_t frames : {1000, 5})
        std::ofstream(saves + "trim" + std::to_string(frames) + ".ogg", std::ios::binary)
            << Shortened(track, frames);
    Call("ini_open", {"music_test.ini"});
    const char* rows[][4] = {
        // section, path, LoopStart, LoopEnd ("" leaves the key out)
        {"Quarter", "trim1000.ogg", "0.25", ""},
        {"Half", "trim5.ogg", "0.5", ""},
        {"Whole", "trim1000.ogg", "0", "1"},
        {"Bare", "trim1000.ogg", "", ""},
        {"None", "NONE", "", ""},
    };
    for (const auto& row : rows) {
        Call("ini_write_string", {row[0], "Path", row[1]});
        if (*row[2] != '\0') Call("ini_write_string", {row[0], "LoopStart", row[2]});
        if (*row[3] != '\0') Call("ini_write_string", {row[0], "LoopEnd", row[3]});
    }
    Call("ini_close");
    SetGlobal("music_ini", "music_test.ini");

    struct Case {
        const char* section;
        double length;
        const char* loop;  // the loop point added, "" for none
    };
    const Case cases[] = {
        {"Quarter", 1000, "250 1000"}, {"Half", 5, "2 5"}, {"Whole", 1000, ""}, {"Bare", 1000, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        log_.clear();
        const ScriptValue source = RunScript(pvl_Script_scr_loadmusic, {c.section});
        ASSERT_GE(source.real, 1.0);
        EXPECT_EQ(RunScript(pvl_Script_ASourceGetLength, {source}).real, c.length);
        const std::vector<std::string> added = log_.lines({"ASourceAddLoopPoint"});
        if (*c.loop == '\0')
            EXPECT_TRUE(added.empty());
        else
            EXPECT_EQ(added, std::vector<std::string>{"ASourceAddLoopPoint " + Handle(source) + " " + c.loop +
                                                      " -1"});
        RunScript(pvl_Script_scr_freemusic, {source});
    }
    // No track: -1, and nothing reaches the library.
    log_.clear();
    EXPECT_EQ(RunScript(pvl_Script_scr_loadmusic, {"None"}).real, -1.0);
    EXPECT_EQ(RunScript(pvl_Script_scr_loadmusic, {"Absent"}).real, -1.0);
    EXPECT_TRUE(log_.lines({"ASourceLoad"}).empty());
    SetGlobal("music_ini", list);
}

TEST_F(Music, VolumeIsTheSettingSilentBelowTenPercent) {
    const ScriptValue setting = Global("music_volume");
    struct Case {
        double setting;
        const char* sent;
    };
    for (const Case& c : {Case{0, "0"}, Case{5, "0"}, Case{10, "0.1"}, Case{100, "1"}}) {
        log_.clear();
        SetGlobal("music_volume", c.setting);
        RunScript(pvl_Script_scr_setvolmusic, {7.0});
        EXPECT_EQ(log_.lines({"AStreamSetVolume"}),
                  std::vector<std::string>{std::string("AStreamSetVolume 7 ") + c.sent});
    }
    SetGlobal("music_volume", setting);
}

// Each room change stops every stream, frees the tracks of the room left, loads those of the room
// to come, and the room plays its own track.
TEST_F(Music, RoomsFreeAndLoadTheirTracks) {
    EnterTitle();
    struct Change {
        int room;
        std::vector<const char*> freed;   // source globals, in order
        std::vector<const char*> loaded;  // music list sections, in order
        const char* played;               // the source the room starts
    };
    const Change changes[] = {
        {res::rm_shipselect,
         {"snd_intro"},
         {"Selection", "StageComplete", "GameComplete", "Continue", "GameOver"},
         "snd_shipselect"},
        {res::rm_stage1, {"snd_shipselect"}, {"Boss1", "Stage1"}, "snd_st1"},
        {res::rm_stage2, {"snd_st1", "snd_boss"}, {"Boss2", "Stage2"}, "snd_st2"},
        {res::rm_shipselect, {"snd_st2", "snd_boss2"}, {"Selection"}, "snd_shipselect"},
        {res::rm_menu, {"snd_shipselect"}, {"Intro"}, "snd_intro"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.room);
        std::vector<std::string> expected = {"AStreamStopAll"};
        for (const char* source : change.freed) expected.push_back("ASourceFree " + Handle(Global(source)));
        log_.clear();
        GoTo(change.room);
        std::vector<std::string> sections;
        for (const std::string& line : log_.lines({"ASourceLoad"}))
            sections.push_back(line.substr(line.rfind('/') + 1, line.size() - line.rfind('/') - 5));
        EXPECT_EQ(log_.lines({"AStreamStopAll", "ASourceFree"}), expected);
        EXPECT_EQ(sections, std::vector<std::string>(change.loaded.begin(), change.loaded.end()));
        for (const char* source : change.freed)
            if (std::find(change.loaded.begin(), change.loaded.end(), std::string(source)) ==
                change.loaded.end()) {
                EXPECT_EQ(Global(source).real, 0.0) << source;
            }
        const ScriptValue music = Global("music");
        EXPECT_EQ(log_.lines({"AStreamPlay"}),
                  std::vector<std::string>{"AStreamPlay " + Handle(Global(change.played)) + " 1"});
        EXPECT_TRUE(Truth(RunScript(pvl_Script_AStreamIsPlaying, {music})));
    }
}

// With the run over, the way back to the title room also frees the run's four jingles.
TEST_F(Music, TheTitleThemePlaysWhenTheTitleRoomIsEnteredAndAnEndedRunFreesItsJingles) {
    EnterTitle();
    GoTo(res::rm_shipselect);
    GoTo(res::rm_stage1);
    const ScriptValue controller = Call("instance_find", {AssetIndex("obj_ctrl_music"), 0.0});
    perform_event_on_instance(Controller(), Controller(), EV_OTHER, EV_USER0 + 13);
    EXPECT_EQ(InstanceVar(controller, "gameover").real, 1.0);
    std::vector<std::string> expected = {"AStreamStopAll"};
    for (const char* source :
         {"snd_st1", "snd_boss", "snd_stageclear", "snd_stageclear2", "snd_continue", "snd_gameover"})
        expected.push_back("ASourceFree " + Handle(Global(source)));
    log_.clear();
    GoTo(res::rm_menu);
    EXPECT_EQ(log_.lines({"AStreamStopAll", "ASourceFree"}), expected);
    EXPECT_EQ(InstanceVar(controller, "gameover").real, 0.0);
    // The title menu's creation asks for the title theme; the caption stays hidden.
    EXPECT_EQ(log_.lines({"AStreamPlay"}),
              std::vector<std::string>{"AStreamPlay " + Handle(Global("snd_intro")) + " 1"});
    EXPECT_EQ(log_.lines({"AStreamSetRepeat"}),
              std::vector<std::string>{"AStreamSetRepeat " + Handle(Global("music")) + " 1"});
    EXPECT_TRUE(Truth(RunScript(pvl_Script_AStreamIsPlaying, {Global("music")})));
    EXPECT_GE(InstanceVar(controller, "timer").real, 360.0);
}

// Calls that must not reach the library, and the ones that reach it only on conditions.
TEST_F(Music, ScriptsCallTheLibraryOnlyWhenTheyShould) {
    const ScriptValue list = Global("music_ini");
    struct Case {
        ScriptRoutine routine;
        std::vector<ScriptValue> arguments;
        double result;
    };
    const Case nothing[] = {
        {pvl_Script_scr_playmusic, {-1.0, 1.0}, 0},
        {pvl_Script_scr_playmusic, {0.0, 1.0}, 0},            // a freed track
        {pvl_Script_scr_playmusic, {ScriptValue(), 1.0}, 0},  // a track never loaded
        {pvl_Script_scr_freemusic, {-1.0}, 0},
        {pvl_Script_ASourceLoad, {"music/absent.ogg"}, -1},
        {pvl_Script_scr_pausemusic, {999.0, 1.0}, 0},  // not playing: left alone
        {pvl_Script_scr_pickmusicini, {}, 0},          // no dialog here: cancelled
    };
    for (const Case& c : nothing) {
        log_.clear();
        ScriptValue result;
        switch (c.arguments.size()) {
            case 0:
                result = RunScript(c.routine);
                break;
            case 1:
                result = RunScript(c.routine, {c.arguments[0]});
                break;
            default:
                result = RunScript(c.routine, {c.arguments[0], c.arguments[1]});
        }
        EXPECT_EQ(result.real, c.result);
        EXPECT_EQ(log_.lines({"ASourceLoad", "ASourceFree", "AStreamPlay", "AStreamPause", "AStreamResume"}),
                  std::vector<std::string>{});
    }
    EXPECT_EQ(Text(Global("music_ini")), Text(list));
    // Any pause value but 1 resumes, a text included.
    log_.clear();
    RunScript(pvl_Script_scr_pausemusic, {999.0, 2.0});
    RunScript(pvl_Script_scr_pausemusic, {999.0, "1"});
    EXPECT_EQ(log_.lines({"AStreamResume"}),
              (std::vector<std::string>{"AStreamResume 999", "AStreamResume 999"}));
}

// A stage entered without its tracks loaded (no room change named it as the next room) plays
// nothing, and its boss theme neither: no stream is asked for, so no error box stops the game.
TEST_F(Music, AStageEnteredWithoutItsTracksLoadedPlaysNothing) {
    EnterTitle();
    GoTo(res::rm_shipselect);
    ASSERT_EQ(Global("snd_st1").real, 0.0);
    ASSERT_EQ(Global("snd_boss").real, 0.0);
    log_.clear();
    SetGlobal("nextroom", double(res::rm_shipselect));
    EnterRoom(res::rm_stage1);
    RunFrames(1);
    ASSERT_EQ(CurrentRoom(), res::rm_stage1);
    const ScriptValue level = Global("level");
    SetGlobal("level", 1.0);
    perform_event_on_instance(Controller(), Controller(), EV_OTHER, EV_USER0 + 2);
    SetGlobal("level", level);
    EXPECT_EQ(log_.lines({"AStreamPlay"}), std::vector<std::string>{});
    EXPECT_EQ(Global("music").real, 0.0);
    GoTo(res::rm_shipselect);
}

// The situation tracks: boss themes by level, the clear jingles, the continue theme on and off.
TEST_F(Music, UserEventsPlayTheSituationTracks) {
    EnterTitle();
    GoTo(res::rm_shipselect);
    GoTo(res::rm_stage6);
    CInstance* controller = Controller();
    const ScriptValue id = Call("instance_find", {AssetIndex("obj_ctrl_music"), 0.0});
    const ScriptValue level = Global("level");
    struct Case {
        double level;
        int event;
        const char* source;  // "" plays nothing
    };
    // The level-7 themes are played in the last stage, which loads them.
    const Case cases[] = {
        {6, 1, "snd_boss6"},
        {5, 11, "snd_stageclear"},
        {6, 11, "snd_stageclear2"},
        {6, 13, "snd_gameover"},
        {7, 1, "snd_boss7b"},
        {7, 2, "snd_boss7"},
        {9, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 100 + c.event);
        if (c.level == 7 && CurrentRoom() != res::rm_stage7) GoTo(res::rm_stage7);
        controller = Controller();
        SetGlobal("level", c.level);
        log_.clear();
        perform_event_on_instance(controller, controller, EV_OTHER, EV_USER0 + c.event);
        const std::vector<std::string> plays = log_.lines({"AStreamPlay"});
        if (*c.source == '\0')
            EXPECT_TRUE(plays.empty());
        else
            EXPECT_EQ(plays, std::vector<std::string>{"AStreamPlay " + Handle(Global(c.source)) + " 1"});
    }
    // Two user events 12: the continue theme starts on its own stream, then stops.
    const ScriptValue music = Global("music");
    log_.clear();
    perform_event_on_instance(controller, controller, EV_OTHER, EV_USER0 + 12);
    EXPECT_EQ(log_.lines({"AStreamPlay"}),
              std::vector<std::string>{"AStreamPlay " + Handle(Global("snd_continue")) + " 1"});
    const ScriptValue continued = InstanceVar(id, "continue_music");
    EXPECT_TRUE(Truth(RunScript(pvl_Script_AStreamIsPlaying, {continued})));
    EXPECT_EQ(InstanceVar(id, "con").real, 0.0);
    perform_event_on_instance(controller, controller, EV_OTHER, EV_USER0 + 12);
    EXPECT_FALSE(Truth(RunScript(pvl_Script_AStreamIsPlaying, {continued})));
    EXPECT_EQ(InstanceVar(id, "con").real, 1.0);
    EXPECT_EQ(Global("music").real, music.real);
    SetGlobal("level", level);
    Call("variable_instance_set", {id, "gameover", 0.0});
}

// Entering a room restarts the caption: it fades in over 100 frames, holds until frame 360, then
// fades out over 100; the second line shows the game, from frame 180 the artist.
TEST_F(Music, TheCaptionFadesInHoldsAndFadesOut) {
    EnterTitle();
    GoTo(res::rm_shipselect);
    const ScriptValue controller = Call("instance_find", {AssetIndex("obj_ctrl_music"), 0.0});
    ASSERT_EQ(InstanceVar(controller, "info").real, 0.0);
    const double timer = InstanceVar(controller, "timer").real;  // frames drawn since the room start
    struct Point {
        double timer, alpha;
    };
    for (const Point p : {Point{50, 0.5}, Point{100, 1}, Point{360, 1}, Point{410, 0.5}, Point{470, 0}}) {
        RunFrames(int(p.timer - InstanceVar(controller, "timer").real));
        ASSERT_EQ(InstanceVar(controller, "timer").real, p.timer);
        EXPECT_NEAR(InstanceVar(controller, "alpha").real, p.alpha, 0.011) << p.timer;
    }
    EXPECT_LE(timer, 2.0);
}

// The music list and the tracks it names lie beside the executable, as the library does: they are
// found whatever the working folder, a folder below the program's own or one elsewhere.
TEST_F(Music, TheMusicListAndItsTracksAreFoundFromAnyWorkingFolder) {
    namespace fs = std::filesystem;
    const fs::path start = fs::current_path();
    const fs::path below = fs::path(GameFolder()) / "working" / "deeper";
    const fs::path elsewhere = SaveFolder() / "elsewhere";
    for (const fs::path& folder : {fs::path(GameFolder()), below, elsewhere}) {
        SCOPED_TRACE(folder.string());
        fs::create_directories(folder);
        fs::current_path(folder);
        log_.clear();
        const ScriptValue source = RunScript(pvl_Script_scr_loadmusic, {"Stage1"});
        EXPECT_GE(source.real, 1.0);
        EXPECT_EQ(log_.lines({"ASourceLoad"}).size(), 1u);
        EXPECT_EQ(RunScript(pvl_Script_scr_loadmusicinfo, {Global("music_ini"), "Stage1"}).real, 0.0);
        EXPECT_EQ(RunScript(pvl_Script_scr_pickmusicini, {"music.ini"}).real, 1.0);
        RunScript(pvl_Script_scr_freemusic, {source});
        fs::current_path(start);
    }
    fs::remove_all(fs::path(GameFolder()) / "working");
}

// The library is looked for beside the executable only: a file of its name in the save area,
// which file_exists also sees, does not count.
TEST_F(Music, TheLibraryIsBoundOnlyFromTheExecutablesFolder) {
    Call("file_text_close", {Call("file_text_open_write", {"PVALP.dll"})});
    ASSERT_TRUE(Truth(Call("file_exists", {"PVALP.dll"})));
    const int32_t defined = DLL_Count();
    const std::filesystem::path empty = SaveFolder() / "no_libraries";
    std::filesystem::create_directories(empty);
    DLL_SetLibraryFolder((empty.string() + "/").c_str());
    EXPECT_EQ(RunScript(pvl_Script_AInit).real, -1.0);
    DLL_SetLibraryFolder(nullptr);
    EXPECT_EQ(DLL_Count(), defined);
    Call("file_delete", {"PVALP.dll"});
}

TEST_F(Music, ColourFadeCoversInFortyStepsChangesRoomOnTheNextAndUncoversInTwenty) {
    EnterTitle();
    // Started from a paused screen: the pause is undone just before the room change.
    RunScript(pvl_Script_scr_pause);
    ASSERT_EQ(Global("paused").real, 1.0);
    RunScript(pvl_Script_scr_trans, {double(res::rm_shipselect), 2.0, 0.0, 0.025, 0.05, 0.0});
    const ScriptValue trans = Call("instance_find", {AssetIndex("obj_trans"), 0.0});
    ASSERT_GE(trans.real, 100000.0);
    EXPECT_EQ(Global("levelend").real, 1.0);
    RunFrames(1);
    EXPECT_EQ(InstanceVar(trans, "mode").real, 2.0);
    EXPECT_EQ(InstanceVar(trans, "alpha").real, 0.0);
    RunFrames(40);
    EXPECT_NEAR(InstanceVar(trans, "alpha").real, 1.0, 0.0001);
    EXPECT_EQ(CurrentRoom(), res::rm_menu);
    EXPECT_EQ(Global("levelend").real, 1.0);
    EXPECT_EQ(Global("paused").real, 1.0);
    RunFrames(1);  // step 42
    EXPECT_EQ(CurrentRoom(), res::rm_shipselect);
    EXPECT_EQ(Global("levelend").real, 0.0);
    EXPECT_EQ(Global("paused").real, 0.0);
    EXPECT_EQ(Global("prevroom").real, double(res::rm_menu));
    RunFrames(19);
    EXPECT_TRUE(Truth(Call("instance_exists", {trans})));
    RunFrames(1);
    EXPECT_FALSE(Truth(Call("instance_exists", {trans})));
}

// The wipe: the room changes on the step that brings the hold count to the delay once the wipe
// reports the screen covered, and the transition ends the step after the wipe reports its end.
TEST_F(Music, WipeHoldsTheCoveredScreenForItsDelay) {
    for (const double delay : {0.0, 60.0}) {
        SCOPED_TRACE(delay);
        EnterTitle();
        RunScript(pvl_Script_scr_trans,
                  {double(res::rm_shipselect), 1.0, AssetIndex("spr_trans"), 0.2, 0.25, delay});
        const ScriptValue trans = Call("instance_find", {AssetIndex("obj_trans"), 0.0});
        int frames = 0;
        while (std::abs(InstanceVar(trans, "qztr_xphase").real - 1.1) > 1e-9 && frames < 300) {
            RunFrames(1);
            ++frames;
        }
        ASSERT_LT(frames, 300) << "the wipe never covered the screen";
        const int hold = std::max(1, int(delay));
        RunFrames(hold - 1);
        EXPECT_EQ(CurrentRoom(), res::rm_menu);
        RunFrames(1);
        EXPECT_EQ(CurrentRoom(), res::rm_shipselect);
        EXPECT_EQ(Global("levelend").real, 0.0);
        while (std::abs(InstanceVar(trans, "qztr_endx").real - 2) > 1e-9 && frames < 600) {
            RunFrames(1);
            ++frames;
        }
        EXPECT_TRUE(Truth(Call("instance_exists", {trans})));
        RunFrames(1);
        EXPECT_FALSE(Truth(Call("instance_exists", {trans})));
    }
}

// A fade lowers the music step by step to silence in about 1 / step steps; with no library bound
// the same fade ends quietly, and every forwarder answers -1.
TEST_F(Music, FadeLowersTheMusicToSilenceAndRunsOnWithoutTheLibrary) {
    EnterTitle();
    GoTo(res::rm_shipselect);
    const ScriptValue music = Global("music");
    ASSERT_TRUE(Truth(RunScript(pvl_Script_AStreamIsPlaying, {music})));
    log_.clear();
    RunScript(pvl_Script_scr_fademusic, {Global("music_volume"), 0.02});
    RunFrames(48);
    EXPECT_TRUE(Truth(Call("instance_exists", {AssetIndex("obj_fade")})));
    RunFrames(3);
    EXPECT_FALSE(Truth(Call("instance_exists", {AssetIndex("obj_fade")})));
    const std::vector<std::string> volumes = log_.lines({"AStreamSetVolume"});
    ASSERT_GE(volumes.size(), 49u);
    EXPECT_LE(volumes.size(), 51u);
    EXPECT_EQ(volumes.back(), "AStreamSetVolume " + Handle(music) + " 0");

    // Unbound: the handles have no value, as when the library was missing at start.
    const char* handles[] = {"PVALP_StreamIsPlaying", "PVALP_StreamSetVolume", "PVALP_StreamStop"};
    ScriptValue kept[3];
    for (int i = 0; i < 3; ++i) {
        kept[i] = Global(handles[i]);
        SetGlobal(handles[i], ScriptValue());
    }
    EXPECT_EQ(RunScript(pvl_Script_AStreamIsPlaying, {music}).real, -1.0);
    RunScript(pvl_Script_scr_fademusic, {Global("music_volume"), 0.005});
    RunFrames(2);
    EXPECT_FALSE(Truth(Call("instance_exists", {AssetIndex("obj_fade")})));
    for (int i = 0; i < 3; ++i) SetGlobal(handles[i], kept[i]);
}

// As at game end: everything stops and is freed, the library is released and its functions
// answer 0 from then on; binding it again (a restart) brings the music back.
TEST_F(Music, ReleasedLibraryAnswersZeroUntilBoundAgain) {
    EnterTitle();
    const ScriptValue music = Global("music");
    ASSERT_TRUE(Truth(RunScript(pvl_Script_AStreamIsPlaying, {music})));
    RunScript(pvl_Script_scr_stopallmusic);
    RunScript(pvl_Script_ASourceFreeAll);
    EXPECT_EQ(RunScript(pvl_Script_AFree).real, 0.0);
    EXPECT_EQ(log_.lines({"AFree"}), std::vector<std::string>{"AFree"});
    log_.clear();
    EXPECT_EQ(RunScript(pvl_Script_AStreamIsPlaying, {music}).real, 0.0);
    EXPECT_EQ(RunScript(pvl_Script_AStreamPlay, {1.0, 1.0}).real, 0.0);
    EXPECT_EQ(log_.lines({"AStreamPlay"}), std::vector<std::string>{});
    EXPECT_EQ(RunScript(pvl_Script_AInit).real, 1.0);
    GoTo(res::rm_shipselect);
    EXPECT_TRUE(Truth(RunScript(pvl_Script_AStreamIsPlaying, {Global("music")})));
}

}  // namespace

}  // namespace music_test
}  // namespace
