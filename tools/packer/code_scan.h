#pragma once
// Reads the game's compiled code for the user variables each object's events name on their own
// self (`self[var::name]` in a GAME_EVENT body, outside its WITH statements), so that the packer
// can give those variables fixed slots in the object's instances. Names are taken as written: the
// caller resolves them against the data.

#include <array>
#include <map>
#include <string>
#include <vector>

// The user variables each object's own events name on their self, in the game's code.
struct EventSelfVariables {
    // Per object name, each variable name once: those of its step events first, then its alarms',
    // then every other event's, each group in the order the code names them.
    std::map<std::string, std::vector<std::string>> by_object;
    // The same per object kept in its three groups (step, alarm, other), each name once per group;
    // by_object is rebuilt from these as sources are added.
    std::map<std::string, std::array<std::vector<std::string>, 3>> groups;
    // Per source (its path below the folder it was found in, or the path given), the objects whose
    // events it defines, each once in the order it defines them.
    std::map<std::string, std::vector<std::string>> objects_by_source;
};

// Adds what one source text's events name (`path` is for error messages only).
void ScanEventSource(const std::string& text, const std::string& path, EventSelfVariables& into);

// The same for every .cpp and .h file below each folder, recursively, files taken in sorted path
// order so the result does not depend on the directory listing. Every .cpp file has its entry in
// objects_by_source, one that defines no event too.
EventSelfVariables ScanEventCode(const std::vector<std::string>& folders);
