// The sound and music generator, run as the build runs it: its files are read back the way the
// game reads them (the engine's INI reader, Tremor over the engine's in-memory Ogg reader).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/base/ini_file.h"
#include "engine/sound/audio_ogg.h"
#include "tests/engine/harness/bounded_wait.h"
#include "tools/packer/json_reader.h"
#include "tools/packer/resource_reader.h"

namespace fs = std::filesystem;

namespace {

// Two parent_path calls drop the last two components, so a path /b/x/y yields /b. A trailing slash
// would count as one of the two, and every path built on this root would then be one level too
// deep.
const fs::path kBuildDir = fs::path(GAME_FORM_PATH).parent_path().parent_path();
const fs::path kSourceDir = fs::path(TEST_FIXTURES_DIR).parent_path().parent_path();
// Namespace-scope objects in one source file are initialised in the order they are written, so
// this has to stay below kBuildDir.
const fs::path kAudioGen = kBuildDir / "tools" / "audio_gen";
// A run takes seconds; one that goes on is stopped.
constexpr std::chrono::seconds kAudioGenToolTimeLimit{300};

// A file that cannot be opened gives an empty string and no error; ExpectEffectFile relies on that
// to report a missing file. Binary mode keeps the bytes exact for the comparisons between runs.
std::string AudioGenReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& path, const std::string& text) {
    // An ofstream does not create folders, so the parents come first; folders that already exist
    // are no error.
    fs::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before a generator run reads it.
    std::ofstream(path, std::ios::binary) << text;
}

struct RunResult {
    // The generator's own exit code, or -1 when it did not exit by itself.
    int exitCode;
    std::string errors;
};

// Runs the generator through the shell and waits for it. The arguments go into the command line as
// they are, so callers put the quotes around their paths themselves. The work folder must exist
// already, because the shell opens stderr.txt there; a second run in the same folder overwrites
// that file.
RunResult RunAudioGen(const fs::path& work, const std::string& arguments) {
    const fs::path errors = work / "stderr.txt";
    const std::string command = "'" + kAudioGen.string() + "' " + arguments + " 2> '" + errors.string() + "'";
    const int status = std::system(harness::WithTimeLimit(command, kAudioGenToolTimeLimit).c_str());
    harness::StoppedAtTimeLimit(status, "audio_gen", kAudioGenToolTimeLimit);
    // WEXITSTATUS means something only after a normal exit. A run ended by a signal becomes -1, so
    // it can never pass for the 0 of success.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, AudioGenReadFile(errors)};
}

