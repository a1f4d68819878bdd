#pragma once
// The open-file and save-file chooser, a dialog window of the project's own: the folder's path, a
// list of its folders and of the files that the chosen filter lets through, a file-name field, the
// filter button and OK and Cancel. Up and Down (Page Up, Page Down, Home, End) move through the
// list, typing edits the name, Return opens the selected folder or takes the file, Backspace on an
// empty name goes up one folder, Tab (or a click on the filter button) moves to the next filter,
// Escape or closing the window cancels; a click selects, a double click opens or takes.

#include <string>
#include <utility>
#include <vector>

struct FileDialogRequest {
    bool save = false;
    // (description, pattern) pairs; a pattern lists wildcards separated by ";".
    std::vector<std::pair<std::string, std::string>> filters;
    // Save: added (after a ".") to a name typed without an extension.
    std::string default_extension;
    // Start folder ("" or missing: the current one) and the file name shown at first.
    std::string directory;
    std::string name;
    std::string caption;
};

struct FileDialogEntry {
    std::string name;
    bool folder;
};

// Modal. True with the chosen file's full path; false when cancelled or refused (no display). An
// open dialog takes only a file that exists; a save dialog only one in an existing folder, and asks
// before it names a file that exists.
bool file_dialog_run(const FileDialogRequest& request, std::string* path);

// The entries the chooser lists for a folder: "..", unless it is the root, then its folders, then
// the files matching the pattern (all files for an empty pattern), each group sorted by name
// without regard to case; hidden names (a leading ".") are left out.
std::vector<FileDialogEntry> file_dialog_list(const std::string& folder, const std::string& pattern);
// Whether a file name matches a pattern of wildcards separated by ";" ("*.*" takes every name),
// without regard to case.
bool file_dialog_matches(const std::string& name, const std::string& pattern);
