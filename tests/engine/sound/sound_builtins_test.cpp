/*
 * Checks the sound functions offered to scripts: the list of built-ins that gets registered, CD
 * playback sent as MCI command strings, and the older sound hardware with its music slot. No real
 * drive is needed, because FakeDrive takes the place of the MCI handler, logs each command and
 * answers from globals. The tests set those answers, make a call, then look at its result or at
 * the commands it sent. Handlers are installed in SetUp and taken out in TearDown, since they are
 * global and would otherwise reach other tests.
 */
#include "engine/sound/sound_builtins.h"
#include "engine/code/builtin_registrar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/code/error_channel.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/audio_tick.h"
#include "engine/sound/cd_audio.h"
#include "engine/sound/sound_hardware.h"
#include "engine/sound/sound_legacy.h"
#include "platform/mci/mci.h"
#include "tests/engine/sound/audio_test_support.h"

namespace soundtest {
namespace {

// One registration as the test sees it. The name is copied, so an entry does not depend on how
// long the registrar's text lives.
struct BuiltinEntry {
    std::string name;
    int argc, flag;
};
// Record, FakeDrive and Report are plain functions with no object to hold state, so they share
// these globals with the tests. Whatever a test reads has to be cleared or set back beforehand, or
// results of an earlier test would count.
std::vector<BuiltinEntry> g_registered;
std::vector<std::string> g_commands;
std::vector<std::string> g_reports;
int g_tracks = 12;
// Track, minute, second and frame: track 1 at 2 min 3 s and 4 frames.
const char* g_position = "01:02:03:04";
const char* g_mode = "playing";

// Stands in for the registrar and keeps what it is given in order of arrival. The result is the
// running count, 1 for the first entry. A null routine is reported but does not stop the run, so
// the list is still complete for the comparison.
int32_t Record(const char* name, TRoutine routine, int32_t argc, uint8_t flag) {
    EXPECT_NE(routine, nullptr);
    g_registered.push_back({name, argc, flag});
    return int32_t(g_registered.size());
}

// The command is logged before it is matched, so tests also see commands that have no prepared
// answer. Those get an empty text.
int FakeDrive(const char* command, char* answer, size_t size) {
    g_commands.push_back(command);
    std::string text;
    if (std::strcmp(command, "status cdaudio media present") == 0) text = "true";
    if (std::strcmp(command, "status cdaudio number of tracks") == 0) text = std::to_string(g_tracks);
    if (std::strcmp(command, "status cdaudio position") == 0) text = g_position;
    // The second test matches any command with " mode" in it, so a query such as "status
    // MediaFile1 mode" gets the same answer as the CD drive. Changing g_mode therefore changes the
    // music's state too.
    if (std::strcmp(command, "status cdaudio mode") == 0 || std::strstr(command, " mode")) text = g_mode;
    // A command may be sent with no room for an answer. strncpy adds no terminator when the text
    // fills the buffer, so the last byte is set by hand: with a size of 5, "playing" arrives as
    // "play".
    if (answer && size > 0) {
        std::strncpy(answer, text.c_str(), size - 1);
        answer[size - 1] = 0;
    }
    // 0 is success in MCI, so this drive never reports an error, not even for a command it does
    // not know.
    return 0;
}

void Report(const char* text, bool) {
    g_reports.push_back(text);
}

TEST(SoundRegistrationTest, EveryBuiltInInOrder) {
    // Each row is the name, argument count and flag, in registration order. Rows are compared by
    // position, so a new built-in needs its row in the same place; a row out of place makes every
    // later one up to its proper position fail as well.
    const BuiltinEntry expected[] = {{"sound_play", 1, 0},
                                     {"sound_loop", 1, 0},
                                     {"sound_stop", 1, 0},
                                     {"sound_stop_all", 0, 0},
                                     {"sound_isplaying", 1, 0},
                                     {"sound_volume", 2, 0},
                                     {"sound_fade", 3, 0},
                                     {"sound_pan", 2, 0},
                                     {"sound_background_tempo", 1, 0},
                                     {"sound_global_volume", 1, 0},
                                     {"sound_set_search_directory", 1, 0},
                                     {"sound_effect_set", 2, 1},
                                     {"sound_effect_chorus", 8, 1},
                                     {"sound_effect_compressor", 7, 1},
                                     {"sound_effect_echo", 6, 1},
                                     {"sound_effect_flanger", 8, 1},
                                     {"sound_effect_gargle", 3, 1},
                                     {"sound_effect_equalizer", 4, 1},
                                     {"sound_effect_reverb", 5, 1},
                                     {"sound_3d_set_sound_position", 4, 1},
                                     {"sound_3d_set_sound_velocity", 4, 1},
                                     {"sound_3d_set_sound_distance", 3, 1},
                                     {"sound_3d_set_sound_cone", 7, 1},
                                     {"cd_init", 0, 1},
                                     {"cd_present", 0, 1},
                                     {"cd_number", 0, 1},
                                     {"cd_playing", 0, 1},
                                     {"cd_paused", 0, 1},
                                     {"cd_track", 0, 1},
                                     {"cd_length", 0, 1},
                                     {"cd_track_length", 1, 1},
                                     {"cd_position", 0, 1},
                                     {"cd_track_position", 0, 1},
                                     {"cd_play", 2, 1},
                                     {"cd_stop", 0, 1},
                                     {"cd_pause", 0, 1},
                                     {"cd_resume", 0, 1},
                                     {"cd_set_position", 1, 1},
                                     {"cd_set_track_position", 1, 1},
                                     {"cd_open_door", 0, 1},
                                     {"cd_close_door", 0, 1},
                                     {"MCI_command", 1, 1},
                                     {"audio_listener_position", 3, 1},
                                     {"audio_listener_velocity", 3, 1},
                                     {"audio_listener_orientation", 6, 1},
                                     {"audio_emitter_position", 4, 1},
                                     {"audio_emitter_velocity", 4, 1},
                                     {"audio_system", 0, 1},
                                     {"audio_emitter_create", 0, 1},
                                     {"audio_emitter_free", 1, 1},
                                     {"audio_play_sound", 3, 1},
                                     {"audio_play_sound_on", 4, 1},
                                     {"audio_play_sound_at", 9, 1},
                                     {"audio_falloff_set_model", 1, 1},
                                     {"audio_stop_sound", 1, 1},
                                     {"audio_pause_sound", 1, 1},
                                     {"audio_resume_sound", 1, 1},
                                     {"audio_pause_all", 0, 1},
                                     {"audio_resume_all", 0, 1},
                                     {"audio_is_playing", 1, 1},
                                     {"audio_is_paused", 1, 1},
                                     {"audio_exists", 1, 1},
                                     {"audio_master_gain", 1, 1},
                                     {"audio_emitter_exists", 1, 1},
                                     {"audio_get_type", 1, 1},
                                     {"audio_emitter_gain", 2, 1},
                                     {"audio_emitter_pitch", 2, 1},
                                     {"audio_emitter_falloff", 4, 1},
                                     {"audio_channel_num", 1, 1},
                                     {"audio_play_music", 2, 0},
                                     {"audio_stop_music", 0, 1},
                                     {"audio_pause_music", 0, 1},
                                     {"audio_resume_music", 0, 1},
                                     {"audio_music_is_playing", 0, 1},
                                     {"audio_music_gain", 2, 1},
                                     {"audio_sound_gain", 3, 1},
                                     {"audio_sound_pitch", 2, 1},
                                     {"audio_stop_all", 0, 1},
                                     {"audio_sound_length", 1, 1},
                                     {"audio_emitter_get_gain", 1, 1},
                                     {"audio_emitter_get_pitch", 1, 1},
                                     {"audio_emitter_get_x", 1, 1},
                                     {"audio_emitter_get_y", 1, 1},
                                     {"audio_emitter_get_z", 1, 1},
                                     {"audio_emitter_get_vx", 1, 1},
                                     {"audio_emitter_get_vy", 1, 1},
                                     {"audio_emitter_get_vz", 1, 1},
                                     {"audio_listener_set_position", 4, 1},
                                     {"audio_listener_set_velocity", 4, 1},
                                     {"audio_listener_set_orientation", 7, 1},
                                     {"audio_listener_get_data", 1, 1},
                                     {"audio_set_master_gain", 2, 1},
                                     {"audio_get_master_gain", 1, 1},
                                     {"audio_sound_get_gain", 1, 1},
                                     {"audio_sound_get_pitch", 1, 1},
                                     {"audio_get_name", 1, 1},
                                     {"audio_sound_set_track_position", 2, 1},
                                     {"audio_sound_get_track_position", 1, 1},
                                     {"audio_group_load", 1, 0},
                                     {"audio_group_unload", 1, 0},
                                     {"audio_group_is_loaded", 1, 0},
                                     {"audio_group_load_progress", 1, 0},
                                     {"audio_group_name", 1, 0},
                                     {"audio_group_stop_all", 1, 0},
                                     {"audio_group_set_gain", 3, 0},
                                     {"audio_create_buffer_sound", 6, 0},
                                     {"audio_free_buffer_sound", 1, 0},
                                     {"audio_create_play_queue", 3, 0},
                                     {"audio_free_play_queue", 1, 0},
                                     {"audio_queue_sound", 4, 0},
                                     {"audio_start_recording", 1, 0},
                                     {"audio_stop_recording", 1, 0},
                                     {"audio_get_recorder_count", 0, 0},
                                     {"audio_get_recorder_info", 1, 0},
                                     {"audio_sound_get_listener_mask", 1, 1},
                                     {"audio_sound_set_listener_mask", 2, 1},
                                     {"audio_emitter_get_listener_mask", 1, 1},
                                     {"audio_emitter_set_listener_mask", 2, 1},
                                     {"audio_get_listener_mask", 0, 1},
                                     {"audio_set_listener_mask", 1, 1},
                                     {"audio_get_listener_info", 1, 1},
                                     {"audio_get_listener_count", 0, 1},
                                     {"audio_create_sync_group", 1, 0},
                                     {"audio_destroy_sync_group", 1, 0},
                                     {"audio_play_in_sync_group", 4, 0},
                                     {"audio_start_sync_group", 1, 0},
                                     {"audio_pause_sync_group", 1, 0},
                                     {"audio_resume_sync_group", 1, 0},
                                     {"audio_stop_sync_group", 1, 0},
                                     {"audio_sync_group_get_track_pos", 1, 0},
                                     {"audio_sync_group_debug", 1, 0},
                                     {"audio_sync_group_is_playing", 1, 0},
                                     {"audio_create_stream", 1, 0},
                                     {"audio_destroy_stream", 1, 0},
                                     {"audio_debug", 1, 0}};
    g_registered.clear();
    register_sound_functions({Record});
    // Has to be an ASSERT: the loop below indexes expected by the number registered and would read
    // past its end if more had arrived.
    ASSERT_EQ(g_registered.size(), std::size(expected));
    // Catches a built-in dropped from the registration and from the table together, which the
    // comparison of sizes would let through.
    EXPECT_EQ(g_registered.size(), 135u);
    for (size_t i = 0; i < g_registered.size(); ++i) {
        EXPECT_EQ(g_registered[i].name, expected[i].name) << i;
        EXPECT_EQ(g_registered[i].argc, expected[i].argc) << expected[i].name;
        EXPECT_EQ(g_registered[i].flag, expected[i].flag) << expected[i].name;
    }
}

// Needs no audio system, because the CD functions do their work through the MCI handler alone.
class CdAudioTest : public ::testing::Test {
protected:
    // Tests change the answers as they go, so each starts again from a disc of 12 tracks that is
    // playing track 1.
    void SetUp() override {
        g_commands.clear();
        g_tracks = 12;
        g_position = "01:02:03:04";
        g_mode = "playing";
        Mci_SetHandler(FakeDrive);
    }
    void TearDown() override { Mci_SetHandler(nullptr); }
    bool Sent(const std::string& command) const {
        for (const std::string& c : g_commands)
            if (c == command) return true;
        return false;
    }
};

TEST_F(CdAudioTest, PlayRanges) {
    // The last track lies before the first, so nothing may be played: the last command sent is
    // still the one that sets the time format, with no play after it.
    cd_play_direct(3, 2);
    EXPECT_EQ(g_commands.back(), "set cdaudio time format tmsf wait");
    // Cleared between calls so that back() can only be a command of the call just made.
    g_commands.clear();
    // Track 0 is raised to 1. The end, 99, is beyond the 12 tracks, so the command has no "to"
    // part and the disc plays on to its end.
    cd_play_direct(0, 99);
    EXPECT_EQ(g_commands.back(), "play cdaudio from 1");
    g_commands.clear();
    // In this time format "to 5" means the start of track 5, so track 4 is heard in full. Sending
    // "to 4" would stop before it.
    cd_play_direct(2, 4);
    EXPECT_EQ(g_commands.back(), "play cdaudio from 2 to 5");
}

TEST_F(CdAudioTest, PositionsFromTheAnswer) {
    EXPECT_EQ(cd_track_direct(), 1);
    // Minutes and seconds become milliseconds, (2 * 60 + 3) * 1000 = 123000. The 4 frames are left
    // out.
    EXPECT_EQ(cd_track_position_direct(), (2 * 60 + 3) * 1000);
    // An answer too short to hold minutes and seconds has to give 0.
    g_position = "01:0";
    EXPECT_EQ(cd_track_position_direct(), 0);
    g_commands.clear();
    // Tracks count from 1, so track 0 gives 0. The loop shows that the drive was not even asked
    // for a length.
    EXPECT_EQ(cd_track_length_direct(0), 0);
    for (const std::string& c : g_commands) EXPECT_EQ(c.find("length"), std::string::npos);
    EXPECT_EQ(MCI_command_direct("status cdaudio mode"), "playing");
    EXPECT_TRUE(cd_playing_direct());
    // A drive in mode "stopped" counts as paused.
    g_mode = "stopped";
    EXPECT_TRUE(cd_paused_direct());
}

TEST_F(CdAudioTest, WithoutADriveEverythingAnswersNothing) {
    // Takes out the fake drive that SetUp installed. Queries then have to fall back to 0, false or
    // an empty text, and the two calls without a result only have to return.
    Mci_SetHandler(nullptr);
    EXPECT_FALSE(cd_present_direct());
    EXPECT_EQ(cd_number_direct(), 0);
    EXPECT_EQ(cd_track_direct(), 0);
    EXPECT_EQ(cd_length_direct(), 0);
    EXPECT_EQ(cd_position_direct(), 0);
    EXPECT_FALSE(cd_playing_direct());
    cd_play_direct(1, 3);
    cd_set_track_position_direct(5000);
    EXPECT_EQ(MCI_command_direct("status cdaudio mode"), "");
}

// Covers the older sound path. SetUp installs only the handlers, as each test chooses the audio
// system itself: most switch the new one off and call sound_system_start, while the last uses the
// inherited Start.
class LegacySoundTest : public AudioSystemTest {
protected:
    void SetUp() override {
        g_commands.clear();
        g_reports.clear();
        g_mode = "playing";
        Mci_SetHandler(FakeDrive);
        // The earlier handler is kept so that TearDown can put it back.
        previous_ = error_set_report_handler(Report);
    }
    void TearDown() override {
        // Sounds and slots are released while the hardware is still there, and the fake drive
        // stays until sound_quit is done, so commands sent on the way out still reach it. This
        // also runs after a test that has already quit or never started the hardware, so these
        // calls have to work without it.
        sound_free_all();
        LegacySound_FreeSlots();
        sound_quit();
        Mci_SetHandler(nullptr);
        error_set_report_handler(previous_);
        AudioSystemTest::TearDown();
    }
    ErrorReportHandler previous_ = nullptr;
};

TEST_F(LegacySoundTest, SamplePlaysOnFourSourcesInTurn) {
    // Both switches are set before the start, since what an earlier test chose would otherwise
    // still apply.
    Audio_SetNoAudio(false);
    Audio_SetNewAudioSelected(false);
    sound_system_start();
    SoundHardware* hardware = SoundHardware_Get();
    ASSERT_NE(hardware, nullptr);
    // 8000 samples last one second, long enough for the sample to be still playing when that is
    // checked.
    std::vector<uint8_t> wav = MakeWav(8000);
    SoundHardwareSample* sample = hardware->Load(wav.data(), wav.size());
    ASSERT_NE(sample, nullptr);
    for (int i = 0; i < 5; ++i) {
        // next_source runs 0, 1, 2, 3 and back to 0. The fifth play takes the first source again
        // and leaves the index at 1, so up to four plays of one sample can overlap.
        EXPECT_EQ(sample->next_source, i % 4);
        hardware->Play(sample, false);
    }
    EXPECT_EQ(sample->next_source, 1);
    EXPECT_TRUE(hardware->Playing(sample));
    // One call has to silence all four sources, not just the one used last.
    hardware->Stop(sample);
    EXPECT_FALSE(hardware->Playing(sample));
    // The header claims far more data than the 12 bytes passed, so Load has to go by the real size
    // and refuse it with null.
    const uint8_t junk[12] = {'R', 'I', 'F', 'F', 0xff, 0xff, 0xff, 0x7f, 'W', 'A', 'V', 'E'};
    EXPECT_EQ(hardware->Load(junk, sizeof(junk)), nullptr);
    hardware->Free(sample);
}

TEST_F(LegacySoundTest, QuittingDetachesTheBackEndFromTheAudioSystem) {
    Audio_SetNoAudio(false);
    Audio_SetNewAudioSelected(false);
    sound_system_start();
    ASSERT_NE(SoundHardware_Get(), nullptr);
    // The same object is reachable in two ways, through SoundHardware_Get and through the audio
    // state. Quitting has to clear both, or the state would keep a pointer to a deleted object.
    EXPECT_EQ(Audio_State().back_end, SoundHardware_Get());
    sound_quit();
    EXPECT_EQ(SoundHardware_Get(), nullptr);
    EXPECT_EQ(Audio_State().back_end, nullptr);
    SoundTick();  // a tick after the quit reaches no freed back end
}

TEST_F(LegacySoundTest, MidiPlaysItsMp3AndStoppedMusicKeepsItsAlias) {
    Audio_SetNoAudio(false);
    Audio_SetNewAudioSelected(false);
    sound_system_start();
    SoundHardware* hardware = SoundHardware_Get();
    sound_slot_play("theme.midi", -1, true);
    // The .midi name is replaced by the .mp3 one before the file is opened, and the slot keeps
    // that name, so later calls ask for theme.mp3. Commands are checked by position: the open is
    // the first and the play the fourth. Looping adds "repeat".
    EXPECT_NE(g_commands[0].find("theme.mp3\" type mpegvideo alias MediaFile1"), std::string::npos);
    EXPECT_EQ(g_commands[3], "play MediaFile1 repeat");
    EXPECT_EQ(hardware->MusicName(), "theme.mp3");
    EXPECT_TRUE(sound_slot_is_playing("theme.mp3", -1));
    // The fake drive does not follow the commands it gets, so the test itself sets the mode that
    // the stop will see.
    g_mode = "stopped";
    sound_slot_stop("theme.mp3", -1);
    // Stopping does not give the alias back: the number stays 1, and the next file is opened as
    // MediaFile2.
    EXPECT_EQ(hardware->MusicAlias(), 1);
    // Makes positions 0 and 3 count from the second play.
    g_commands.clear();
    sound_slot_play("next.mp3", -1, false);
    EXPECT_NE(g_commands[0].find("alias MediaFile2"), std::string::npos);
    EXPECT_EQ(g_commands[3], "play MediaFile2");
}

TEST_F(LegacySoundTest, NewAudioSystemLeavesTheLegacyTableEmpty) {
    Start(Sounds(1));
    // Sound 0 exists in the new system but not in the legacy table. Stopping it is silently
    // ignored, while sound_3d_touch_direct reports the missing sound once.
    sound_stop_direct(0);
    EXPECT_TRUE(g_reports.empty());
    sound_3d_touch_direct(0);
    // An ASSERT, because the next line reads the first report.
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], "Sound does not exist.");
    EXPECT_FALSE(sound_isplaying_direct(0));
    EXPECT_EQ(sound_get_name_direct(0), "<undefined>");
}

}  // namespace
}  // namespace soundtest
