/*
 * Holds whole files in memory: opening reads the file into a byte vector, reads and writes move
 * one shared position over it, and closing stores the vector when the handle was opened for
 * writing. Nothing is stored before the close, so a writing handle that is not closed loses its
 * changes. The position may lie past the end; reading there reports the end, and writing there
 * fills the gap.
 */
#include "engine/io/file_handle.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/code/consoles.h"
#include "engine/io/load_save.h"

struct FileHandle {
    std::vector<uint8_t> bytes;
    std::string name;
    int64_t position = 0;
    bool text = false;
    bool write = false;
};

namespace {

// Only a regular file within the size a handle may hold; a text has the smaller limit.
bool load_file(const char* path, bool text, std::vector<uint8_t>& out) {
    if (path == nullptr || *path == 0) return false;
    std::string bytes;
    if (!File_ReadRegular(path, &bytes, text ? kTextFileLimit : kWholeFileLimit)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace

FileHandle* file_handle_open(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr) return nullptr;
    auto* handle = new FileHandle();
    handle->name = path;
    handle->text = std::strchr(mode, 't') != nullptr;
    const bool read = std::strchr(mode, 'r') != nullptr;
    const bool append = std::strchr(mode, 'a') != nullptr;
    handle->write = std::strchr(mode, 'w') != nullptr || append || std::strchr(mode, '+') != nullptr;
    // "wb" and "w" start empty; reading and appending opens load what is there.
    const bool truncate = std::strchr(mode, 'w') != nullptr && !read;
    // "r+" keeps the old bytes and starts at 0, "a" keeps them and starts at the end, and "w+"
    // starts empty.
    if (!truncate && (read || append)) {
        const bool loaded = load_file(path, handle->text, handle->bytes);
        if (!loaded && !handle->write) {
            delete handle;
            return nullptr;
        }
    }
    // Only the position moves: the three bytes stay in the buffer, count in the size and can be
    // reached again by a seek to 0.
    if (handle->text && !handle->write && handle->bytes.size() >= 3 && handle->bytes[0] == 0xEF &&
        handle->bytes[1] == 0xBB && handle->bytes[2] == 0xBF)
        handle->position = 3;
    if (append) handle->position = int64_t(handle->bytes.size());
    return handle;
}

FileHandle* file_handle_open_memory(const char* bytes, size_t count) {
    auto* handle = new FileHandle();
    if (bytes != nullptr) handle->bytes.assign(bytes, bytes + count);
    handle->text = true;
    return handle;
}

void file_handle_set_store_path(FileHandle* handle, const char* path) {
    if (handle != nullptr && path != nullptr) handle->name = path;
}

void file_handle_close(FileHandle* handle) {
    if (handle == nullptr) return;
    // Stores even when nothing was written, so "w" followed by a close stores zero bytes. A failed
    // store is logged, and the handle is freed all the same.
    if (handle->write && !SaveFile_Write(handle->name.c_str(), handle->bytes.data(), handle->bytes.size()))
        DebugConsole.Output("ERROR!!! :: Failed to write file: %s\n", handle->name.c_str());
    delete handle;
}

int64_t file_handle_tell(const FileHandle* handle) {
    return handle->position;
}

int64_t file_handle_size(const FileHandle* handle) {
    return int64_t(handle->bytes.size());
}

int64_t file_handle_seek(FileHandle* handle, int64_t position, int origin) {
    int64_t target = position;
    if (origin == 1) target += handle->position;
    if (origin == 2) target += int64_t(handle->bytes.size());
    handle->position = target < 0 ? 0 : target;
    return handle->position;
}

bool file_handle_eof(const FileHandle* handle) {
    return handle->position >= int64_t(handle->bytes.size());
}

bool file_handle_eoln(const FileHandle* handle) {
    if (file_handle_eof(handle)) return true;
    const uint8_t b = handle->bytes[size_t(handle->position)];
    return b == '\r' || b == '\n';
}

int file_handle_read_char(FileHandle* handle) {
    // A real 0xFF byte gives the same value as the end, so a caller must ask file_handle_eof
    // before reading to tell them apart.
    const bool end = file_handle_eof(handle);
    const int b = end ? 0xFF : handle->bytes[size_t(handle->position)];
    ++handle->position;
    return b;
}

double file_handle_read_real(FileHandle* handle) {
    const int64_t size = int64_t(handle->bytes.size());
    // isspace takes line breaks too, so a number on a later line is found.
    while (handle->position < size && std::isspace(handle->bytes[size_t(handle->position)]))
        ++handle->position;
    if (handle->position >= size) return 0;
    // A terminated copy of the rest of the line's number characters.
    std::string rest;
    for (int64_t p = handle->position; p < size && rest.size() < 512; ++p) {
        const char c = char(handle->bytes[size_t(p)]);
        if (c == 0 || c == '\r' || c == '\n') break;
        rest.push_back(c);
    }
    char* end = nullptr;
    const double x = std::strtod(rest.c_str(), &end);
    // For "  12.5;7" two blanks are skipped and strtod takes four characters, leaving the position
    // on the semicolon. Without a number, end equals the start of the copy and only the white
    // space has been passed.
    handle->position += int64_t(end - rest.c_str());
    return x;
}

void file_handle_write_bytes(FileHandle* handle, const void* bytes, size_t count) {
    // An empty write neither fills a gap nor moves the position.
    if (count == 0) return;
    const size_t at = size_t(handle->position);
    // With 2 bytes held, writing 3 bytes at position 5 grows the buffer to 8 and leaves zeros at 2
    // to 4.
    if (handle->bytes.size() < at + count) handle->bytes.resize(at + count, 0);
    std::memcpy(handle->bytes.data() + at, bytes, count);
    handle->position += int64_t(count);
}

void file_handle_write_text(FileHandle* handle, const char* text) {
    if (text == nullptr) return;
    std::string out;
    for (const char* p = text; *p != 0; ++p) {
        // The look back stays within this text: an LF at its very start gets a CR whatever was
        // written before.
        if (*p == '\n' && (p == text || p[-1] != '\r')) out.push_back('\r');
        out.push_back(*p);
    }
    file_handle_write_bytes(handle, out.data(), out.size());
}
