// The tile table of a room in play; a tile layer is the set of tiles of one depth.

#include <algorithm>
#include <utility>

#include "engine/room/room.h"
#include "engine/room/room_table.h"

namespace {

// Low and high ends of the span from start over size times scale.
std::pair<float, float> span(float start, int32_t size, float scale) {
    // A negative scale puts the end before the start: start 100, size 32 and scale -1 give 68 to
    // 100.
    const float end = start + float(size) * scale;
    return start < end ? std::make_pair(start, end) : std::make_pair(end, start);
}

bool contains(const CTile& t, float x, float y) {
    const auto [left, right] = span(t.x, t.width, t.xscale);
    const auto [top, bottom] = span(t.y, t.height, t.yscale);
    // Low edges are inside and high edges outside, so where two tiles touch at x = 32 the point
    // belongs to the right one alone.
    return left <= x && x < right && top <= y && y < bottom;
}

template <class Pred>
void erase_tiles(std::vector<CTile>& tiles, Pred pred) {
    tiles.erase(std::remove_if(tiles.begin(), tiles.end(), pred), tiles.end());
    // Swapping with an empty vector also gives the storage back, which erase does not do.
    if (tiles.empty()) std::vector<CTile>().swap(tiles);
}

}  // namespace

// Returns the new tile's index, not its id. The id in the passed tile is replaced by the next one
// from the room table's counter.
int32_t CRoom::add_tile(const CTile& tile) {
    if (tile_table.size() == tile_table.capacity()) tile_table.reserve(tile_table.capacity() + 10);
    tile_table.push_back(tile);
    tile_table.back().id = Room_NextTileId();
    last_found_tile = int32_t(tile_table.size()) - 1;
    return last_found_tile;
}

void CRoom::delete_tile(int32_t index) {
    if (index < 0 || size_t(index) >= tile_table.size()) return;
    tile_table.erase(tile_table.begin() + index);
    if (tile_table.empty()) std::vector<CTile>().swap(tile_table);
}

int32_t CRoom::find_tile(int32_t id) {
    // The remembered index is only a hint: deleting or sorting moves tiles, so both its range and
    // the id stored there are checked before it is used.
    if (last_found_tile >= 0 && size_t(last_found_tile) < tile_table.size() &&
        tile_table[size_t(last_found_tile)].id == id)
        return last_found_tile;
    for (size_t i = 0; i < tile_table.size(); ++i)
        if (tile_table[i].id == id) return last_found_tile = int32_t(i);
    return -1;
}

void CRoom::sort_tiles() {
    // Greater depths come first. The stable sort keeps tiles of equal depth in their existing
    // order.
    const auto deeper = [](const CTile& a, const CTile& b) { return a.depth > b.depth; };
    if (std::is_sorted(tile_table.begin(), tile_table.end(), deeper)) return;
    std::stable_sort(tile_table.begin(), tile_table.end(), deeper);
}

void CRoom::hide_tile_layer(float depth) {
    for (CTile& t : tile_table)
        if (t.depth == depth) t.visible = false;
}

void CRoom::show_tile_layer(float depth) {
    for (CTile& t : tile_table)
        if (t.depth == depth) t.visible = true;
}

void CRoom::shift_tile_layer(float depth, float dx, float dy) {
    for (CTile& t : tile_table)
        if (t.depth == depth) {
            t.x += dx;
            t.y += dy;
        }
}

// Tiles moved to a depth already in use join that layer and can no longer be told apart by depth.
// The table is not sorted again here.
void CRoom::set_tile_layer_depth(float depth, float new_depth) {
    for (CTile& t : tile_table)
        if (t.depth == depth) t.depth = new_depth;
}

int32_t CRoom::find_tile_at(float depth, float x, float y) const {
    int32_t best = -1;
    float best_distance = 0;
    for (size_t i = 0; i < tile_table.size(); ++i) {
        const CTile& t = tile_table[i];
        if (t.depth != depth || !contains(t, x, y)) continue;
        const auto [left, right] = span(t.x, t.width, t.xscale);
        const auto [top, bottom] = span(t.y, t.height, t.yscale);
        const float dx = (left + right) * 0.5f - x, dy = (top + bottom) * 0.5f - y;
        const float distance = dx * dx + dy * dy;
        // The tile whose centre is nearest wins, and an exact tie keeps the earlier one. For point
        // (10, 10), a 32 by 32 tile at (0, 0) scores 72 and a 16 by 16 tile at (4, 4) scores 8, so
        // the second is taken.
        if (best < 0 || distance < best_distance) {
            best = int32_t(i);
            best_distance = distance;
        }
    }
    return best;
}

void CRoom::delete_tile_layer(float depth) {
    erase_tiles(tile_table, [depth](const CTile& t) { return t.depth == depth; });
}

void CRoom::delete_tile_layer_at(float depth, float x, float y) {
    erase_tiles(tile_table, [&](const CTile& t) { return t.depth == depth && contains(t, x, y); });
}
