/*
 * Parses INI text into linked lists of sections and keys, answers lookups, applies edits in memory
 * and serialises the result. Both open methods call Destroy first, then Parse walks the text with
 * a cursor (text_, length_, position_, line_) that the small readers share and move forward. Nodes
 * and stored texts come from MemAlloc and belong to the object until a delete or Destroy frees
 * them. Edits set changed_, and ToText clears it once the writer reports success. Lookups match
 * names exactly from the list head, so of duplicates the one read last wins.
 */
#include "engine/base/ini_file.h"

#include <cstring>

#include "engine/base/decimal_text.h"
#include "engine/base/memory_manager.h"

namespace {

// The caller owns the copy and frees it with MemFree. The terminator's byte means that even length
// 0 allocates, where MemAlloc(0) would give null.
char* copy_text(const char* text, size_t length) {
    char* copy = static_cast<char*>(MemAlloc(length + 1, __FILE__, __LINE__, false));
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

char* copy_text(const char* text) {
    return copy_text(text, std::strlen(text));
}

// Comment starters count as blank, so SkipBlanks enters its loop on them and can pass over the
// whole comment.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '#' || c == ';';
}

void free_key(IniFile::Key* key) {
    MemFree(key->name);
    MemFree(key->value);
    MemFree(key);
}

void free_section(IniFile::Section* section) {
    for (IniFile::Key* key = section->keys; key != nullptr;) {
        IniFile::Key* next = key->next;
        free_key(key);
        key = next;
    }
    MemFree(section->name);
    MemFree(section);
}

}  // namespace

void IniFile::OpenFromBytes(const char* bytes, size_t length, const char* fileName, Writer writer) {
    // Destroy clears file_name_ and writer_, so it has to run before they are set.
    Destroy();
    if (fileName != nullptr) file_name_ = copy_text(fileName);
    writer_ = writer;
    if (bytes != nullptr && length != 0) Parse(bytes, length);
}

void IniFile::OpenFromText(const char* text) {
    Destroy();
    if (text == nullptr) return;
    const size_t length = std::strlen(text);
    char* copy = copy_text(text, length);
    Parse(copy, length);
    MemFree(copy);
}

void IniFile::Parse(const char* text, size_t length) {
    // The text is borrowed for this call alone: names and values are copied out, which lets
    // OpenFromText free its buffer right after.
    text_ = text;
    length_ = length;
    position_ = 0;
    line_ = 0;
    if (length > 2 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) position_ = 3;
    if (ReadSectionHeader()) {
        Section* current = sections_;
        // Each pass moves position_ on. A line whose "=" has no value is dropped, and reading
        // resumes at the place where ReadKeyLine stopped.
        while (position_ < length_) {
            char* name = nullptr;
            char* value = nullptr;
            if (ReadKeyLine(&name, &value)) {
                AddKey(current, name, value);
            } else if (position_ < length_ && text_[position_] == '[') {
                if (!ReadSectionHeader()) break;
                current = sections_;
            }
        }
    }
    text_ = nullptr;
    position_ = 0;
    line_ = 0;
}

void IniFile::SkipBlanks() {
    while (position_ < length_ && is_blank(text_[position_])) {
        const char c = text_[position_];
        if (c == '#' || c == ';') {
            // A comment runs to the end of its line.
            while (position_ < length_ && text_[position_] != '\r' && text_[position_] != '\n') ++position_;
            // The comment's line feed raises line_ again, so line_ is no exact line number;
            // ReadKeyLine merely tests whether it changed.
            ++line_;
            continue;
        }
        if (c == '\n') ++line_;
        ++position_;
    }
}

// Skips whatever stands before the next "[". If either bracket is missing, position_ goes to the
// end, which also ends the loop in Parse.
bool IniFile::ReadSectionHeader() {
    SkipBlanks();
    const char* open = static_cast<const char*>(std::memchr(text_ + position_, '[', length_ - position_));
    if (open == nullptr) {
        position_ = length_;
        return false;
    }
    const size_t start = size_t(open - text_) + 1;
    const char* close = static_cast<const char*>(std::memchr(text_ + start, ']', length_ - start));
    if (close == nullptr) {
        position_ = length_;
        return false;
    }
    AddSection(text_ + start, size_t(close - text_) - start);
    position_ = size_t(close - text_) + 1;
    return true;
}

