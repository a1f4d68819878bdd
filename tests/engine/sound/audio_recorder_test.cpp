/*
 * Checks the recording and listener calls on a system started with one WAV sound and no usable
 * capture device. Calls that answer with several values return the id of a ds_map, which the
 * fixture's helpers read by key, and refusals are -1.
 */
#include "engine/sound/audio_recorder.h"

#include <gtest/gtest.h>

#include "engine/sound/audio_emitter.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_tables.h"
#include "tests/engine/sound/audio_test_support.h"

namespace soundtest {
namespace {

class RecorderTest : public AudioSystemTest {
protected:
    void SetUp() override { Start(Sounds(1)); }
    void TearDown() override {
        // The name list and the ds tables are shared by all tests, so a made-up device would
        // otherwise show up in the next one.
        Audio_RecorderNames().clear();
        AudioSystemTest::TearDown();
        ds_tables_reset();
    }
    // The map must exist. A missing key gives "" here and -999 in Real, values no check expects.
    static std::string Text(int map, const char* key) {
        ScriptValue k(key);
        DsMapNode* node = ds_map_lookup(map)->find(&k);
        return node ? value_get_text(&node->value) : "";
    }
    static double Real(int map, const char* key) {
        ScriptValue k(key);
        DsMapNode* node = ds_map_lookup(map)->find(&k);
        return node ? node->value.real : -999;
    }
};

TEST_F(RecorderTest, NullDriverOffersNoDeviceAndRefusesCleanly) {
    int count = audio_recorder_enumerate();
    EXPECT_EQ(count, int(Audio_RecorderNames().size()));
    // Valid indices end at count - 1, so count is refused however many devices were found.
    EXPECT_EQ(audio_start_recording_direct(count), -1);
    EXPECT_EQ(audio_start_recording_direct(-1), -1);
    EXPECT_EQ(audio_get_recorder_info_direct(count), -1);
    EXPECT_EQ(audio_get_recorder_info_direct(count + 1), -1);
    EXPECT_EQ(audio_stop_recording_direct(0), -1);
    Audio_PollRecorders();
}

TEST_F(RecorderTest, DeviceThatCannotBeOpenedIsRefused) {
    // Writing the list directly makes index 0 valid with no device behind it: the info can be
    // built, but opening fails.
    Audio_RecorderNames() = {"no such capture device"};
    int info = audio_get_recorder_info_direct(0);
    ASSERT_GE(info, 0);
    EXPECT_EQ(Text(info, "name"), "no such capture device");
    EXPECT_EQ(Real(info, "sample_rate"), 16000);
    EXPECT_EQ(Real(info, "data_format"), 4);
    EXPECT_EQ(audio_start_recording_direct(0), -1);
    EXPECT_EQ(audio_stop_recording_direct(0), -1);
}

TEST_F(RecorderTest, ListenerMapsForListenerZeroOnly) {
    audio_listener_set_position_direct(0, 1, 2, 3);
    int data = audio_listener_get_data_direct(0);
    ASSERT_GE(data, 0);
    EXPECT_EQ(Real(data, "x"), 1);
    EXPECT_EQ(Real(data, "z"), 3);
    EXPECT_EQ(Real(data, "lookat_z"), 1);
    EXPECT_EQ(Real(data, "up_y"), 1);
    int info = audio_get_listener_info_direct(0);
    EXPECT_EQ(Text(info, "name"), "default");
    EXPECT_EQ(Real(info, "mask"), 1);
    EXPECT_EQ(Real(info, "index"), 0);
    EXPECT_EQ(audio_get_listener_info_direct(1), -1);
    EXPECT_EQ(audio_listener_get_data_direct(1), -1);
}

}  // namespace
}  // namespace soundtest
