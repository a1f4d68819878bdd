/*
 * Lets the user pick a file to open, or a name to save under, in a modal window with a folder
 * list, a name field and a filter button. The dialog copies the request, settles on a start
 * folder, and reads the list again when the folder or the filter changes. Return, OK and double
 * clicks meet in activate(), which enters a folder or passes a path to take(). That either returns
 * with the dialog still open or stores the path and answers. Cancelling answers too, so chosen_ is
 * what tells the two apart.
 */
#include "platform/dialog/file_dialog.h"

#include <SDL2/SDL.h>
#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/dialog/choice_dialog.h"
#include "platform/dialog/dialog_window.h"

namespace {

constexpr int kWidth = 560;
constexpr int kRows = 15;
constexpr int kListTop = 36;
// Each position builds on the one above: the list is 15 * 18 = 270 high, so the field starts at
// 316, the buttons at 350, and the window is 390 high.
constexpr int kNameTop = kListTop + kRows * kDialogLineHeight + 10;
constexpr int kButtonTop = kNameTop + kDialogFieldHeight + 10;
constexpr int kHeight = kButtonTop + kDialogButtonHeight + kDialogMargin;

bool is_folder(const std::string& path) {
    struct stat info;
    // stat() follows symbolic links, so a link to a folder counts as a folder; a missing path
    // gives false.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool is_file(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Paths the scripts build may use "\" as a separator.
std::string forward_slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string joined(const std::string& folder, const std::string& name) {
    // An absolute name replaces the folder, so a full path can be typed into the name field.
    if (!name.empty() && name[0] == '/') return name;
    // The root already ends in a slash; a second one would give "//name".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The folder without "." and ".." steps and without a trailing "/".
std::string normalised(const std::string& path) {
    // Works on the text alone, without resolving links: "/a/./b/../c/" becomes "/a/c". The result
    // always starts with a slash, even for a relative path.
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            // ".." at the root has nothing to remove and stays at the root.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& part : parts) out += "/" + part;
    return out.empty() ? "/" : out;
}

std::string current_folder() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string("/");
}

bool less_ignoring_case(const FileDialogEntry& a, const FileDialogEntry& b) {
    return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
}

class FileDialog : public DialogWindow {
public:
    explicit FileDialog(const FileDialogRequest& request) : request_(request) {
        std::string start = forward_slashes(request.directory);
        std::string name = forward_slashes(request.name);
        // A default name with a folder part starts there when no folder is given.
        const size_t slash = name.rfind('/');
        if (slash != std::string::npos) {
            // The slash is kept, so "/a.txt" starts in "/" and not in an empty folder.
            if (start.empty()) start = name.substr(0, slash + 1);
            name = name.substr(slash + 1);
        }
        // A relative folder is completed first, since normalised() would turn "maps" into "/maps".
        if (!start.empty() && start[0] != '/') start = joined(current_folder(), start);
        // A start that is no existing folder falls back to the current one.
        folder_ = normalised(!start.empty() && is_folder(start) ? start : current_folder());
        name_ = name;
        // Needs folder_ to be set; the filter starts at the first one.
        load();
    }

    bool chosen() const { return chosen_; }
    const std::string& path() const { return path_; }

protected:
    void draw(DialogPainter& paint, const DialogRect& all) override {
        paint.text(kDialogMargin, kDialogMargin, folder_, all);
        // click() builds the same rectangle to find the row under the mouse, so the two must stay
        // equal.
        const DialogRect list{kDialogMargin, kListTop, kWidth - 2 * kDialogMargin, kRows * kDialogLineHeight};
        paint.fill(list, kDialogFieldFill);
        paint.frame(list, kDialogFrame);
        for (int row = 0; row < kRows && top_ + row < int(entries_.size()); ++row) {
            const int index = top_ + row;
            const FileDialogEntry& entry = entries_[size_t(index)];
            const DialogRect line{list.x + 1, list.y + row * kDialogLineHeight, list.w - 2,
                                  kDialogLineHeight};
            if (index == selected_) paint.fill(line, kDialogSelection);
            const std::string shown = entry.folder ? "[" + entry.name + "]" : entry.name;
            paint.text(line.x + 4, line.y + 2, shown, line);
        }
        paint.text(kDialogMargin, kNameTop + 4, "File name:", all);
        const int labelWidth = paint.width("File name:") + 8;
        const DialogRect field{kDialogMargin + labelWidth, kNameTop, kWidth - 2 * kDialogMargin - labelWidth,
                               kDialogFieldHeight};
        paint.fill(field, kDialogFieldFill);
        paint.frame(field, kDialogFocus);
        const DialogRect inner{field.x + 3, field.y + 1, field.w - 6, field.h - 2};
        // A name too wide for the field is shifted left so that its end stays visible: 400 pixels
        // in an inner width of 380 shift by 22, which leaves 2 for the caret.
        const int overflow = std::max(0, paint.width(name_) + 2 - inner.w);
        // text() returns the pen position after the name, which is where the caret goes.
        const int caret = paint.text(inner.x - overflow, field.y + 4, name_, inner);
        paint.fill({std::min(caret, inner.x + inner.w - 1), field.y + 4, 1, kDialogFieldHeight - 8},
                   kDialogText);
        paint.button(filter_button(), filter_label().c_str());
        paint.button(ok_button(), request_.save ? "Save" : "Open");
        paint.button(cancel_button(), "Cancel");
    }

    void handle(const SDL_Event& e) override {
        switch (e.type) {
            case SDL_TEXTINPUT:
                name_ += e.text.text;
                typed_ = true;
                break;
            case SDL_KEYDOWN:
                press_key(e.key.keysym.sym);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) click(e.button.x, e.button.y, e.button.clicks >= 2);
                break;
            case SDL_MOUSEWHEEL:
                // A positive wheel step means up, so it lowers the first visible row, by three
                // rows a step.
                scroll_to(top_ - 3 * e.wheel.y);
                break;
            default:
                break;
        }
    }

private:
    static DialogRect filter_button() {
        // Takes the width the other two buttons leave: 560 - 56 - 180 - 8 = 316, from 14 to 330,
        // while the OK button starts at 358.
        return {kDialogMargin, kButtonTop, kWidth - 4 * kDialogMargin - 2 * kDialogButtonWidth - 8,
                kDialogButtonHeight};
    }
    static DialogRect cancel_button() {
        return {kWidth - kDialogMargin - kDialogButtonWidth, kButtonTop, kDialogButtonWidth,
                kDialogButtonHeight};
    }
    static DialogRect ok_button() {
        return {kWidth - kDialogMargin - 2 * kDialogButtonWidth - 8, kButtonTop, kDialogButtonWidth,
                kDialogButtonHeight};
    }

    std::string pattern() const {
        // Without filters the pattern is empty, which file_dialog_list() takes as no restriction.
        return filter_ < request_.filters.size() ? request_.filters[filter_].second : std::string();
    }
    std::string filter_label() const {
        return filter_ < request_.filters.size() ? request_.filters[filter_].first : std::string("All files");
    }

    void load() {
        entries_ = file_dialog_list(folder_, pattern());
        // Set directly and not through select(), so reading a folder leaves the name field alone.
        selected_ = entries_.empty() ? -1 : 0;
        top_ = 0;
    }

    void enter(const std::string& folder) {
        folder_ = normalised(folder);
        load();
    }

    // The inner max keeps the upper bound from going negative when the list is shorter than the
    // view. With 20 entries and 15 rows, top_ runs from 0 to 5.
    void scroll_to(int top) { top_ = std::clamp(top, 0, std::max(0, int(entries_.size()) - kRows)); }

    void select(int index) {
        if (entries_.empty()) return;
        // Clamping lets the key handler pass positions beyond either end, such as a page past the
        // last entry.
        selected_ = std::clamp(index, 0, int(entries_.size()) - 1);
        if (selected_ < top_) scroll_to(selected_);
        // Scrolls just far enough: with top_ at 0, selecting entry 15 makes the top 1 and shows it
        // in the last row.
        if (selected_ >= top_ + kRows) scroll_to(selected_ - kRows + 1);
        // A name the list put in the field follows the selection; a typed one stays.
        const FileDialogEntry& entry = entries_[size_t(selected_)];
        if (!entry.folder) {
            name_ = entry.name;
            typed_ = false;
        } else if (!typed_) {
            name_.clear();
        }
    }

    // Return, a double click or OK: a typed name first, else the selected entry.
    void activate() {
        if (!name_.empty()) {
            const std::string typed = joined(folder_, forward_slashes(name_));
            // A name that is a folder, ".." included, is entered and does not end the dialog.
            if (is_folder(typed)) {
                name_.clear();
                typed_ = false;
                enter(typed);
                return;
            }
            take(typed);
            return;
        }
        if (selected_ < 0) return;
        const FileDialogEntry& entry = entries_[size_t(selected_)];
        if (entry.folder)
            enter(joined(folder_, entry.name));
        else
            take(joined(folder_, entry.name));
    }

    // Within this class the name hides the base's take() for events, which run_modal() still
    // calls. The path is absolute, as joined() built it on folder_, so it contains a slash.
    void take(std::string path) {
        if (request_.save) {
            const size_t slash = path.rfind('/');
            // Looks for a dot after the last slash only: with the extension "txt", "/a.b/save"
            // becomes "/a.b/save.txt" and "/a.b/save.old" stays.
            if (!request_.default_extension.empty() && path.find('.', slash + 1) == std::string::npos)
                path += "." + request_.default_extension;
            // The folder must exist already. For a file in the root the slash is at 0, and one
            // character is kept so that "/" is tested.
            if (!is_folder(path.substr(0, slash == 0 ? 1 : slash))) return;
            // Tested after the extension was added, since that can turn the path into the name of
            // a folder.
            if (is_folder(path)) return;
            if (is_file(path)) {
                static const char* const kButtons[] = {"Yes", "No"};
                const std::string text =
                    path.substr(slash + 1) + " already exists.\nDo you want to replace it?";
                // Return and Escape both mean "No" here. A closed or refused question gives -1, so
                // the file is replaced only on an explicit "Yes".
                if (choice_dialog_run(request_.caption.c_str(), text.c_str(), kButtons, 2, 1, 1) != 0) return;
            }
        } else if (!is_file(path)) {
            return;
        }
        // Cleans the folder part and keeps the file name as it is. For a file in the root this
        // makes "//name", which the next line shortens.
        path_ = normalised(path.substr(0, path.rfind('/') + 1)) + "/" + path.substr(path.rfind('/') + 1);
        if (path_.rfind("//", 0) == 0) path_.erase(0, 1);
        chosen_ = true;
        answer();
    }

    void press_key(SDL_Keycode sym) {
        switch (sym) {
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                activate();
                break;
            case SDLK_ESCAPE:
                // Ends the dialog with chosen_ still false.
                answer();
                break;
            case SDLK_BACKSPACE:
                if (name_.empty()) {
                    // With nothing left to delete, Backspace goes up one folder.
                    enter(joined(folder_, ".."));
                } else {
                    dialog_drop_last_character(name_);
                    // An edited name counts as typed, so moving the selection onto a folder does
                    // not clear it.
                    typed_ = true;
                }
                break;
            case SDLK_UP:
                select(selected_ - 1);
                break;
            case SDLK_DOWN:
                select(selected_ + 1);
                break;
            case SDLK_PAGEUP:
                select(selected_ - kRows);
                break;
            case SDLK_PAGEDOWN:
                select(selected_ + kRows);
                break;
            case SDLK_HOME:
                select(0);
                break;
            case SDLK_END:
                select(int(entries_.size()) - 1);
                break;
            case SDLK_TAB:
                next_filter();
                break;
            default:
                break;
        }
    }

    void next_filter() {
        // With fewer than two filters there is nothing to switch to, and no filters would make the
        // remainder below divide by zero.
        if (request_.filters.size() < 2) return;
        filter_ = (filter_ + 1) % request_.filters.size();
        load();
    }

    void click(int x, int y, bool twice) {
        if (ok_button().contains(x, y)) return activate();
        if (cancel_button().contains(x, y)) return answer();
        if (filter_button().contains(x, y)) return next_filter();
        const DialogRect list{kDialogMargin, kListTop, kWidth - 2 * kDialogMargin, kRows * kDialogLineHeight};
        if (!list.contains(x, y)) return;
        // At y = 100 the row is (100 - 36) / 18 = 3, counted from the first visible entry.
        const int index = top_ + (y - kListTop) / kDialogLineHeight;
        if (index >= int(entries_.size())) return;
        select(index);
        if (!twice) return;
        // activate() prefers the name field, so a typed name left there would win over the folder
        // clicked. For a file, select() has just put its name in the field.
        if (entries_[size_t(index)].folder) name_.clear();
        activate();
    }

    FileDialogRequest request_;
    std::string folder_;
    std::string name_;
    std::vector<FileDialogEntry> entries_;
    size_t filter_ = 0;
    // -1 stands for an empty list, where activate() has no entry to fall back on.
    int selected_ = -1;
    int top_ = 0;
    // Starts true so that the request's default name survives the selection of a folder.
    bool typed_ = true;
    bool chosen_ = false;
    std::string path_;
};

}  // namespace