// On false neither pointer is set and nothing was allocated, though position_ may have moved. In
// "a = 5 ; note" the "=" is at 2 and the name's end falls back from 2 to 1; the value runs from 4
// to the ";" at 6 and is trimmed to end at 5.
bool IniFile::ReadKeyLine(char** name, char** value) {
    SkipBlanks();
    if (position_ >= length_ || text_[position_] == '[') return false;
    const char* equals = static_cast<const char*>(std::memchr(text_ + position_, '=', length_ - position_));
    if (equals == nullptr) {
        position_ = length_;
        return false;
    }
    const size_t nameStart = position_;
    size_t nameEnd = size_t(equals - text_);
    while (nameEnd > nameStart && is_blank(text_[nameEnd - 1])) --nameEnd;
    position_ = size_t(equals - text_) + 1;

    // A value must start on the line of its "=".
    const int line = line_;
    SkipBlanks();
    if (line_ != line || position_ >= length_) return false;

    size_t valueStart = position_, valueEnd;
    const char quote = text_[position_];
    // Inside quotes "#", ";" and outer blanks belong to the value. It ends at the matching quote
    // or, without one, at the line's end; the rest of the line after a closing quote is skipped.
    if (quote == '"' || quote == '\'') {
        valueStart = ++position_;
        while (position_ < length_ && text_[position_] != quote && text_[position_] != '\r' &&
               text_[position_] != '\n')
            ++position_;
        valueEnd = position_;
        if (position_ < length_ && text_[position_] == quote)
            while (position_ < length_ && text_[position_] != '\r' && text_[position_] != '\n') ++position_;
    } else {
        while (position_ < length_ && text_[position_] != '\r' && text_[position_] != '\n' &&
               text_[position_] != '#' && text_[position_] != ';')
            ++position_;
        valueEnd = position_;
        while (valueEnd > valueStart && (text_[valueEnd - 1] == ' ' || text_[valueEnd - 1] == '\t'))
            --valueEnd;
    }
    *name = copy_text(text_ + nameStart, nameEnd - nameStart);
    *value = copy_text(text_ + valueStart, valueEnd - valueStart);
    return true;
}

IniFile::Section* IniFile::AddSection(const char* name, size_t length) {
    auto* section = static_cast<Section*>(MemAlloc(sizeof(Section), __FILE__, __LINE__, true));
    section->name = copy_text(name, length);
    section->keys = nullptr;
    section->next = sections_;
    sections_ = section;
    return section;
}

// Takes over name and value, which must come from MemAlloc because free_key hands them to MemFree.
IniFile::Key* IniFile::AddKey(Section* section, char* name, char* value) {
    auto* key = static_cast<Key*>(MemAlloc(sizeof(Key), __FILE__, __LINE__, true));
    key->name = name;
    key->value = value;
    key->next = section->keys;
    section->keys = key;
    return key;
}

IniFile::Section* IniFile::FindSection(const char* name) const {
    if (name == nullptr) return nullptr;
    for (Section* section = sections_; section != nullptr; section = section->next)
        if (std::strcmp(section->name, name) == 0) return section;
    return nullptr;
}

IniFile::Key* IniFile::FindKey(const Section* section, const char* key) const {
    if (section == nullptr || key == nullptr) return nullptr;
    for (Key* entry = section->keys; entry != nullptr; entry = entry->next)
        if (std::strcmp(entry->name, key) == 0) return entry;
    return nullptr;
}

IniFile::Key* IniFile::FindKey(const char* section, const char* key) const {
    return FindKey(FindSection(section), key);
}

// The text returned still belongs to the entry: a Write to that key, a delete or Destroy frees it.
const char* IniFile::ReadString(const char* section, const char* key, const char* defaultValue) const {
    const Key* entry = FindKey(section, key);
    return entry != nullptr ? entry->value : defaultValue;
}

