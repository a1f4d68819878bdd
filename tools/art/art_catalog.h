#pragma once
// What the art generator must draw: every sprite frame and background image the descriptions in
// data/ name, with the size the description gives.

#include <filesystem>
#include <string>
#include <vector>

struct ArtRequest {
    std::string kind;  // "sprites" or "backgrounds"
    std::string name;  // resource name, which chooses the drawer
    int width = 0, height = 0;
    int xOrigin = 0, yOrigin = 0;
    std::vector<std::string> files;  // one per frame (one for a background)
    std::vector<bool> generate;      // false where data/<kind>/ already holds the file
};

// Reads data/sprites and data/backgrounds. A file that is neither in data/ nor drawable (no
// "size") is an error naming the description. Throws std::runtime_error.
std::vector<ArtRequest> ReadArtRequests(const std::filesystem::path& dataDir);
