/*
 * Runs the platform's file chooser for opening or saving and hands the chosen path back through
 * one string in g_io. Both public entry points go through run_dialog, which fills a request from
 * the caller's arguments, parses the filter text with the two helpers at the end and restores the
 * working directory on every way out. Opening and saving share the result string, so a call of
 * either kind overwrites the path returned before.
 */
#include "engine/io/file_dialogs.h"

#include <unistd.h>

#include <cstring>

#include "engine/base/command_line.h"
#include "engine/io/io_state.h"
#include "platform/dialog/file_dialog.h"

namespace {

// Remembers the current directory and puts it back when the dialog is over.
class CurrentDirectoryKeeper {
public:
    CurrentDirectoryKeeper() {
        char buffer[4096];
        // When getcwd fails, saved_ stays empty and the destructor leaves the directory alone.
        if (getcwd(buffer, sizeof buffer) != nullptr) saved_ = buffer;
    }
    ~CurrentDirectoryKeeper() {
        if (!saved_.empty() && chdir(saved_.c_str()) != 0) {
        }
    }
    // A copy would change the directory a second time when it is destroyed.
    CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
    CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;

private:
    std::string saved_;
};

const char* run_dialog(bool save, const char* filter, const char* defaultName, const char* directory,
                       const char* caption) {
    // Set before the headless return, so a cancelled headless run still leaves the default name in
    // the shared result.
    g_io.dialogs.file_result = defaultName != nullptr ? defaultName : "";
    CurrentDirectoryKeeper keeper;
    // Headless runs show no dialog: it ends as cancelled.
    if (CommandLine_Options().headless) return nullptr;
    FileDialogRequest request;
    request.save = save;
    request.filters = file_dialog_filter_list(filter);
    if (save) request.default_extension = file_dialog_default_extension(filter);
    request.directory = directory != nullptr ? directory : "";
    request.name = g_io.dialogs.file_result;
    request.caption = caption != nullptr ? caption : save ? "Save As" : "Open";
    if (!file_dialog_run(request, &g_io.dialogs.file_result)) return nullptr;
    return g_io.dialogs.file_result.c_str();
}

}  // namespace

const char* get_open_filename_direct(const char* filter, const char* defaultName, const char* directory,
                                     const char* caption) {
    return run_dialog(false, filter, defaultName, directory, caption);
}

const char* get_save_filename_direct(const char* filter, const char* defaultName, const char* directory,
                                     const char* caption) {
    return run_dialog(true, filter, defaultName, directory, caption);
}

std::vector<std::pair<std::string, std::string>> file_dialog_filter_list(const char* filter) {
    std::vector<std::pair<std::string, std::string>> list;
    if (filter == nullptr || *filter == 0) return list;
    // Starting with one empty piece makes back() valid before the first bar is met.
    std::vector<std::string> pieces(1);
    for (const char* c = filter; *c != 0; ++c) {
        if (*c == '|')
            pieces.emplace_back();
        else
            pieces.back() += *c;
    }
    // Steps by two: "Text|*.txt|All" gives (Text, *.txt) and (All, empty).
    for (size_t i = 0; i < pieces.size(); i += 2)
        list.emplace_back(pieces[i], i + 1 < pieces.size() ? pieces[i + 1] : std::string());
    return list;
}

std::string file_dialog_default_extension(const char* filter) {
    if (filter == nullptr) return {};
    const char* bar = std::strchr(filter, '|');
    if (bar == nullptr) return {};
    // Searching from the bar ignores dots in the first description: "V1.0|*.dat|All|*.*" gives
    // "dat".
    const char* dot = std::strchr(bar + 1, '.');
    if (dot == nullptr) return {};
    const char* end = std::strchr(dot + 1, '|');
    return end != nullptr ? std::string(dot + 1, end) : std::string(dot + 1);
}
