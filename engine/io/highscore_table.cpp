#include "engine/io/highscore_table.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/base/memory_manager.h"
#include "engine/io/file_builtins.h"
#include "engine/io/io_state.h"
#include "engine/io/load_save.h"
#include "engine/support/support_file.h"

namespace {

constexpr uint32_t kMaxNameLength = 256;

bool in_range(int position) {
    return position >= 1 && position <= kHighscoreEntries;
}

void put_u32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

uint32_t get_u32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

void highscore_init() {
    for (HighscoreEntry& e : g_io.highscores.table) e = {g_io.highscores.default_name, 0};
}

void highscore_clear() {
    highscore_init();
}

void highscore_set_entry(int position, const char* name, int32_t score) {
    if (!in_range(position)) return;
    g_io.highscores.table[position - 1] = {std::string(name != nullptr ? name : ""), score};
}

int32_t highscore_value(int position) {
    return in_range(position) ? g_io.highscores.table[position - 1].score : 0;
}

const char* highscore_name(int position) {
    if (!in_range(position) || !g_io.highscores.table[position - 1].name) return nullptr;
    return g_io.highscores.table[position - 1].name->c_str();
}

void highscore_add(const char* name, int32_t score) {
    int found = -1;
    for (int i = 0; i < kHighscoreEntries && found < 0; ++i)
        if (g_io.highscores.table[i].score < score) found = i;
    if (found < 0) return;
    for (int i = kHighscoreEntries - 1; i > found; --i)
        g_io.highscores.table[i] = g_io.highscores.table[i - 1];
    g_io.highscores.table[found] = {std::string(name != nullptr ? name : ""), score};
    g_io.highscores.changed = true;
}

void highscore_set_default_name(const char* name) {
    g_io.highscores.default_name = name != nullptr ? name : "";
}

bool highscore_changed() {
    return g_io.highscores.changed;
}

void highscore_write_file(const char* path) {
    g_io.highscores.changed = false;
    if (path == nullptr || *path == 0) return;
    std::string out = "HISC";
    put_u32(out, 0);
    for (const HighscoreEntry& e : g_io.highscores.table) {
        if (!e.name) {
            put_u32(out, 0);
            put_u32(out, 0);
            continue;
        }
        put_u32(out, uint32_t(e.name->size()));
        out += *e.name;
        while (out.size() % 4 != 0) out.push_back(char(0xF0));
        put_u32(out, uint32_t(e.score));
    }
    const uint32_t total = uint32_t(out.size());
    for (int i = 0; i < 4; ++i) out[size_t(4 + i)] = char((total >> (8 * i)) & 0xFF);
    create_parent_directory(path);
    FILE* file = File_OpenUtf8(path, "wb");
    if (file == nullptr) return;
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
}

void highscore_read_file(const char* path) {
    size_t size = 0;
    auto* data =
        static_cast<unsigned char*>(path != nullptr && *path != 0 ? SaveFile_Load(path, &size) : nullptr);
    g_io.highscores.changed = false;
    if (data == nullptr) return;
    if (size >= 8 && std::memcmp(data, "HISC", 4) == 0 && size >= get_u32(data + 4)) {
        // Every read stays within the stored size (itself within the file).
        const size_t end = get_u32(data + 4);
        size_t at = 8;
        for (HighscoreEntry& e : g_io.highscores.table) {
            e.name.reset();
            if (at + 4 > end) break;
            const uint32_t length = get_u32(data + at);
            at += 4;
            if (length > kMaxNameLength) break;
            if (length > 0) {
                if (at + length > end) break;
                e.name = std::string(reinterpret_cast<const char*>(data + at), length);
            }
            at += (length + 3) & ~3u;
            if (at + 4 > end) break;
            e.score = int32_t(get_u32(data + at));
            at += 4;
        }
    }
    MemFree(data);
}

void highscore_load() {
    highscore_read_file(SavePath_Map("hiscore.dat").c_str());
}

void highscore_save_if_changed() {
    if (g_io.highscores.changed) highscore_write_file(SavePath_Map("hiscore.dat").c_str());
}

void highscore_form_show() {}
