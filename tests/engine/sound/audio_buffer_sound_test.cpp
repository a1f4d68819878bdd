/*
 * Makes sounds from memory buffers, play queues fed with buffers and streams opened from files,
 * then checks the entry behind each id, the holds on its buffers and what gets reported. Queue
 * events and error texts arrive through two callbacks that store them in globals, which the buffer
 * fixture clears before each test. Buffers that have been played are reported while the audio is
 * ticked, so the queue test ticks as it waits. Freeing a queue reports its remaining buffers at
 * once. The stream test writes its files first and starts the audio afterwards.
 */
#include "engine/sound/audio_buffer_sound.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/buffer/buffer_manager.h"
#include "engine/code/error_channel.h"
#include "engine/sound/audio_hooks.h"
#include "engine/sound/audio_tick.h"
#include "engine/sound/audio_voice.h"
#include "tests/engine/harness/bounded_wait.h"
#include "tests/engine/io/save_area_fixture.h"
#include "tests/engine/sound/audio_test_support.h"

namespace soundtest {
namespace {

struct QueueEvent {
    int queue, buffer, shutdown;
};
std::vector<QueueEvent> g_events;
std::vector<std::string> g_buffer_sound_reports;

// Keeps only events of subtype 74 with three fields and reads the fields by position, in the order
// queue, buffer, shutdown. The numbers are copied, so nothing refers to the caller's array
// afterwards.
void Collect(int subtype, const AudioAsyncField* fields, int count) {
    if (subtype != 74 || count != 3) return;
    g_events.push_back({int(fields[0].number), int(fields[1].number), int(fields[2].number)});
}
void RecordBufferSoundReport(const char* text, bool) {
    g_buffer_sound_reports.push_back(text);
}

class BufferSoundTest : public AudioSystemTest {
protected:
    void SetUp() override {
        g_events.clear();
        g_buffer_sound_reports.clear();
        Audio_SetAsyncPoster(Collect);
        // The handler is shared by the whole process, so the earlier one is remembered and put
        // back in TearDown.
        previous_ = error_set_report_handler(RecordBufferSoundReport);
        Start(Sounds(1));
    }
    void TearDown() override {
        // The base class goes first, so that whatever it still reports or releases finds the
        // callbacks and the buffer table in place.
        AudioSystemTest::TearDown();
        Audio_SetAsyncPoster(nullptr);
        error_set_report_handler(previous_);
        buffer_table_reset();
    }
    // Makes a fixed buffer of this many bytes and fills it with a pattern that wraps at 256, so
    // byte 37 is 259 - 256 = 3. The tests depend on the size, not on the pattern.
    static int FilledBuffer(int bytes) {
        int handle = buffer_new(bytes, BUFFER_FIXED, 1);
        IBuffer* buffer = buffer_get(handle);
        for (int i = 0; i < bytes; ++i) buffer->m_data[i] = uint8_t(i * 7);
        return handle;
    }
    ErrorReportHandler previous_ = nullptr;
};

// The length is bytes / (channels * bytes per sample) / rate: 176400 / (2 * 2) / 44100 = 1 s. Type
// 4 has 16-bit samples and type 1 has 8-bit ones; only layout 1 has two channels. The rate is kept
// within 1000 to 48000, so 1000 bytes at 500 last 1 s and 96000 bytes at 96000 last 2 s.
TEST_F(BufferSoundTest, LengthFollowsFormatLayoutAndRate) {
    struct Case {
        int type, layout, bytes, rate;
        double seconds;
    } cases[] = {
        {4, 1, 176400, 44100, 1.0}, {4, 0, 16000, 8000, 1.0}, {1, 0, 8000, 8000, 1.0},
        {1, 1, 8000, 8000, 0.5},    {4, 2, 8000, 8000, 0.5},  {1, 0, 1000, 500, 1.0},
        {1, 0, 96000, 96000, 2.0},
    };
    for (const Case& c : cases) {
        int handle = FilledBuffer(c.bytes);
        int id = audio_create_buffer_sound_direct(handle, c.type, c.rate, 0, 0, c.layout);
        ASSERT_GE(id, kSoundIdBufferBase);
        EXPECT_DOUBLE_EQ(audio_sound_length_direct(id), c.seconds)
            << c.type << " " << c.layout << " " << c.rate;
        ALint channels = 0, bits = 0;
        alGetBufferi(Audio_GetSound(id)->al_buffer, AL_CHANNELS, &channels);
        alGetBufferi(Audio_GetSound(id)->al_buffer, AL_BITS, &bits);
        EXPECT_EQ(channels, c.layout == 1 ? 2 : 1);
        EXPECT_EQ(bits, c.type == 4 ? 16 : 8);
        int voice = audio_play_sound_direct(id, 0, false);
        EXPECT_GT(voice, kSoundIdVoiceBase);
        EXPECT_TRUE(audio_is_playing_direct(voice));
        EXPECT_DOUBLE_EQ(audio_sound_length_direct(voice), c.seconds);
        // Freeing the sound also ends the voice that is playing it, which the next check sees
        // without a tick.
        EXPECT_EQ(audio_free_buffer_sound_direct(id), 1);
        EXPECT_FALSE(audio_is_playing_direct(voice));
    }
}

TEST_F(BufferSoundTest, OffsetAndLengthPickPartOfTheBuffer) {
    int handle = FilledBuffer(16000);
    // 8000 bytes from byte 4000 on are 4000 samples of 16 bits, or 0.5 s at 8000 a second.
    int id = audio_create_buffer_sound_direct(handle, 4, 8000, 4000, 8000, 0);
    EXPECT_DOUBLE_EQ(audio_sound_length_direct(id), 0.5);
    // A negative offset counts as 0 and a length of 0 means the rest of the buffer, so all 16000
    // bytes are used: 8000 samples, 1 s.
    int rest = audio_create_buffer_sound_direct(handle, 4, 8000, -5, 0, 0);
    EXPECT_DOUBLE_EQ(audio_sound_length_direct(rest), 1.0);
}

TEST_F(BufferSoundTest, BadArgumentsAreRefused) {
    int handle = FilledBuffer(1000);
    int empty = buffer_new(0, BUFFER_GROW, 1);
    EXPECT_EQ(audio_create_buffer_sound_direct(handle, 5, 8000, 0, 0, 0), -1);
    ASSERT_EQ(g_buffer_sound_reports.size(), 1u);
    EXPECT_EQ(g_buffer_sound_reports[0],
              "audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)");
    EXPECT_EQ(audio_create_buffer_sound_direct(999, 1, 8000, 0, 0, 0), -1);
    EXPECT_EQ(audio_create_buffer_sound_direct(empty, 1, 8000, 0, 0, 0), -1);
    EXPECT_EQ(audio_create_buffer_sound_direct(handle, 1, 8000, 0, 0, 3), -1);
    EXPECT_EQ(g_buffer_sound_reports.back(),
              "audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d");
    // The offset alone would fit, but 600 + 500 = 1100 goes past the 1000 bytes.
    EXPECT_EQ(audio_create_buffer_sound_direct(handle, 1, 8000, 600, 500, 0), -1);
    EXPECT_EQ(audio_create_buffer_sound_direct(handle, 1, 8000, 0, -10, 0), -1);
    // The sum of 4000000000 does not fit a signed 32-bit int, so a plain int addition could not be
    // relied on to show that the range is too long.
    EXPECT_EQ(audio_create_buffer_sound_direct(handle, 1, 8000, 2000000000, 2000000000, 0), -1);
    // None of the refused calls may leave a hold on the buffer.
    EXPECT_EQ(buffer_get(handle)->m_in_use, 0);
    EXPECT_EQ(audio_free_buffer_sound_direct(100000 + 50), 0);
    EXPECT_EQ(audio_free_buffer_sound_direct(5), 0);
}

// Each sound made from a buffer adds one to its use count, and freeing the sound takes one off.
TEST_F(BufferSoundTest, HeldBufferCannotBeDeletedUntilTheSoundIsFreed) {
    int handle = FilledBuffer(1000);
    int a = audio_create_buffer_sound_direct(handle, 1, 8000, 0, 0, 0);
    int b = audio_create_buffer_sound_direct(handle, 1, 8000, 0, 0, 0);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(buffer_get(handle)->m_in_use, 2);
    EXPECT_EQ(audio_free_buffer_sound_direct(a), 1);
    // A second free of the same id answers 0 and must not take off the hold that still belongs to
    // the other sound.
    EXPECT_EQ(audio_free_buffer_sound_direct(a), 0);
    EXPECT_EQ(buffer_get(handle)->m_in_use, 1);
    // The freed entry is taken again first.
    EXPECT_EQ(audio_create_buffer_sound_direct(handle, 1, 8000, 0, 0, 0), a);
}

TEST_F(BufferSoundTest, PlayQueueReportsEveryBufferInOrder) {
    // The rate of 500 is raised to 1000, so each buffer of 100 single-byte samples lasts 0.1 s and
    // the three together about 0.3 s.
    int queue = audio_create_play_queue_direct(1, 500, 0);
    ASSERT_EQ(queue, kSoundIdQueueBase);
    EXPECT_EQ(Audio_GetSound(queue)->sample_rate, 1000u);
    int handles[3] = {FilledBuffer(100), FilledBuffer(100), FilledBuffer(100)};
    int voice = -1;
    for (int handle : handles) {
        int v = audio_queue_sound_direct(queue, handle, 0, 0);
        ASSERT_GT(v, kSoundIdVoiceBase);
        // All buffers added to one queue answer with the same voice; playing the queue below gives
        // a new, higher one.
        if (voice != -1) {
            EXPECT_EQ(v, voice);
        }
        voice = v;
    }
    EXPECT_TRUE(g_events.empty());
    EXPECT_GT(audio_play_sound_direct(queue, 0, false), voice);
    // Audio_Tick runs between the checks of the condition, 10 ms apart, and the wait is bounded so
    // that a lost event fails the test and does not hang it.
    ASSERT_TRUE(harness::WaitUntil(
        "the three queued buffers to be played", [] { return g_events.size() >= 3; }, Audio_Tick,
        harness::kWaitBound, std::chrono::milliseconds(10)));
    // The wait ends at three or more, so this makes sure that no buffer was reported twice.
    ASSERT_EQ(g_events.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g_events[size_t(i)].queue, queue);
        EXPECT_EQ(g_events[size_t(i)].buffer, handles[i]);
        EXPECT_EQ(g_events[size_t(i)].shutdown, 0);
        // A buffer that has been played is no longer held by the queue.
        EXPECT_EQ(buffer_get(handles[i])->m_in_use, 0);
    }
    EXPECT_EQ(audio_free_play_queue_direct(queue), 1);
    EXPECT_EQ(audio_free_play_queue_direct(queue), 0);
}

// Each buffer lasts 32000 / 4 / 8000 = 1 s, so both are still waiting when the queue is freed. The
// events arrive within the call, in the order of queueing, with shutdown set to 1 where a played
// buffer has 0.
TEST_F(BufferSoundTest, FreeingAQueueReportsItsQueuedBuffersAsShutDown) {
    int queue = audio_create_play_queue_direct(4, 8000, 1);
    int a = FilledBuffer(32000), b = FilledBuffer(32000);
    audio_queue_sound_direct(queue, a, 0, 0);
    audio_queue_sound_direct(queue, b, 0, 0);
    EXPECT_EQ(audio_free_play_queue_direct(queue), 1);
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0].buffer, a);
    EXPECT_EQ(g_events[1].buffer, b);
    EXPECT_EQ(g_events[0].shutdown, 1);
    EXPECT_EQ(g_events[1].shutdown, 1);
    EXPECT_EQ(Audio_GetSound(queue), nullptr);
    EXPECT_EQ(audio_queue_sound_direct(queue, a, 0, 0), -1);
}

