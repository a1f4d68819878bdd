/*
 * Unpacks a zip archive entry by entry through libzip and hands each one, whole and in memory, to
 * SaveFile_Write. An entry is checked for size and name before it is opened, and its bytes are
 * counted before they are written. A failing entry is reported or passed over and the loop goes
 * on, so one bad entry does not stop the rest.
 */
#include "engine/io/unzip_archive.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/code/consoles.h"
#include "engine/io/load_save.h"

namespace {

// Larger entries are not unpacked: an archive cannot make the engine allocate without bound.
constexpr zip_uint64_t kMaxEntrySize = 256u * 1024u * 1024u;

// A relative name whose parts never climb out of the folder.
bool entry_name_is_safe(const char* name) {
    // A leading slash of either kind would make the name absolute.
    if (name == nullptr || name[0] == '\0' || name[0] == '/' || name[0] == '\\') return false;
    if (std::strchr(name, ':') != nullptr) return false;
    // Walks the parts between slashes of either kind and refuses only a part that is exactly two
    // dots: "a/../b" is refused, "a..b/c" passes. A trailing slash leaves an empty last part,
    // which ends the walk.
    const char* part = name;
    while (true) {
        const size_t length = std::strcspn(part, "/\\");
        if (length == 2 && part[0] == '.' && part[1] == '.') return false;
        if (part[length] == '\0') return true;
        part += length + 1;
    }
}

}  // namespace

int32_t unzip_archive(const char* zip_path, const char* target_folder) {
    int error = 0;
    zip_t* archive = zip_path != nullptr ? zip_open(zip_path, ZIP_RDONLY, &error) : nullptr;
    if (archive == nullptr) {
        DebugConsole.Output("Unable to open %s for decompression\n", zip_path != nullptr ? zip_path : "");
        return 0;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    const std::string folder = target_folder != nullptr ? target_folder : "";
    std::vector<char> bytes;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // libzip sets a valid bit for each field it filled in, so size is read only once its bit
        // is known to be set. Folder entries normally have size 0 and end here.
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
            stat.size == 0)
            continue;
        if (!entry_name_is_safe(stat.name)) {
            DebugConsole.Output("UNZIP: refused entry %s\n", stat.name != nullptr ? stat.name : "");
            continue;
        }
        if (stat.size > kMaxEntrySize) {
            DebugConsole.Output("UNZIP: entry %s is too large\n", stat.name);
            continue;
        }
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (file == nullptr) continue;
        // The bytes as they come, not the size the entry claims: a small archive whose entry claims
        // more than it holds makes no large block.
        bytes.clear();
        zip_int64_t read = 0;
        while (bytes.size() < stat.size) {
            char chunk[64 * 1024];
            // The request never exceeds what is still missing, so bytes cannot outgrow stat.size.
            // An entry of 150000 bytes is asked for as 65536, 65536 and at last 18928 when the
            // chunks come back full.
            read = zip_fread(file, chunk, std::min<zip_uint64_t>(sizeof chunk, stat.size - bytes.size()));
            if (read <= 0) break;
            bytes.insert(bytes.end(), chunk, chunk + read);
        }
        zip_fclose(file);
        // A negative read is a libzip error, and a short total means the data ended early; neither
        // leaves a partial file behind, as writing comes after this check.
        if (read < 0 || bytes.size() != stat.size) {
            DebugConsole.Output("read underflow detected\n");
            continue;
        }
        const std::string path = folder + "/" + stat.name;
        if (!SaveFile_Write(path.c_str(), bytes.data(), bytes.size()))
            DebugConsole.Output("UNZIP: Failed to write compressed file entry :o\n");
    }
    zip_close(archive);
    return int32_t(count);
}
