// audio_gen [--data DIR --content DIR] [--music DIR --list FILE]
// Writes every sound file that data/sounds names into DIR/sounds, and the music tracks with the
// music list that names them.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tools/audio/music.h"
#include "tools/audio/music_list.h"
#include "tools/audio/ogg_file.h"
#include "tools/audio/sound_effects.h"
#include "tools/audio/synth.h"
#include "tools/audio/wav_file.h"
#include "tools/packer/json_reader.h"
#include "tools/packer/resource_reader.h"

namespace fs = std::filesystem;

namespace {

constexpr float kEffectQuality = 0.3f;
constexpr float kMusicQuality = 0.0f;

// Truncates whatever was at the path. The one check after the write also covers a failed open,
// since writing to a stream that never opened leaves it in the failed state.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error(path.string() + ": cannot be written");
}

// The index name selects the JSON description, the synthesised effect and the seed for the Ogg
// encoder; the "file" value decides just the output name and format. An exception ends the run and
// leaves the sounds already written in place.
void WriteSounds(const fs::path& dataDir, const fs::path& contentDir) {
    const fs::path outDir = contentDir / "sounds";
    fs::create_directories(outDir);
    for (const std::string& name : ReadResourceIndex(dataDir, "sounds")) {
        const JsonDocument document((dataDir / "sounds" / (name + ".json")).string());
        const JsonNode root = document.Root();
        const std::string file = root.Text("file", "");
        // Fail must not return here, because front() below is undefined on an empty string.
        if (file.empty()) root.Fail("needs \"file\"");
        // Both kinds of slash are refused on every platform, so "../hit.wav" and "sub\hit.wav"
        // stop the run, as does a bare ".wav".
        if (file.find('/') != std::string::npos || file.find('\\') != std::string::npos ||
            file.front() == '.')
            root.Fail("\"" + file + "\" is not a plain file name");
        // The comparison below is case-sensitive: "HIT.WAV" is rejected.
        const std::string extension = fs::path(file).extension().string();
        const std::vector<float> samples = audio::SynthesiseEffect(name);
        if (extension == ".wav")
            WriteFile(outDir / file, audio::EncodeWav(audio::ToPcm16(samples), audio::kEffectRate));
        else if (extension == ".ogg")
            WriteFile(outDir / file, audio::EncodeOgg(samples, audio::kEffectRate, kEffectQuality,
                                                      uint32_t(audio::HashName(name))));
        else
            root.Fail("\"" + file + "\" is neither a .wav nor an .ogg file");
    }
}

// The list is written last, so a track that fails leaves an earlier list untouched.
void WriteMusic(const fs::path& musicDir, const fs::path& listPath) {
    fs::create_directories(musicDir);
    // A bare list name such as "music.txt" has no parent, and an empty path would not do for the
    // calls below.
    const fs::path listDir = listPath.has_parent_path() ? listPath.parent_path() : fs::path(".");
    fs::create_directories(listDir);
    // Both sides are made absolute first because lexically_relative compares text and gives an
    // empty path when just one of them is absolute. With out/music and out/list.txt the result is
    // "music", and an entry reads "music/Intro.ogg".
    const fs::path relativeDir = fs::absolute(musicDir).lexically_relative(fs::absolute(listDir));
    std::vector<audio::MusicListEntry> entries;
    for (const audio::TrackPlan& plan : audio::MusicPlans()) {
        const audio::ComposedTrack track = audio::ComposeTrack(plan);
        const std::string file = std::string(plan.section) + ".ogg";
        WriteFile(musicDir / file, audio::EncodeOgg(track.samples, audio::kMusicRate, kMusicQuality,
                                                    uint32_t(audio::HashName(plan.section))));
        // Loop points are stored as fractions of the track. Intro at 138 bpm has 2 lead-in bars
        // and 16 looped ones, giving about 0.111 and 1; a jingle gives 0 and 1.
        const double length = double(track.samples.size());
        entries.push_back({plan.section, (relativeDir / file).generic_string(),
                           double(track.loopStart) / length, double(track.loopEnd) / length, plan.title});
    }
    WriteFile(listPath, audio::FormatMusicList(entries));
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir, contentDir, musicDir, listPath;
    // Options are read in pairs, and a repeated one keeps its last value.
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc) {
            std::fprintf(stderr, "audio_gen: %s needs a value\n", argv[i]);
            return 2;
        }
        if (!std::strcmp(argv[i], "--data"))
            dataDir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--content"))
            contentDir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--music"))
            musicDir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--list"))
            listPath = argv[i + 1];
        else {
            std::fprintf(stderr, "audio_gen: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    // Either half of a pair requests the job, so "--data" alone ends in the usage message instead
    // of being skipped.
    const bool sounds = !dataDir.empty() || !contentDir.empty();
    const bool music = !musicDir.empty() || !listPath.empty();
    if ((sounds && (dataDir.empty() || contentDir.empty())) ||
        (music && (musicDir.empty() || listPath.empty())) || (!sounds && !music)) {
        std::fprintf(stderr, "usage: audio_gen [--data DIR --content DIR] [--music DIR --list FILE]\n");
        return 2;
    }
    // Sounds go first, and an error there means no music is written. Failures while generating
    // return 1, bad arguments 2.
    try {
        if (sounds) WriteSounds(dataDir, contentDir);
        if (music) WriteMusic(musicDir, listPath);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "audio_gen: %s\n", error.what());
        return 1;
    }
    return 0;
}