// A folder that lives as long as the object. The process id in its name keeps test processes
// running side by side apart, but within one process two live objects need different tags, since
// the second constructor would empty the folder of the first. Do not copy one: the first copy
// destroyed deletes the folder under the other.
class TempDir {
public:
    explicit TempDir(const std::string& tag)
        : path_(fs::temp_directory_path() / ("audio_gen_" + tag + "_" + std::to_string(getpid()))) {
        // Process ids are reused, so a folder left by an earlier process that was stopped may
        // still be here. Removing a path that does not exist is no error.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // Runs as well when an ASSERT_ macro returns from the test early, so a failed test leaves no
    // folder behind.
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

struct Pcm {
    int rate = 0;
    int channels = 0;
    // Interleaved when there is more than one channel; with one channel, the size is also the
    // length in sample positions.
    std::vector<int16_t> samples;
};

// Reads four bytes, lowest first: 44 AC 00 00 in hex gives 0xAC44, which is 44100. The cast to
// uint8_t comes before the widening because a plain char may be signed, and a byte of 0x80 would
// otherwise fill the upper bits with ones. There is no bounds check, so the caller makes sure that
// at + 3 is inside.
uint32_t U32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

// A canonical 16-bit PCM mono WAV, checked field by field.
void ParseWav(const std::string& bytes, Pcm& pcm) {
    // Fatal on purpose: the header reads below reach byte 43. ASSERT_ macros return from the
    // function they stand in and need it to return void, which is why the result goes out through
    // a reference.
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size leaves out the first eight bytes, its own tag and the size field. A file of
    // 1000 samples has 2044 bytes and stores 2036 here.
    EXPECT_EQ(U32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32(bytes, 16), 16u);
    EXPECT_EQ(U16(bytes, 20), 1u) << "PCM";
    pcm.channels = U16(bytes, 22);
    pcm.rate = int(U32(bytes, 24));
    // Bytes per second for one channel of two-byte samples, so 22050 Hz must store 44100. A stereo
    // header would fail here and at the block size below.
    EXPECT_EQ(U32(bytes, 28), uint32_t(pcm.rate) * 2);
    EXPECT_EQ(U16(bytes, 32), 2u);
    EXPECT_EQ(U16(bytes, 34), 16u);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    // The samples must run to the end of the file, with no chunk after them. This is fatal because
    // the copy below takes its size from the file and not from the header.
    ASSERT_EQ(U32(bytes, 40), bytes.size() - 44);
    pcm.samples.resize((bytes.size() - 44) / 2);
    // WAV samples are little-endian and are copied without swapping, so the host has to be
    // little-endian too.
    std::memcpy(pcm.samples.data(), bytes.data() + 44, pcm.samples.size() * 2);
}

// Decodes a whole Ogg Vorbis file through Tremor and the engine's in-memory reader.
void DecodeOgg(const std::string& bytes, Pcm& pcm, int64_t& reportedLength) {
    // The reader only borrows the bytes, so the string must stay unchanged until ov_clear has run.
    OggMemorySource reader{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0};
    OggVorbis_File decoder{};
    ASSERT_EQ(ov_open_callbacks(&reader, &decoder, nullptr, 0, kOggMemoryCallbacks), 0);
    const vorbis_info* info = ov_info(&decoder, -1);
    pcm.rate = int(info->rate);
    pcm.channels = info->channels;
    // With -1 this is the total for the whole file, counted per channel: one second of stereo at
    // 44100 Hz reports 44100 but decodes to 88200 samples.
    reportedLength = ov_pcm_total(&decoder, -1);
    char block[8192];
    int bitstream = 0;
    std::vector<char> raw;
    for (;;) {
        // One call may return far less than the block holds, so only a result of 0 means the end;
        // negative values are errors. Tremor delivers 16-bit samples, two bytes each, which is why
        // the byte count is halved below.
        const long got = ov_read(&decoder, block, sizeof block, &bitstream);
        ASSERT_GE(got, 0) << "decoding error";
        if (got == 0) break;
        raw.insert(raw.end(), block, block + got);
    }
    ov_clear(&decoder);
    pcm.samples.resize(raw.size() / 2);
    std::memcpy(pcm.samples.data(), raw.data(), pcm.samples.size() * 2);
}

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    // Widened to int first because the magnitude of -32768 does not fit in 16 bits; the peak can
    // therefore be 32768. No samples at all give 0, the same as silence.
    for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// Audible: loud somewhere, and more than a lone spike.
void ExpectAudible(const Pcm& pcm, const std::string& what) {
    EXPECT_GT(Peak(pcm.samples), 8000) << what;
    size_t loud = 0;
    // The comparison adds 1 for each loud sample and 0 otherwise.
    for (int16_t s : pcm.samples) loud += std::abs(int(s)) > 2000;
    // More than a twentieth must be loud: of 22050 samples, at least 1103, because 22050 / 20 is
    // cut to 1102.
    EXPECT_GT(loud, pcm.samples.size() / 20) << what;
}

// Checks one effect by its extension: .ogg is decoded, anything else has to be a WAV. Both end up
// in the same Pcm, so the limits on channels, rate and length are shared.
void ExpectEffectFile(const fs::path& path, bool audible) {
    const std::string bytes = AudioGenReadFile(path);
    ASSERT_FALSE(bytes.empty()) << path << " is missing";
    Pcm pcm;
    if (path.extension() == ".ogg") {
        int64_t length = 0;
        // A fatal failure inside a helper returns only from that helper. This wrapper stops here
        // too, so a half-filled Pcm is not measured.
        ASSERT_NO_FATAL_FAILURE(DecodeOgg(bytes, pcm, length));
        EXPECT_EQ(int64_t(pcm.samples.size()), length) << path;
    } else {
        ASSERT_NO_FATAL_FAILURE(ParseWav(bytes, pcm));
    }
    EXPECT_EQ(pcm.channels, 1) << path;
    EXPECT_TRUE(pcm.rate == 22050 || pcm.rate == 44100) << path;
    // Treats the sample count as the length in time, which holds for the single channel expected
    // above. At 22050 Hz the limits are 441 and 88200 samples.
    const double seconds = double(pcm.samples.size()) / pcm.rate;
    EXPECT_GE(seconds, 0.02) << path;
    EXPECT_LE(seconds, 4.0) << path;
    if (audible) {
        ExpectAudible(pcm, path.string());
    } else {
        // Silent means every sample is exactly zero, not merely quiet.
        EXPECT_EQ(Peak(pcm.samples), 0) << path;
    }
}

// One sound of every family the names call for, two members of some families, names no rule
// knows, and one compressed effect.
const std::vector<std::pair<std::string, std::string>> kSampleSounds = {
    {"snd_player_shot", "snd_player_shot.wav"},
    {"snd_en_shot1", "snd_en_shot1.wav"},
    {"snd_en_shot2", "snd_en_shot2.wav"},
    {"snd_drx_laser", "snd_drx_laser.wav"},
    {"snd_en_airdeath", "snd_en_airdeath.wav"},
    {"snd_en_airdeath2", "snd_en_airdeath2.wav"},
    {"snd_en_grounddeath", "snd_en_grounddeath.wav"},
    {"snd_en_groundbossdeath", "snd_en_groundbossdeath.wav"},
    {"snd_medal", "snd_medal.wav"},
    {"snd_bombpickup", "snd_bombpickup.wav"},
    {"snd_bombpickup2", "snd_bombpickup2.wav"},
    {"snd_poweruppickup", "snd_poweruppickup.wav"},
    {"snd_extendpickup", "snd_extendpickup.wav"},
    {"snd_click", "snd_click.wav"},
    {"snd_warn", "snd_warn.wav"},
    {"snd_intro", "snd_intro.wav"},
    {"snd_continuevoice", "snd_continuevoice.wav"},
    {"snd_gameovervoice", "snd_gameovervoice.wav"},
    {"snd_othervoice", "snd_othervoice.wav"},
    {"snd_zzq", "snd_zzq.wav"},
    {"snd_qqz", "snd_qqz.wav"},
    {"snd_fanfare_long", "fanfare.ogg"},
    {"snd_reserved_3", "snd_reserved_3.wav"},  // a slot never played: silent
};

// Lays out a data folder as the generator expects it: index.txt with one name per line, and a JSON
// description for each name. The name and the output file are separate, as with snd_fanfare_long,
// whose description asks for fanfare.ogg.
fs::path WriteSoundData(const fs::path& root,
                        const std::vector<std::pair<std::string, std::string>>& sounds) {
    std::string index;
    for (const auto& [name, file] : sounds) {
        index += name + "\n";
        WriteText(root / "data" / "sounds" / (name + ".json"),
                  "{\"file\": \"" + file + "\", \"volume\": 0.8}");
    }
    WriteText(root / "data" / "sounds" / "index.txt", "# sounds\n" + index);
    return root / "data";
}

TEST(AudioGenSounds, WritesEveryNamedFileAsAudibleMonoAudioAndNamesDiffer) {
    TempDir work("sounds");
    const fs::path data = WriteSoundData(work.Path(), kSampleSounds);
    const RunResult run = RunAudioGen(
        work.Path(), "--data '" + data.string() + "' --content '" + (work.Path() / "out").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Keyed by whole file contents, so two sounds with equal bytes collide. That is also why the
    // sample list can hold only one silent WAV of a given length and rate.
    std::map<std::string, std::string> seen;  // bytes -> file
    for (const auto& [name, file] : kSampleSounds) {
        const fs::path path = work.Path() / "out" / "sounds" / file;
        SCOPED_TRACE(file);
        ExpectEffectFile(path, name != "snd_reserved_3");
        // When the bytes are already there, emplace changes nothing and returns the earlier entry,
        // whose file name goes into the message.
        const auto [at, fresh] = seen.emplace(AudioGenReadFile(path), file);
        EXPECT_TRUE(fresh) << file << " has the same bytes as " << at->second;
    }
}

TEST(AudioGenSounds, TwoRunsWriteTheSameBytes) {
    TempDir work("sounds_twice");
    const fs::path data = WriteSoundData(work.Path(), kSampleSounds);
    // Both runs read the same data but write to different folders, so neither the time of a run
    // nor its output path may show in the bytes.
    for (const char* out : {"a", "b"}) {
        const RunResult run = RunAudioGen(
            work.Path(), "--data '" + data.string() + "' --content '" + (work.Path() / out).string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
    }
    for (const auto& [name, file] : kSampleSounds)
        EXPECT_EQ(AudioGenReadFile(work.Path() / "a" / "sounds" / file),
                  AudioGenReadFile(work.Path() / "b" / "sounds" / file))
            << file;
}

TEST(AudioGenSounds, RefusesADescriptionItCannotServeAndNamesIt) {
    struct Case {
        const char* json;
        // Text that must appear in the error output. The cut-off JSON of the last case has no file
        // value to quote, so there the description's own name is expected.
        const char* message;
    };
    const Case cases[] = {
        {"{\"volume\": 1}", "needs \"file\""},
        {"{\"file\": \"snd_x.mp3\"}", "snd_x.mp3"},
        {"{\"file\": \"../snd_x.wav\"}", "not a plain file name"},
        {"{\"file\": \"sub/snd_x.wav\"}", "not a plain file name"},
        {"{\"file\": ", "snd_x.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Made anew for each case. The previous one is gone by the end of its pass, so the same
        // tag can be used again and no output carries over.
        TempDir work("sounds_bad");
        WriteText(work.Path() / "data" / "sounds" / "index.txt", "snd_x\n");
        WriteText(work.Path() / "data" / "sounds" / "snd_x.json", c.json);
        const RunResult run =
            RunAudioGen(work.Path(), "--data '" + (work.Path() / "data").string() + "' --content '" +
                                         (work.Path() / "out").string() + "'");
        EXPECT_NE(run.exitCode, 0);
        // The exit code alone would also be nonzero for a crash or a stopped run; the message
        // shows that the description was really refused.
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
}

TEST(AudioGenSounds, TheBuildMadeEverySoundTheGameDataNames) {
    const fs::path data = kSourceDir / "data";
    const std::vector<std::string> names = ReadResourceIndex(data, "sounds");
    if (names.empty()) GTEST_SKIP() << "the game data names no sounds";
    for (const std::string& name : names) {
        const JsonDocument document((data / "sounds" / (name + ".json")).string());
        const std::string file = document.Root().Text("file", "");
        // A file kept in data/ is used as it is; only the others are made.
        if (fs::exists(data / "sounds" / file)) continue;
        SCOPED_TRACE(name);
        // Here any name containing "reserved" has to be silent, whatever its number.
        ExpectEffectFile(kBuildDir / "content" / "sounds" / file, name.find("reserved") == std::string::npos);
    }
}

// Every section the music controller looks up.
const char* const kSections[] = {"Intro",         "Selection",    "Stage1",   "Stage2",   "Stage3",
                                 "Stage4",        "Stage5",       "Stage6",   "Boss1",    "Boss2",
                                 "Boss5",         "Boss6",        "Boss7",    "Boss7B",   "6BOSS1",
                                 "StageComplete", "GameComplete", "Continue", "GameOver", "Ending"};
// The ones played once.
const char* const kJingles[] = {"StageComplete", "GameComplete", "GameOver"};

// One run of the music generator for the whole suite: it is the slowest part of the build.
class AudioGenMusic : public ::testing::Test {
protected:
    // GoogleTest calls this once, before the first test of the suite, so the tests share one
    // output folder and must only read from it. The folder is made first because the run writes
    // its error output and music there.
    static void SetUpTestSuite() {
        work_ = new TempDir("music");
        run_ = new RunResult(RunAudioGen(work_->Path(), "--music '" + (work_->Path() / "music").string() +
                                                            "' --list '" +
                                                            (work_->Path() / "music.ini").string() + "'"));
    }
    static void TearDownTestSuite() {
        delete run_;
        delete work_;
    }
    // Repeated before each test: a fatal failure here skips the test body, so a failed run shows
    // the generator's own errors instead of a row of missing tracks.
    void SetUp() override { ASSERT_EQ(run_->exitCode, 0) << run_->errors; }

    static std::string List() { return AudioGenReadFile(work_->Path() / "music.ini"); }

    static TempDir* work_;
    static RunResult* run_;
};
TempDir* AudioGenMusic::work_ = nullptr;
RunResult* AudioGenMusic::run_ = nullptr;

TEST_F(AudioGenMusic, TheListNamesATrackWithCaptionsForEverySectionTheGameAsks) {
    IniFile list;
    list.OpenFromText(List().c_str());
    for (const char* section : kSections) {
        SCOPED_TRACE(section);
        // Paths in the list are relative to the folder the list lies in, such as music/Boss1.ogg.
        // A section that is absent reads as NONE and fails the comparison with that word in the
        // message.
        const std::string path = list.ReadString(section, "Path", "NONE");
        EXPECT_EQ(path, std::string("music/") + section + ".ogg");
        EXPECT_TRUE(fs::exists(work_->Path() / path));
        for (const char* key : {"Title", "Game", "Artist"})
            EXPECT_STRNE(list.ReadString(section, key, ""), "") << key;
    }
}

TEST_F(AudioGenMusic, TracksDecodeAndTheirLoopsLieInsideThem) {
    IniFile list;
    list.OpenFromText(List().c_str());
    for (const char* section : kSections) {
        SCOPED_TRACE(section);
        Pcm pcm;
        int64_t length = 0;
        ASSERT_NO_FATAL_FAILURE(
            DecodeOgg(AudioGenReadFile(work_->Path() / list.ReadString(section, "Path", "")), pcm, length));
        EXPECT_EQ(int64_t(pcm.samples.size()), length);
        EXPECT_LE(pcm.channels, 2);
        EXPECT_GE(pcm.rate, 22050);
        ExpectAudible(pcm, section);

        // Loop points are stored as fractions of the track. The defaults 0 and 1 stand for the
        // whole track, which is how a jingle without loop keys passes the checks below.
        const double start = std::atof(list.ReadString(section, "LoopStart", "0"));
        const double end = std::atof(list.ReadString(section, "LoopEnd", "1"));
        // The game rounds fraction times length to a position.
        const int64_t loopStart = std::llround(start * double(length));
        // For a track of 1000000 positions, fractions 0.25 and 0.75 give 250000 and 750000, a loop
        // of 500000 positions.
        const int64_t loopEnd = std::llround(end * double(length));
        EXPECT_GE(loopStart, 0);
        EXPECT_LT(loopStart, loopEnd);
        EXPECT_LE(loopEnd, length);
        const double seconds = double(length) / pcm.rate;
        // Compared by content, since equal names in two arrays need not share an address.
        const bool jingle = std::find_if(std::begin(kJingles), std::end(kJingles), [&](const char* j) {
                                return std::strcmp(j, section) == 0;
                            }) != std::end(kJingles);
        if (jingle) {
            // No loop point at all: the whole track once.
            EXPECT_EQ(loopStart, 0);
            EXPECT_EQ(loopEnd, length);
            EXPECT_LE(seconds, 10.0);
        } else {
            EXPECT_GT(loopStart, 0) << "a loop that spans the whole track gets no loop point";
            const double loopSeconds = double(loopEnd - loopStart) / pcm.rate;
            // Judged on the looped part alone, so the lead-in before LoopStart does not count
            // towards the length.
            EXPECT_GE(loopSeconds, 20.0);
            EXPECT_LE(loopSeconds, 40.0);
        }
    }
}

// Centred on silence and below full scale: no track carries an offset (over the whole track or any
// five seconds of it), which would waste headroom and thump where the music starts and stops, and
// no decoded sample reaches the ends of the range, where it would be clipped.
TEST_F(AudioGenMusic, TracksAreCentredOnSilenceAndPeakBelowFullScale) {
    for (const char* section : kSections) {
        SCOPED_TRACE(section);
        Pcm pcm;
        int64_t length = 0;
        ASSERT_NO_FATAL_FAILURE(DecodeOgg(
            AudioGenReadFile(work_->Path() / "music" / (std::string(section) + ".ogg")), pcm, length));
        // With one channel an index is a moment in time, so rate times five below really is five
        // seconds.
        ASSERT_EQ(pcm.channels, 1);
        // A track shorter than five seconds becomes a single window of its full length.
        const size_t window = std::min(size_t(pcm.rate) * 5, pcm.samples.size());
        // A window of 0 would keep the loop below from ever advancing, should its condition hold,
        // and would divide by zero.
        ASSERT_GT(window, 0u);
        double whole = 0, worst = 0;
        for (size_t from = 0; from < pcm.samples.size(); from += window) {
            const size_t to = std::min(pcm.samples.size(), from + window);
            double sum = 0;
            for (size_t i = from; i < to; ++i) sum += pcm.samples[i];
            // Added before the sum may be recomputed below; otherwise the samples shared with the
            // previous window would count twice in the whole.
            whole += sum;
            // A short last window is measured over the five seconds before the end.
            if (to - from < window) {
                sum = 0;
                // A 12 second track has windows at 0 to 5 and 5 to 10, and its last two seconds
                // are measured as 7 to 12. The start cannot fall below zero because the window is
                // never longer than the track.
                for (size_t i = to - window; i < to; ++i) sum += pcm.samples[i];
            }
            // Dividing by 32768 makes full scale 1, so the limit of 0.02 is a mean offset of about
            // 655 sample steps, and 0.005 about 164.
            worst = std::max(worst, std::fabs(sum / double(window) / 32768.0));
        }
        EXPECT_LT(std::fabs(whole / double(pcm.samples.size()) / 32768.0), 0.005);
        EXPECT_LT(worst, 0.02);
        // Integer arithmetic gives 31128, so the highest peak that passes is 31127.
        EXPECT_LT(Peak(pcm.samples), 32767 * 95 / 100);
    }
}

TEST_F(AudioGenMusic, ASecondRunGivesTheBuildsBytes) {
    // Compares this suite's run with the files the build made, so the build folder must hold music
    // from the same generator.
    EXPECT_EQ(List(), AudioGenReadFile(kBuildDir / "music.ini"));
    for (const char* section : kSections) {
        const std::string file = std::string(section) + ".ogg";
        EXPECT_EQ(AudioGenReadFile(work_->Path() / "music" / file),
                  AudioGenReadFile(kBuildDir / "music" / file))
            << file;
    }
}

}  // namespace
