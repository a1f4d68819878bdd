/*
 * Decides whether a path is covered by a linked list of allowed names and folders. Entries are
 * stored in the form LoadSave_FullPath gives, and a query passes its path through the same call
 * once before walking the list, so both sides are compared alike. The list owns its nodes:
 * path_whitelist_add allocates them and clear deletes them.
 */
#include "engine/io/path_whitelist.h"

#include <utf8proc.h>

#include <cstring>

#include "engine/io/load_save.h"

namespace {

// The absolute, resolved form without a trailing separator ("/" for the root).
std::string folder_form(const char* folder) {
    std::string full = LoadSave_FullPath(folder);
    // path_is_inside looks for a separator right after the folder's text, so a trailing one kept
    // here would make it ask for two.
    if (full.size() > 1 && full.back() == '/') full.pop_back();
    return full;
}

bool entry_matches(const PathWhitelistEntry& entry, const std::string& full) {
    // Folder entries are compared byte for byte, so case matters for them, unlike for whole names.
    return entry.prefix ? path_is_inside(full, entry.text) : path_equal_ignoring_case(full, entry.text);
}

}  // namespace

void PathWhitelist::clear() {
    while (PathWhitelistEntry* entry = head) {
        head = entry->next;
        delete entry;
    }
}

// The byte after the folder's text decides: "/saves" holds "/saves/a" and "/saves" itself, but not
// "/saves2", whose next byte is '2'. The root is its own separator, so it needs a separate test.
bool path_is_inside(const std::string& path, const std::string& folder) {
    if (folder.empty()) return false;
    if (folder == "/") return !path.empty() && path[0] == '/';
    return path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

bool path_equal_ignoring_case(const std::string& a, const std::string& b) {
    const auto* pa = reinterpret_cast<const utf8proc_uint8_t*>(a.data());
    const auto* pb = reinterpret_cast<const utf8proc_uint8_t*>(b.data());
    // Unequal byte lengths do not settle the answer early, because the two cases of a letter can
    // differ in size: the Kelvin sign takes three bytes, its lower case k one. Each side therefore
    // advances by its own length.
    utf8proc_ssize_t restA = utf8proc_ssize_t(a.size()), restB = utf8proc_ssize_t(b.size());
    while (restA > 0 && restB > 0) {
        utf8proc_int32_t ca = 0, cb = 0;
        const utf8proc_ssize_t la = utf8proc_iterate(pa, restA, &ca);
        const utf8proc_ssize_t lb = utf8proc_iterate(pb, restB, &cb);
        if (la <= 0 || lb <= 0) {
            // Not UTF-8: the remaining bytes must match exactly.
            return restA == restB && std::memcmp(pa, pb, size_t(restA)) == 0;
        }
        if (ca != cb && utf8proc_tolower(ca) != utf8proc_tolower(cb)) return false;
        pa += la, restA -= la;
        pb += lb, restB -= lb;
    }
    return restA == 0 && restB == 0;
}

bool path_is_whitelisted(const PathWhitelist& list, const char* path) {
    if (path == nullptr || *path == '\0') return false;
    const std::string full = LoadSave_FullPath(path);
    for (const PathWhitelistEntry* entry = list.head; entry != nullptr; entry = entry->next)
        if (entry_matches(*entry, full)) return true;
    return false;
}

bool path_whitelist_has_prefix(const PathWhitelist& list, const char* path) {
    if (path == nullptr || *path == '\0') return false;
    const std::string full = LoadSave_FullPath(path);
    for (const PathWhitelistEntry* entry = list.head; entry != nullptr; entry = entry->next)
        if (entry->prefix && entry_matches(*entry, full)) return true;
    return false;
}

void path_whitelist_add(PathWhitelist& list, const char* text, bool prefix) {
    if (text == nullptr || *text == '\0') return;
    list.head =
        new PathWhitelistEntry{list.head, prefix ? folder_form(text) : LoadSave_FullPath(text), prefix};
}
