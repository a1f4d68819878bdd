/*
 * Turns the sprite and background descriptions in the data folder into the list of requests the
 * drawers work from. ReadArtRequests follows each kind's index and collects the image names of
 * every entry; ReadFiles then marks which images are absent, and ReadSize checks the dimensions.
 * The names must be collected before ReadFiles runs, since its flags follow their order.
 */
#include "tools/art/art_catalog.h"

#include <stdexcept>

#include "tools/packer/json_reader.h"
#include "tools/packer/resource_reader.h"

namespace fs = std::filesystem;

namespace {

// Both limits are included: 1 and 2048 pass, 0 and 2049 are refused.
void ReadSize(const JsonNode& root, ArtRequest& request) {
    const std::vector<JsonNode> size = root.Items("size");
    if (size.size() != 2) root.Fail("\"size\" needs 2 numbers");
    request.width = int(size[0].AsInt());
    request.height = int(size[1].AsInt());
    if (request.width <= 0 || request.height <= 0 || request.width > 2048 || request.height > 2048)
        root.Fail("\"size\" must lie between 1 and 2048");
}

// Entry i of generate belongs to entry i of files. With a.png present and b.png absent the flags
// are false, true, and one absent file is enough to make "size" required.
void ReadFiles(const fs::path& folder, const JsonNode& root, ArtRequest& request) {
    bool missing = false;
    for (const std::string& file : request.files) {
        if (file.empty() || file.find("..") != std::string::npos || file.find('/') != std::string::npos)
            root.Fail("\"" + file + "\" is not a plain file name");
        const bool present = fs::exists(folder / file);
        request.generate.push_back(!present);
        missing = missing || !present;
    }
    if (missing && !root.Has("size")) root.Fail("needs \"size\" for the art to be drawn");
    // A size given without need is still read and checked.
    if (root.Has("size")) ReadSize(root, request);
}

}  // namespace

// Sprites come first, then backgrounds, each in index order. A listed name without its JSON file
// ends the whole read with an exception.
std::vector<ArtRequest> ReadArtRequests(const fs::path& dataDir) {
    std::vector<ArtRequest> requests;
    for (const char* kind : {"sprites", "backgrounds"}) {
        const fs::path folder = dataDir / kind;
        for (const std::string& name : ReadResourceIndex(dataDir, kind)) {
            const fs::path file = folder / (name + ".json");
            if (!fs::exists(file))
                throw std::runtime_error((folder / "index.txt").string() + ": \"" + name + "\" has no " +
                                         file.filename().string());
            const JsonDocument document(file.string());
            const JsonNode root = document.Root();
            ArtRequest request;
            request.kind = kind;
            request.name = name;
            if (std::string(kind) == "sprites") {
                for (const JsonNode& frame : root.Items("frames")) request.files.push_back(frame.AsText());
                const std::vector<JsonNode> origin = root.Items("origin");
                // An origin that does not have exactly two items leaves the request's initial
                // values.
                if (origin.size() == 2) {
                    request.xOrigin = int(origin[0].AsInt());
                    request.yOrigin = int(origin[1].AsInt());
                }
            } else if (root.Has("image")) {
                request.files.push_back(root.Text("image", ""));
            }
            // A sprite with no frames is left out here as well.
            if (request.files.empty()) continue;  // a background without an image has no page
            ReadFiles(folder, root, request);
            requests.push_back(std::move(request));
        }
    }
    return requests;
}