TEST_F(BufferSoundTest, QueueArgumentsAreChecked) {
    EXPECT_EQ(audio_create_play_queue_direct(1, 8000, 7), -1);
    EXPECT_EQ(audio_create_play_queue_direct(9, 8000, 0), -1);
    EXPECT_EQ(g_buffer_sound_reports.size(), 2u);
    int queue = audio_create_play_queue_direct(4, 96000, 0);
    EXPECT_EQ(Audio_GetSound(queue)->sample_rate, 48000u);
    EXPECT_EQ(audio_queue_sound_direct(queue, 12345, 0, 0), -1);
    // The buffer is a good one here; it is the queue id that belongs to no queue.
    EXPECT_EQ(audio_queue_sound_direct(kSoundIdQueueBase + 9, FilledBuffer(10), 0, 0), -1);
}

// Starting the audio is left to each test, so that it can write its files first.
class AudioStreamFileTest : public SaveAreaTest {
protected:
    void TearDown() override {
        hardware_.Quit();
        // The global state may still point to this fixture's hardware, which is destroyed with the
        // fixture, so the pointer is cleared if it is ours.
        if (Audio_State().back_end == &hardware_) Audio_State().back_end = nullptr;
        Audio_SetNewAudioSelected(false);
        SaveAreaTest::TearDown();
    }
    void Start() {
        Audio_SetNoAudio(false);
        Audio_SetNewAudioSelected(true);
        ASSERT_TRUE(hardware_.Init());
        Audio_Init(&hardware_);
    }
    SoundHardware hardware_;
};