bool file_dialog_matches(const std::string& name, const std::string& pattern) {
    size_t start = 0;
    while (start <= pattern.size()) {
        size_t end = pattern.find(';', start);
        if (end == std::string::npos) end = pattern.size();
        std::string one = pattern.substr(start, end - start);
        // A piece of blanks ends up empty: the first erase removes it whole, and npos + 1 wraps to
        // 0 in the second. Empty pieces match nothing, so "*.sav; *.txt" and "*.sav;;*.txt" work
        // alike.
        one.erase(0, one.find_first_not_of(' '));
        one.erase(one.find_last_not_of(' ') + 1);
        // fnmatch() would demand a dot for "*.*", leaving out a file named "README".
        if (one == "*.*") one = "*";
        if (!one.empty() && fnmatch(one.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
        start = end + 1;
    }
    return false;
}

std::vector<FileDialogEntry> file_dialog_list(const std::string& folder, const std::string& pattern) {
    std::vector<FileDialogEntry> folders, files;
    // A folder that cannot be read lists no entries of its own, but still gets ".." below as a way
    // out.
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            // Skips hidden entries along with "." and ".." themselves.
            if (name.empty() || name[0] == '.') continue;
            const std::string path = joined(folder, name);
            // The pattern is applied to files alone, so folders stay reachable under any filter.
            if (is_folder(path))
                folders.push_back({name, true});
            else if (is_file(path) && (pattern.empty() || file_dialog_matches(name, pattern)))
                files.push_back({name, false});
        }
        closedir(dir);
    }
    std::sort(folders.begin(), folders.end(), less_ignoring_case);
    std::sort(files.begin(), files.end(), less_ignoring_case);
    std::vector<FileDialogEntry> list;
    if (normalised(folder) != "/") list.push_back({"..", true});
    list.insert(list.end(), folders.begin(), folders.end());
    list.insert(list.end(), files.begin(), files.end());
    return list;
}

bool file_dialog_run(const FileDialogRequest& request, std::string* path) {
    FileDialog dialog(request);
    if (!dialog.create(request.caption.c_str(), kWidth, kHeight)) return false;
    dialog.run_modal();
    // Cancel, Escape, a closed window and a stop request all end here, with *path left untouched.
    if (!dialog.chosen()) return false;
    if (path != nullptr) *path = dialog.path();
    return true;
}
