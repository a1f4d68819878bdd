// The music library as the game binds it, on OpenAL's null output: handles, loop points that
// return to their start sample for sample, volumes, pause and stop.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <tremor/ivorbisfile.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Compares what the library queues for playing with a separate decode of the same track. The
// fixture starts the library before each test and shuts it down afterwards; the tests load a
// source, play streams from it and read back the queued samples through Captured. Loop points
// belong to the source, while volume, position and repeat belong to the stream. Positions and
// lengths are counted in samples. MUSIC_DIR must end in a separator, since file names are appended
// to it directly.
const std::string kTrack = std::string(MUSIC_DIR) + "Stage1.ogg";

// The whole file as Tremor decodes it.
std::vector<int16_t> DecodeAll(const std::string& path) {
    std::vector<int16_t> samples;
    FILE* file = std::fopen(path.c_str(), "rb");
    OggVorbis_File vorbis;
    // A track that cannot be opened gives an empty vector, which callers have to check before
    // indexing. After a successful ov_open the decoder owns the file, so ov_clear closes it.
    if (file == nullptr || ov_open(file, &vorbis, nullptr, 0) != 0) return samples;
    char chunk[8192];
    int bitstream = 0;
    // ov_read returns a count of bytes, so 4096 bytes add 2048 samples. Zero at the end and a
    // negative error both stop the loop.
    for (long got; (got = ov_read(&vorbis, chunk, sizeof chunk, &bitstream)) > 0;)
        samples.insert(samples.end(), reinterpret_cast<int16_t*>(chunk),
                       reinterpret_cast<int16_t*>(chunk + got));
    ov_clear(&vorbis);
    return samples;
}

