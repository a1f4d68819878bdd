// packer --data DIR [--content DIR] [--code DIR]... [--tags DIR] --form FILE --descriptor FILE --variables
// FILE
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/packer/builtin_check.h"
#include "tools/packer/code_scan.h"
#include "tools/packer/engine_builtins.h"
#include "tools/packer/game_packer.h"
#include "tools/packer/game_project.h"

namespace {

// Writes only when the content changed, so that an unchanged output does not trigger rebuilds.
void WriteIfChanged(const std::string& path, const std::string& content) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == content) return;
        }
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), std::streamsize(content.size()));
    if (!out) throw std::runtime_error(path + ": cannot be written");
}

// The tags of one game source, which it is compiled with (@file). A header's events would be those
// of each source that includes it: the objects of the data define theirs in sources.
void WriteObjectTags(const GameProject& project, const std::string& tagsDir, const std::string& source,
                     const std::vector<std::string>& objects) {
    const std::filesystem::path path(source);
    if (path.extension() == ".cpp") {
        WriteIfChanged(
            tagsDir + "/" + std::filesystem::path(path).replace_extension(".tags").generic_string(),
            GenerateObjectTagsOptions(project, objects));
        return;
    }
    for (const std::string& object : objects)
        if (std::any_of(project.objects.begin(), project.objects.end(),
                        [&object](const ObjectResource& o) { return o.name == object; }))
            throw std::runtime_error(source + ": defines events of " + object +
                                     " in a header; define them in a source");
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir, contentDir, formPath, descriptorPath, variablesPath;
    // Where each game source's tags go (<DIR>/<its path below its code folder>.tags, the
    // compiler's options it is compiled with); without it the tags are in the variables header.
    std::string tagsDir;
    // The game's code: each object's events' variables of self take fixed slots.
    std::vector<std::string> codeDirs;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--data"))
            dataDir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--content"))
            contentDir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--form"))
            formPath = argv[i + 1];
        else if (!std::strcmp(argv[i], "--descriptor"))
            descriptorPath = argv[i + 1];
        else if (!std::strcmp(argv[i], "--variables"))
            variablesPath = argv[i + 1];
        else if (!std::strcmp(argv[i], "--tags"))
            tagsDir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--code"))
            codeDirs.push_back(argv[i + 1]);
        else {
            std::fprintf(stderr, "packer: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (dataDir.empty() || formPath.empty() || descriptorPath.empty() || variablesPath.empty()) {
        std::fprintf(stderr,
                     "usage: packer --data DIR [--content DIR] [--code DIR]... [--tags DIR] --form FILE "
                     "--descriptor FILE "
                     "--variables FILE\n");
        return 2;
    }
    try {
        GameProject project = LoadGameProject(dataDir, contentDir);
        CheckBuiltinNames(project, EngineBuiltinNames(project.header.majorVersion >= 2));
        EventSelfVariables code = ScanEventCode(codeDirs);
        project.eventSelfVariables = std::move(code.by_object);
        const std::vector<uint8_t> form = PackGame(project);
        WriteIfChanged(formPath, std::string(form.begin(), form.end()));
        // Each audio group's sounds go beside the container, in the file the game loads them from.
        const std::string folder = formPath.substr(0, formPath.rfind('/') + 1);
        for (size_t group = 1; group < project.groupAudio.size(); ++group) {
            const std::vector<uint8_t> file = PackAudioGroup(project, group);
            if (!file.empty())
                WriteIfChanged(folder + "audiogroup" + std::to_string(group) + ".dat",
                               std::string(file.begin(), file.end()));
        }
        WriteIfChanged(descriptorPath, GenerateDescriptorSource(project));
        WriteIfChanged(variablesPath, GenerateVariablesHeader(project, tagsDir.empty()));
        if (!tagsDir.empty())
            for (const auto& [source, objects] : code.objects_by_source)
                WriteObjectTags(project, tagsDir, source, objects);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "packer: %s\n", error.what());
        return 1;
    }
    return 0;
}
