// art_gen --data DIR --content DIR [--sheet FILE]
// art_gen --icons DIR --icon-source FILE
// Draws every sprite frame and background image data/ names into DIR/<kind>/; --sheet also
// writes a labelled contact sheet of all of them. --icons draws the program's icon at the
// desktop's sizes (skyward_<size>.png) and --icon-source writes the window's icons as a C++ source.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tools/art/art.h"
#include "tools/art/contact_sheet.h"
#include "tools/art/icon_art.h"
#include "tools/packer/png_image.h"

namespace fs = std::filesystem;

namespace {

// Encodes before opening the file, so an encoding exception leaves an existing file untouched. The
// parent directory must already exist.
void WritePng(const fs::path& path, const Canvas& canvas) {
    const std::vector<uint8_t> bytes = EncodePng(canvas.ToImage());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open also puts the stream in a failed state, so this one test covers both open and
    // write.
    if (!out) throw std::runtime_error(path.string() + ": cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir, contentDir, sheetPath, iconDir, iconSource;
    // Options are read in pairs, and a repeated option keeps its last value. An option without a
    // value at the end is not visited here; the parity test below catches it.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--data"))
            dataDir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--content"))
            contentDir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--sheet"))
            sheetPath = argv[i + 1];
        else if (!std::strcmp(argv[i], "--icons"))
            iconDir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--icon-source"))
            iconSource = argv[i + 1];
        else {
            std::fprintf(stderr, "art_gen: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    const bool icons = !iconDir.empty() || !iconSource.empty();
    // Without an icon option, --data is required along with --content or --sheet. The program name
    // plus whole pairs makes argc odd, so an even count means a missing value: "art_gen --data"
    // gives 2.
    if ((!icons && (dataDir.empty() || (contentDir.empty() && sheetPath.empty()))) || argc % 2 == 0) {
        std::fprintf(stderr,
                     "usage: art_gen --data DIR --content DIR [--sheet FILE]\n"
                     "       art_gen [--icons DIR] [--icon-source FILE]\n");
        return 2;
    }
    // Failures from here on exit with 1, while command line errors exit with 2. Files finished
    // before an exception stay on disk.
    try {
        if (!iconDir.empty()) {
            fs::create_directories(iconDir);
            for (int size : {16, 32, 48, 64, 128})
                WritePng(fs::path(iconDir) / ("skyward_" + std::to_string(size) + ".png"),
                         DrawProgramIcon(size));
        }
        if (!iconSource.empty()) {
            std::ofstream out(iconSource, std::ios::binary | std::ios::trunc);
            out << ProgramIconSource();
            if (!out) throw std::runtime_error(iconSource + ": cannot be written");
        }
        // Icon options can be combined with the data run; without --data the work ends here, even
        // if --content or --sheet was given.
        if (dataDir.empty()) return 0;
        const std::vector<ArtRequest> requests = ReadArtRequests(dataDir);
        if (!contentDir.empty()) {
            // WritePng creates no directories, so these must exist before the loop below.
            for (const char* kind : {"sprites", "backgrounds"})
                fs::create_directories(fs::path(contentDir) / kind);
            // files and generate are read in parallel, and the same index tells DrawArt which
            // picture to draw. Entries whose generate flag is false are not written.
            for (const ArtRequest& request : requests)
                for (size_t i = 0; i < request.files.size(); ++i)
                    if (request.generate[i])
                        WritePng(fs::path(contentDir) / request.kind / request.files[i],
                                 DrawArt(request, int(i)));
        }
        // The sheet receives every request, whatever its generate flags, and needs no --content.
        if (!sheetPath.empty()) WritePng(sheetPath, DrawContactSheet(requests));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "art_gen: %s\n", error.what());
        return 1;
    }
    return 0;
}