int IniFile::ReadInt(const char* section, const char* key, int defaultValue) const {
    const Key* entry = FindKey(section, key);
    return entry != nullptr ? DecimalText_ToInt(entry->value) : defaultValue;
}

bool IniFile::Write(const char* section, const char* key, const char* value) {
    // Set before the flush command is examined, so that ToText calls the writer even when nothing
    // was edited since the last write.
    changed_ = true;
    if (section != nullptr && std::strcmp(section, "SYSTEM_COMMAND") == 0) {
        // A call naming this section stores nothing and returns true even if the writer failed;
        // Changed() then stays true.
        if (key != nullptr && value != nullptr && std::strcmp(key, "INI_FILE_FLUSH") == 0 &&
            std::strcmp(value, "NOW") == 0)
            MemFree(ToText());
        return true;
    }
    if (section == nullptr || key == nullptr) return false;
    Section* target = FindSection(section);
    if (target == nullptr) target = AddSection(section, std::strlen(section));
    Key* entry = FindKey(target, key);
    if (entry == nullptr) {
        AddKey(target, copy_text(key), copy_text(value != nullptr ? value : ""));
    } else {
        MemFree(entry->value);
        entry->value = copy_text(value != nullptr ? value : "");
    }
    return true;
}

bool IniFile::DeleteKey(const char* section, const char* key) {
    Section* target = FindSection(section);
    if (target == nullptr || key == nullptr) return false;
    // link addresses the pointer that leads to the node, so head and inner nodes unlink alike. One
    // match is removed; an older duplicate then becomes visible to lookups.
    for (Key** link = &target->keys; *link != nullptr; link = &(*link)->next) {
        if (std::strcmp((*link)->name, key) == 0) {
            Key* removed = *link;
            *link = removed->next;
            free_key(removed);
            changed_ = true;
            return true;
        }
    }
    return false;
}

bool IniFile::DeleteSection(const char* name) {
    if (name == nullptr) return false;
    for (Section** link = &sections_; *link != nullptr; link = &(*link)->next) {
        if (std::strcmp((*link)->name, name) == 0) {
            Section* removed = *link;
            *link = removed->next;
            free_section(removed);
            changed_ = true;
            return true;
        }
    }
    return false;
}

// Measures first, then fills one block, so these sums must match the put calls below. Section A
// with key k and value 1 needs 1+4 and 1+1+5, 12 bytes. The terminator is not part of length, so
// the writer does not get it. The caller frees the text.
char* IniFile::ToText() {
    size_t length = 0;
    for (const Section* section = sections_; section != nullptr; section = section->next) {
        length += std::strlen(section->name) + 4;
        for (const Key* key = section->keys; key != nullptr; key = key->next)
            length += std::strlen(key->name) + std::strlen(key->value) + 5;
    }
    char* text = static_cast<char*>(MemAlloc(length + 1, __FILE__, __LINE__, false));
    char* out = text;
    const auto put = [&out](const char* part) {
        const size_t n = std::strlen(part);
        std::memcpy(out, part, n);
        out += n;
    };
    for (const Section* section = sections_; section != nullptr; section = section->next) {
        put("[");
        put(section->name);
        put("]\r\n");
        for (const Key* key = section->keys; key != nullptr; key = key->next) {
            put(key->name);
            put("=\"");
            put(key->value);
            put("\"\r\n");
        }
    }
    *out = '\0';
    // Kept as changed when the file could not be written, so a later flush tries again.
    if (changed_ && file_name_ != nullptr && writer_ != nullptr && writer_(file_name_, text, length))
        changed_ = false;
    return text;
}

// Does not call the writer, so changes not yet flushed are dropped. Fields return to their initial
// values, which lets the destructor follow an explicit call.
void IniFile::Destroy() {
    for (Section* section = sections_; section != nullptr;) {
        Section* next = section->next;
        free_section(section);
        section = next;
    }
    sections_ = nullptr;
    MemFree(file_name_);
    file_name_ = nullptr;
    writer_ = nullptr;
    length_ = 0;
    position_ = 0;
    text_ = nullptr;
    line_ = 0;
    changed_ = false;
}
