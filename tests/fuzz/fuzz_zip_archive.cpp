// Zip archives: the input as an archive unpacked into a folder, and an archive of one stored entry
// made around the input, whose name, declared sizes and check take values the input picks (names
// that climb out of the folder among them) while its data is the rest of the input.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/code/crc32.h"
#include "engine/io/unzip_archive.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// An input byte, or 0 past its end.
uint8_t at(const uint8_t* data, size_t size, size_t i) {
    return i < size ? data[i] : 0;
}

std::vector<uint8_t> ArchiveAround(const uint8_t* data, size_t size) {
    static const char* const kStarts[] = {"", "dir/", "../", "/", "a/../../", "c:", "\\", "./", "a//b/"};
    const uint8_t pick = at(data, size, 0), name_length = at(data, size, 1) % 24;
    std::string name = kStarts[pick % (sizeof kStarts / sizeof kStarts[0])];
    size_t used = 2;
    for (; used < size && name.size() < name_length; ++used) name.push_back(char(data[used]));
    const std::vector<uint8_t> body(data + std::min(used, size), data + size);
    uint32_t stored = uint32_t(body.size()), declared = stored;
    // Sizes that lie: larger, smaller, near the largest entry unpacked, or the largest the field holds.
    if ((pick & 0x30) == 0x10) declared = stored + at(data, size, used > 0 ? used - 1 : 0) * 4096u;
    if ((pick & 0x30) == 0x20) declared = stored / 2;
    if ((pick & 0x30) == 0x30) declared = (pick & 0x80) != 0 ? 0xFFFFFFFFu : 0x0C000000u;
    const uint32_t check = (pick & 0x40) != 0 ? 0 : crc32_bytes(body.data(), body.size());
    std::vector<uint8_t> out;
    put32(out, 0x04034B50);
    for (uint32_t v : {20u, 0u, 0u, 0u, 0u}) put16(out, v);
    put32(out, check);
    put32(out, stored);
    put32(out, declared);
    put16(out, uint32_t(name.size()));
    put16(out, 0);
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), body.begin(), body.end());
    const uint32_t directory = uint32_t(out.size());
    put32(out, 0x02014B50);
    for (uint32_t v : {20u, 20u, 0u, 0u, 0u, 0u}) put16(out, v);
    put32(out, check);
    put32(out, stored);
    put32(out, declared);
    put16(out, uint32_t(name.size()));
    for (uint32_t v : {0u, 0u, 0u, 0u}) put16(out, v);
    put32(out, 0);
    put32(out, 0);
    out.insert(out.end(), name.begin(), name.end());
    const uint32_t directory_size = uint32_t(out.size()) - directory;
    put32(out, 0x06054B50);
    for (uint32_t v : {0u, 0u, 1u, 1u}) put16(out, v);
    put32(out, directory_size);
    put32(out, directory);
    put16(out, 0);
    return out;
}

void Unpack(const std::vector<uint8_t>& archive) {
    const std::string path = fuzz::scratch_file("input.zip", archive.data(), archive.size());
    const std::string folder = std::string(fuzz::scratch_folder()) + "/out";
    unzip_archive(path.c_str(), folder.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Unpack(std::vector<uint8_t>(data, data + size));
    Unpack(ArchiveAround(data, size));
    return 0;
}
