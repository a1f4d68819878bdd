/*
 * Writes a sound container byte by byte into one vector, and makes the WAV data that can go into
 * it. A test fills the builder's public lists and calls Build, which lays down each chunk with its
 * tables zeroed and patches offsets and sizes in once they are known. The offsets it stores count
 * from the start of the whole container, not from the chunk that holds them. Numbers in the
 * container go through Put and Patch, which write the low byte first whatever the host's byte
 * order.
 */
#pragma once
// Builds a small container with SOND, AGRP and AUDO chunks laid out as the loader reads them, and
// the sound data to put in it.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace soundtest {

struct SoundEntry {
    std::string name;
    int32_t kind = 101;
    std::string fileName;
    float volume = 1.0f;
    int32_t group = 0;
    int32_t audoIndex = 0;
    // An empty entry keeps its place in the offset table, with offset 0 and no record, so the
    // sounds after it keep their indices.
    bool empty = false;
};

// A RIFF WAV image of 16-bit mono samples of a square wave.
inline std::vector<uint8_t> MakeWav(uint32_t samples, uint32_t rate = 8000) {
    std::vector<uint8_t> w;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        w.push_back(uint8_t(v));
        w.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) w.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8, plus two per
    // sample. 100 samples give 236 here and an image of 244 bytes.
    u32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(samples * 2);
    // The level flips every 20 samples, so a period is 40 samples, or 200 Hz at the default rate.
    // The cast keeps the two's complement bits of -8000.
    for (uint32_t i = 0; i < samples; ++i) u16(uint16_t((i / 20) % 2 ? 8000 : -8000));
    return w;
}

class ContainerBuilder {
public:
    std::vector<SoundEntry> sounds;
    std::vector<std::string> groups;
    std::vector<std::vector<uint8_t>> audio;
    bool withAgrp = true;

    struct Built {
        std::vector<uint8_t> bytes;
        // Each offset points at a chunk's payload, past its 8-byte header. With one sound, sond is
        // 16 and sondLength is 44: count 4, offset 4, record 36.
        size_t sond = 0, sondLength = 0;
        size_t agrp = 0, agrpLength = 0;
        size_t audo = 0, audoLength = 0;
    };

    Built Build() const {
        Built b;
        std::vector<uint8_t>& f = b.bytes;
        f = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
        // Texts first, after the chunks' payloads they are patched into.
        size_t sondHeader = BeginChunk(f, "SOND");
        size_t sondTable = f.size();
        Put(f, uint32_t(sounds.size()));
        for (size_t i = 0; i < sounds.size(); ++i) Put(f, 0);
        // 0 can mean "no record" because the FORM header occupies the start of the container.
        std::vector<size_t> entryAt(sounds.size(), 0);
        for (size_t i = 0; i < sounds.size(); ++i) {
            if (sounds[i].empty) continue;
            entryAt[i] = f.size();
            Patch(f, sondTable + 4 + i * 4, uint32_t(f.size()));
            // Nine fields make a 36-byte record. The one at offset 16 is not patched later and
            // stays 0.
            for (int k = 0; k < 9; ++k) Put(f, 0);
        }
        EndChunk(f, sondHeader);
        b.sond = sondHeader + 8;
        b.sondLength = f.size() - b.sond;

        size_t agrpHeader = 0, agrpTable = 0;
        std::vector<size_t> groupAt(groups.size());
        if (withAgrp) {
            agrpHeader = BeginChunk(f, "AGRP");
            agrpTable = f.size();
            Put(f, uint32_t(groups.size()));
            for (size_t i = 0; i < groups.size(); ++i) Put(f, 0);
            for (size_t i = 0; i < groups.size(); ++i) {
                groupAt[i] = f.size();
                Patch(f, agrpTable + 4 + i * 4, uint32_t(f.size()));
                Put(f, 0);
            }
            EndChunk(f, agrpHeader);
            b.agrp = agrpHeader + 8;
            b.agrpLength = f.size() - b.agrp;
        }

        size_t audoHeader = BeginChunk(f, "AUDO");
        size_t audoTable = f.size();
        Put(f, uint32_t(audio.size()));
        for (size_t i = 0; i < audio.size(); ++i) Put(f, 0);
        for (size_t i = 0; i < audio.size(); ++i) {
            Patch(f, audoTable + 4 + i * 4, uint32_t(f.size()));
            Put(f, uint32_t(audio[i].size()));
            f.insert(f.end(), audio[i].begin(), audio[i].end());
            while (f.size() % 4) f.push_back(0);
        }
        EndChunk(f, audoHeader);
        b.audo = audoHeader + 8;
        b.audoLength = f.size() - b.audo;

        size_t stringsHeader = BeginChunk(f, "STRG");
        for (size_t i = 0; i < sounds.size(); ++i) {
            if (!entryAt[i]) continue;
            const SoundEntry& s = sounds[i];
            size_t e = entryAt[i];
            // Text may reallocate f while appending, but Patch indexes f only after Text has
            // returned, and e is an offset rather than a pointer.
            Patch(f, e + 0, Text(f, s.name));
            Patch(f, e + 4, uint32_t(s.kind));
            Patch(f, e + 8, Text(f, ".wav"));
            Patch(f, e + 12, Text(f, s.fileName));
            uint32_t bits;
            // The record holds the float's bit pattern, so the bytes are copied instead of
            // converting the value.
            std::memcpy(&bits, &s.volume, 4);
            Patch(f, e + 20, bits);
            float pitch = 1.0f;
            std::memcpy(&bits, &pitch, 4);
            Patch(f, e + 24, bits);
            Patch(f, e + 28, uint32_t(s.group));
            Patch(f, e + 32, uint32_t(s.audoIndex));
        }
        for (size_t i = 0; i < groups.size(); ++i) Patch(f, groupAt[i], Text(f, groups[i]));
        EndChunk(f, stringsHeader);
        Patch(f, 4, uint32_t(f.size() - 8));
        return b;
    }

    static void Put(std::vector<uint8_t>& f, uint32_t v) {
        for (int i = 0; i < 4; ++i) f.push_back(uint8_t(v >> (8 * i)));
    }
    static void Patch(std::vector<uint8_t>& f, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
    }

private:
    static size_t BeginChunk(std::vector<uint8_t>& f, const char* tag) {
        size_t at = f.size();
        for (int i = 0; i < 4; ++i) f.push_back(uint8_t(tag[i]));
        Put(f, 0);
        return at;
    }
    static void EndChunk(std::vector<uint8_t>& f, size_t header) {
        while (f.size() % 4) f.push_back(0);
        // The size includes the padding, so header + 8 + size lands exactly on the next chunk.
        Patch(f, header + 4, uint32_t(f.size() - header - 8));
    }
    // A text: u32 length, the characters, a NUL; the offset names the characters.
    static uint32_t Text(std::vector<uint8_t>& f, const std::string& text) {
        Put(f, uint32_t(text.size()));
        uint32_t at = uint32_t(f.size());
        f.insert(f.end(), text.begin(), text.end());
        f.push_back(0);
        return at;
    }
};

}  // namespace soundtest