class PvalpTest : public ::testing::Test {
protected:
    void SetUp() override {
        library_ = dlopen(PVALP_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        Fn<void (*)(int)>("pvalp_log_enable")(1);
        ASSERT_EQ(Fn<double (*)()>("AInit")(), 1.0);
    }
    void TearDown() override {
        if (library_ == nullptr) return;
        // The library must still be loaded for these calls, so dlclose comes last.
        Fn<double (*)()>("AFree")();
        Fn<void (*)(int)>("pvalp_log_enable")(0);
        dlclose(library_);
    }

    template <class F>
    F Fn(const char* name) {
        return reinterpret_cast<F>(dlsym(library_, name));
    }
    double Real1(const char* name, double a) { return Fn<double (*)(double)>(name)(a); }
    double Real2(const char* name, double a, double b) { return Fn<double (*)(double, double)>(name)(a, b); }
    double Load(const std::string& path) { return Fn<double (*)(const char*)>("ASourceLoad")(path.c_str()); }
    std::vector<int16_t> Captured(double stream) {
        // Room for 65536 samples; the capacity is passed in samples, not bytes, and the returned
        // count then trims the vector.
        std::vector<int16_t> samples(1 << 16);
        samples.resize(size_t(Fn<int (*)(double, int16_t*, int)>("pvalp_captured")(stream, samples.data(),
                                                                                   int(samples.size()))));
        return samples;
    }

    void* library_ = nullptr;
};

TEST_F(PvalpTest, HandlesCountFromOneAndZeroNamesNothing) {
    const double source = Load(kTrack);
    EXPECT_GE(source, 1.0);
    EXPECT_EQ(Load(kTrack), source + 1);
    EXPECT_EQ(Load(std::string(MUSIC_DIR) + "none.ogg"), -1.0);
    const double stream = Real2("AStreamPlay", source, 1);
    EXPECT_GE(stream, 1.0);
    // A failed load returns -1, so that result passed straight on must be refused just as 0 is.
    for (const double nothing : {0.0, -1.0}) {
        EXPECT_EQ(Real1("AStreamIsPlaying", nothing), 0.0);
        EXPECT_EQ(Real1("AStreamStop", nothing), -1.0);
        EXPECT_EQ(Real1("ASourceFree", nothing), -1.0);
        EXPECT_EQ(Real2("AStreamPlay", nothing, 1), -1.0);
    }
    EXPECT_EQ(Real1("AStreamIsPlaying", stream), 1.0);
    // Freeing the source ends its streams; its handle is not given out again.
    EXPECT_EQ(Real1("ASourceFree", source), 1.0);
    EXPECT_EQ(Real1("AStreamIsPlaying", stream), 0.0);
    // The second load still holds source + 1, so a higher number shows that the freed handle was
    // not reused.
    EXPECT_GT(Load(kTrack), source + 1);
}

// A repeating stream plays up to the loop end, then goes on from the loop start: every sample
// queued matches the file decoded on its own.
TEST_F(PvalpTest, RepeatingStreamReturnsToTheLoopStartSampleForSample) {
    const std::vector<int16_t> reference = DecodeAll(kTrack);
    ASSERT_GT(reference.size(), 40000u);
    const double source = Load(kTrack);
    const int64_t length = int64_t(Real1("ASourceGetLength", source));
    // With one channel, a file position is also an index into reference, which the comparison
    // below relies on.
    ASSERT_EQ(length, int64_t(reference.size()));  // mono
    struct Case {
        int64_t start, end, from;  // loop points, and where playing starts
    };
    // A loop inside the track, one that begins at the first sample, and one that ends with the
    // file, entered 2000 samples before its end.
    const Case cases[] = {{1000, 9000, 0}, {0, 4096, 0}, {length - 8000, length, length - 2000}};
    for (const Case& loop : cases) {
        SCOPED_TRACE(loop.end);
        // The source keeps its loop points between cases, so the previous one is cleared first;
        // the new one then gets index 0.
        Real2("ASourceClearLoopPoint", source, -1);
        ASSERT_EQ(Fn<double (*)(double, double, double, double)>("ASourceAddLoopPoint")(
                      source, double(loop.start), double(loop.end), -1),
                  0.0);
        const double stream = Real2("AStreamPlay", source, 1);
        ASSERT_EQ(Real2("AStreamSetRepeat", stream, 1), 1.0);
        if (loop.from > 0) {
            ASSERT_EQ(Real2("AStreamSetPosition", stream, double(loop.from)), 1.0);
        }
        const std::vector<int16_t> heard = Captured(stream);
        // Enough for the first run to the loop end and two full loops: 9000 + 2 * 8000 = 25000
        // samples in the first case.
        ASSERT_GT(heard.size(), size_t(loop.end - loop.from + 2 * (loop.end - loop.start)));
        int64_t at = loop.from;
        size_t jumps = 0;
        for (size_t i = 0; i < heard.size(); ++i, ++at) {
            // The loop end is exclusive. In the first case heard[8999] is reference[8999] and
            // heard[9000] is reference[1000]. Checking before the read also keeps the index inside
            // reference when the loop ends with the file.
            if (at == loop.end) {
                at = loop.start;
                ++jumps;
            }
            ASSERT_EQ(heard[i], reference[size_t(at)]) << "sample " << i << " (file position " << at << ")";
        }
        EXPECT_GE(jumps, 2u);
        Real1("AStreamStop", stream);
    }
}

TEST_F(PvalpTest, LoopPointsOutsideTheSourceAreRefused) {
    const double source = Load(kTrack);
    const double length = Real1("ASourceGetLength", source);
    auto add = Fn<double (*)(double, double, double, double)>("ASourceAddLoopPoint");
    EXPECT_EQ(add(source, -1, 100, -1), -1.0);
    EXPECT_EQ(add(source, 0, length + 1, -1), -1.0);
    EXPECT_EQ(add(source, 500, 500, -1), -1.0);
    EXPECT_EQ(add(source, 600, 500, -1), -1.0);
    EXPECT_EQ(Real1("ASourceGetNumLoopPoints", source), 0.0);
    // The end may equal the length because it is exclusive. The result is the new point's index,
    // 0, as the four refused calls stored nothing.
    EXPECT_EQ(add(source, 0, length, -1), 0.0);
    EXPECT_EQ(Real1("ASourceGetNumLoopPoints", source), 1.0);
    auto data = Fn<double (*)(double, double, double)>("ASourceGetLoopPointData");
    EXPECT_EQ(data(source, 0, 0), 0.0);
    EXPECT_EQ(data(source, 0, 1), length);
}

TEST_F(PvalpTest, VolumePauseResumeAndStop) {
    const double stream = Real2("AStreamPlay", Load(kTrack), 1);
    struct Volume {
        double given, kept;
    };
    // Volumes are clamped to 0 through 1: -0.5 is kept as 0 and 3 as 1. The comparison is in
    // single precision, where 0.1 need not come back as the same double.
    for (const Volume v : {Volume{0.1, 0.1}, Volume{1, 1}, Volume{-0.5, 0}, Volume{3, 1}}) {
        EXPECT_EQ(Real2("AStreamSetVolume", stream, v.given), 1.0);
        EXPECT_FLOAT_EQ(Real1("AStreamGetVolume", stream), v.kept) << v.given;
    }
    EXPECT_EQ(Real1("AStreamPause", stream), 1.0);
    EXPECT_EQ(Real1("AStreamIsPlaying", stream), 0.0);
    EXPECT_EQ(Real1("AStreamResume", stream), 1.0);
    EXPECT_EQ(Real1("AStreamIsPlaying", stream), 1.0);
    EXPECT_EQ(Real1("AUpdate", 60), 1.0);
    EXPECT_EQ(Real1("AStreamStop", stream), 1.0);
    EXPECT_EQ(Real1("AStreamIsPlaying", stream), 0.0);
    // Every stream and source goes at once.
    const double other = Real2("AStreamPlay", Load(kTrack), 1);
    EXPECT_EQ(Fn<double (*)()>("AStreamStopAll")(), 1.0);
    EXPECT_EQ(Real1("AStreamIsPlaying", other), 0.0);
}

// A stream that plays once ends by itself; one that repeats without loop points starts over.
TEST_F(PvalpTest, OnceEndsAndRepeatStartsOver) {
    const double source = Load(kTrack);
    const double length = Real1("ASourceGetLength", source);
    const double once = Real2("AStreamPlay", source, 1);
    Real2("AStreamSetRepeat", once, 0);
    Real2("AStreamSetPosition", once, length - 100);
    EXPECT_EQ(Captured(once).size(), 100u);
    // Repeat is not set here, so this stream relies on repeating being the default; the one above
    // had to turn it off.
    const double again = Real2("AStreamPlay", source, 1);
    Real2("AStreamSetPosition", again, length - 100);
    const std::vector<int16_t> heard = Captured(again);
    const std::vector<int16_t> reference = DecodeAll(kTrack);
    ASSERT_GT(heard.size(), 200u);
    // The first 100 samples, heard[0] to heard[99], are the end of the track, so heard[100] is its
    // first sample again.
    EXPECT_EQ(heard[100], reference[0]);
    EXPECT_EQ(heard[199], reference[99]);
}

}  // namespace