TEST_F(AudioStreamFileTest, SaveAreaFileComesBeforeTheBundle) {
    // The same name holds different text in the two folders, so reading the file at the chosen
    // path tells which one was taken.
    write_file(save_ + "/music.ogg", "save");
    write_file(bin_ + "/music.ogg", "bundle");
    write_file(bin_ + "/only_bundle.ogg", "bundle");
    Start();
    int id = audio_create_stream_direct("music.ogg");
    ASSERT_EQ(id, kSoundIdStreamBase);
    CSoundAsset* stream = Audio_GetSound(id);
    EXPECT_TRUE(stream->streamed);
    EXPECT_EQ(read_file(stream->stream_path), "save");
    int other = audio_create_stream_direct("only_bundle.ogg");
    EXPECT_EQ(read_file(Audio_GetSound(other)->stream_path), "bundle");
    EXPECT_EQ(audio_create_stream_direct("missing.ogg"), -1);
    // A path that climbs out of the game's folders is refused like a missing file.
    EXPECT_EQ(audio_create_stream_direct("../../../etc/passwd"), -1);
    // Not Ogg data: asking for its length or playing it does no harm.
    EXPECT_DOUBLE_EQ(audio_sound_length_direct(id), -1.0);
    EXPECT_EQ(audio_destroy_stream_direct(id), 1);
    EXPECT_EQ(Audio_GetSound(id), nullptr);
    // A second destroy answers -1, unlike freeing a buffer sound or a play queue twice, which
    // answers 0.
    EXPECT_EQ(audio_destroy_stream_direct(id), -1);
    EXPECT_EQ(audio_destroy_stream_direct(5), -1);
    // The id stops working at once; the entry in the stream table is checked after one tick.
    Audio_Tick();
    EXPECT_EQ(Audio_State().streams[0], nullptr);
}

}  // namespace
}  // namespace soundtest
