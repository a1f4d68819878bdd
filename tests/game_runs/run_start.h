#pragma once
// Runs of the game start where a player starts: at boot, through the title and ship select with key
// input only. `RunStart` gives the play-script lines that take a run into its first room and the
// step that room begins on; `EverythingUnlocked` is the progress file a player who bought every ship
// has, placed in the save area before such a run.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/buffer/base64.h"

namespace game_runs {

// One line of the game's enciphered save files: RC4 over the text under the file's key, then
// Base64.
inline std::string Encipher(const std::string& text, const std::string& key) {
    uint8_t s[256];
    for (int k = 0; k < 256; ++k) s[k] = uint8_t(k);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + uint8_t(key[size_t(i) % key.size()])) & 255;
        std::swap(s[i], s[j]);
    }
    std::vector<uint8_t> bytes;
    for (int n = 0, i = 0, j = 0; n < int(text.size()); ++n) {
        i = (i + 1) & 255;
        j = (j + s[i]) & 255;
        std::swap(s[i], s[j]);
        bytes.push_back(uint8_t(text[size_t(n)]) ^ s[(s[i] + s[j]) & 255]);
    }
    std::string out(base64_encoded_size(bytes.size()), '\0');
    base64_encode_bytes(bytes.data(), bytes.size(), out.data());
    out.resize(out.size() - 1);
    return out;
}

// A progress file of the given values, the first ones of the 28 in the file's order (the rest 0):
// coins, medals, the four ships with the shopkeeper between, the last stage, continues, the two
// boss rushes, the wallpaper, then the clear flags.
inline std::string ProgressFile(const std::vector<int>& values) {
    const std::string key = "Pf3JwZ8nKa5QrTy0BvEc2LhXs7D";
    std::string file = Encipher("Skyward Barrage unlock progress written by the game v1.", key) + "\r\n";
    for (size_t k = 0; k < 28; ++k)
        file += Encipher(std::to_string(k < values.size() ? values[k] : 0), key) + "\r\n";
    return file;
}

// A progress file with every ship and both boss rushes bought.
inline std::string EverythingUnlocked() {
    return ProgressFile({0, 0, 1, 1, 1, 0, 1, 0, 0, 1, 1});
}

// The save-area path of the progress file.
inline constexpr const char* kUnlockFile = "SkywardBarrage/unlock.qzr";

// A hiscore file whose four tables hold small scores (5,000 down to 1,000), so that any run that
// scores enters its table.
inline std::string ModestHiscores() {
    const std::string key = "Vk7Rq2TzHs9WbLc4NpXe1MdYu6G";
    std::string file = Encipher("Skyward Barrage hiscore tables written by this game v1.", key) + "\r\n";
    const char* initials[5] = {"AAA", "BBB", "CCC", "DDD", "EEE"};
    for (int table = 0; table < 4; ++table)
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 5; ++row) {
                const std::string field = column == 0   ? initials[row]
                                          : column == 3 ? std::to_string((5 - row) * 1000)
                                                        : "1";
                file += Encipher(field, key) + "\r\n";
            }
    return file;
}

// The save-area path of the hiscore file.
inline constexpr const char* kHiscoreFile = "SkywardBarrage/score.qzr";

// The settings file of a small window (the game's own size, no wallpaper), so that a drawn run stays
// quick: the default window is several times the pixels to draw.
inline constexpr const char* kConfigFile = "SkywardBarrage/config.ini";
inline constexpr const char* kSmallWindow =
    "[Video_Display]\r\nwindow_aspect=0\r\nwindow_size=0\r\nwallpaper=0\r\n";

// Taps each key for three steps, ten steps apart, from the given step; the step after the last tap.
inline int Taps(const std::vector<std::string>& keys, int from, std::string* script) {
    for (const std::string& key : keys) {
        *script += std::to_string(from) + " press " + key + "\n" + std::to_string(from + 3) + " release " +
                   key + "\n";
        from += 10;
    }
    return from;
}

struct RunStart {
    // As ship select lists them, 1 to 5; ships past the first need the progress file.
    int ship = 1;
    bool expert = false;
    // 0: START, which asks the tutorial question and begins with stage 1 (or the tutorial); 1 to 7:
    // STAGE SELECT and that stage (the seventh only in expert mode with it unlocked).
    int stage = 0;
    bool tutorial = false;
    // 1: BOSS RUSH, 2: EX BOSS RUSH (both need the progress file); the ship's confirm starts it.
    int rush = 0;
    // Raised on the first step of the first room so that a still ship lasts; 0 keeps the game's own.
    int lives = 0;
};

struct RunScript {
    std::string script;
    // The step on which the run's first room begins.
    long long begins = 0;
    // The step `at` steps into that room.
    long long at(long long steps) const { return begins + steps; }
};

// The title's intro skipped by SHOT, START, STAGE SELECT or a boss rush, then ship select once its
// wipe is over: the ship, then (outside the rushes) the mode, and the tutorial question or the
// stage. The wipe into the run's first room takes 116 steps from the last tap's press.
inline RunScript StartRun(const RunStart& run) {
    RunScript out;
    Taps({"z"}, 5, &out.script);
    std::vector<std::string> title(size_t(run.rush > 0 ? run.rush + 1 : run.stage > 0 ? 1 : 0), "vk_right");
    title.push_back("z");
    Taps(title, 30, &out.script);
    std::vector<std::string> select(size_t(run.ship - 1), "vk_right");
    select.push_back("z");
    if (run.rush == 0) {
        if (run.expert) select.push_back("vk_right");
        select.push_back("z");
        if (run.stage > 0)
            select.insert(select.end(), size_t(run.stage - 1), "vk_down");
        else if (!run.tutorial)
            select.push_back("vk_down");
        select.push_back("z");
    }
    out.begins = Taps(select, 260, &out.script) - 10 + 116;
    if (run.lives > 0)
        out.script += std::to_string(out.at(1)) + " set global.lives " + std::to_string(run.lives) + "\n";
    return out;
}

}  // namespace game_runs
