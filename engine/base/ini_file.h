#pragma once
// An INI text held in memory: sections of (key, value) texts. Read from bytes or a text; changed in
// memory; a named INI is written back as a whole through the writer it was opened with. Lists run
// newest first, so a file that was read is written with its sections and keys in reverse order.

#include <cstddef>

class IniFile {
public:
    struct Key {
        Key* next;
        char* name;
        char* value;
    };
    struct Section {
        Section* next;
        Key* keys;
        char* name;
    };

    // Writes a named INI's serialised text; true when it was written.
    using Writer = bool (*)(const char* fileName, const void* text, size_t length);

    IniFile() = default;
    ~IniFile() { Destroy(); }
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Replaces any content with the INI in `length` bytes (no terminator needed; none gives an empty
    // INI). With a name and a writer, changes are written back under that name.
    void OpenFromBytes(const char* bytes, size_t length, const char* fileName = nullptr,
                       Writer writer = nullptr);
    void OpenFromText(const char* text);

    Section* FindSection(const char* name) const;
    Key* FindKey(const Section* section, const char* key) const;
    Key* FindKey(const char* section, const char* key) const;
    const char* ReadString(const char* section, const char* key, const char* defaultValue) const;
    int ReadInt(const char* section, const char* key, int defaultValue) const;

    // Section "SYSTEM_COMMAND" with key "INI_FILE_FLUSH" and value "NOW" writes the file at once.
    bool Write(const char* section, const char* key, const char* value);
    bool DeleteKey(const char* section, const char* key);
    bool DeleteSection(const char* name);

    // The serialised INI as a new memory-manager text; when changed and named, also handed to the
    // writer.
    char* ToText();
    void Destroy();

    Section* Sections() const { return sections_; }
    const char* FileName() const { return file_name_; }
    bool Changed() const { return changed_; }

private:
    void Parse(const char* text, size_t length);
    void SkipBlanks();
    bool ReadSectionHeader();
    bool ReadKeyLine(char** name, char** value);
    Section* AddSection(const char* name, size_t length);
    static Key* AddKey(Section* section, char* name, char* value);

    char* file_name_ = nullptr;
    Writer writer_ = nullptr;
    size_t length_ = 0;
    Section* sections_ = nullptr;
    size_t position_ = 0;
    const char* text_ = nullptr;
    int line_ = 0;
    bool changed_ = false;
};
