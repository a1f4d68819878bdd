/*
 * Keeps a table of cell grids addressed by index, marks their cells blocked or free, and searches
 * them for a path. The grids live in g_motion.grids, and the functions here that take an index
 * resolve it through motion_grid_get, so a bad or freed index ends in a null check instead of an
 * access. Cells are stored column by column, and each loop and lookup relies on that layout. The
 * path search writes its distances into the same cells and uses the one shared queue, so two
 * searches cannot overlap.
 */
#include "engine/motion/motion_grid.h"

#include <algorithm>
#include <memory>

#include "engine/code/error_channel.h"
#include "engine/graphics/draw_shapes.h"
#include "engine/motion/motion_state.h"
#include "engine/object/instance.h"
#include "engine/object/instance_geometry.h"
#include "engine/path/path.h"
#include "engine/support/ds_grid.h"
#include "engine/support/ds_tables.h"

namespace {

// Writes outside the grid are dropped silently. With vcells 10, cell (2, 3) is element 23.
void set_cell(int32_t index, int32_t h, int32_t v, int32_t value) {
    CGrid* g = motion_grid_get(index);
    if (g == nullptr || h < 0 || h >= g->hcells || v < 0 || v >= g->vcells) return;
    g->cells[size_t(h) * size_t(g->vcells) + size_t(v)] = value;
}

// The corners may come in either order, since min and max sort them. Clamping to the grid makes a
// range that lies past the last column or row empty, so the loops do nothing.
void fill_rectangle(int32_t index, float x1, float y1, float x2, float y2, int32_t value) {
    CGrid* g = motion_grid_get(index);
    if (g == nullptr || g->cell_width == 0 || g->cell_height == 0) return;
    const int32_t c0 =
        std::max(0, real_truncate_int32((std::min(x1, x2) - float(g->left)) / float(g->cell_width)));
    const int32_t c1 = std::min(
        g->hcells - 1, real_truncate_int32((std::max(x1, x2) - float(g->left)) / float(g->cell_width)));
    const int32_t r0 =
        std::max(0, real_truncate_int32((std::min(y1, y2) - float(g->top)) / float(g->cell_height)));
    const int32_t r1 = std::min(
        g->vcells - 1, real_truncate_int32((std::max(y1, y2) - float(g->top)) / float(g->cell_height)));
    for (int32_t i = c0; i <= c1; ++i)
        for (int32_t j = r0; j <= r1; ++j) g->cells[size_t(i) * size_t(g->vcells) + size_t(j)] = value;
}

}  // namespace

// Negative counts become 0, giving a grid without cells. The body multiplies the clamped members,
// and motion_grid_create has already checked that the product fits cell_count.
CGrid::CGrid(int32_t l, int32_t t, int32_t h, int32_t v, int32_t cw, int32_t ch)
    : left(l), top(t), cell_width(cw), cell_height(ch), hcells(std::max(0, h)), vcells(std::max(0, v)) {
    cell_count = hcells * vcells;
    cells.assign(size_t(hcells) * size_t(vcells), 0);
}

int32_t motion_grid_create(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cell_width,
                           int32_t cell_height) {
    // A cell count no int32 holds (or no memory) makes no grid.
    if (int64_t(std::max(0, hcells)) * std::max(0, vcells) > INT32_MAX) return -1;
    std::unique_ptr<CGrid> grid;
    try {
        grid = std::make_unique<CGrid>(left, top, hcells, vcells, cell_width, cell_height);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // The first freed slot is used again before the table grows: after grid 1 of 0, 1 and 2 is
    // destroyed, the next grid gets index 1. A script's old index can therefore come to name a
    // newer grid.
    for (size_t k = 0; k < g_motion.grids.size(); ++k)
        if (!g_motion.grids[k]) {
            g_motion.grids[k] = std::move(grid);
            return int32_t(k);
        }
    g_motion.grids.push_back(std::move(grid));
    return int32_t(g_motion.grids.size() - 1);
}

// Null for an index out of range and for a slot whose grid was destroyed. The pointer is borrowed;
// the table keeps ownership.
CGrid* motion_grid_get(int32_t index) {
    return index >= 0 && size_t(index) < g_motion.grids.size() ? g_motion.grids[size_t(index)].get()
                                                               : nullptr;
}

// Empties the slot without erasing it, so the indices of the other grids stay the same.
void motion_grid_destroy(int32_t index) {
    if (motion_grid_get(index) != nullptr) g_motion.grids[size_t(index)].reset();
}

void motion_grid_clear_all(int32_t index) {
    if (CGrid* g = motion_grid_get(index)) std::fill(g->cells.begin(), g->cells.end(), 0);
}

// Drops the slots as well as the grids, so numbering starts again at 0.
void motion_grid_free_all() {
    g_motion.grids.clear();
    g_motion.grids.shrink_to_fit();
}

void motion_grid_clear_cell(int32_t index, int32_t h, int32_t v) {
    set_cell(index, h, v, 0);
}

void motion_grid_add_cell(int32_t index, int32_t h, int32_t v) {
    set_cell(index, h, v, -1);
}

// A missing grid or a position outside it reads as -1, the same answer as a blocked cell.
int32_t motion_grid_get_cell(int32_t index, int32_t h, int32_t v) {
    const CGrid* g = motion_grid_get(index);
    if (g == nullptr || h < 0 || h >= g->hcells || v < 0 || v >= g->vcells) return -1;
    return g->cells[size_t(h) * size_t(g->vcells) + size_t(v)];
}

void motion_grid_clear_rectangle(int32_t index, float x1, float y1, float x2, float y2) {
    fill_rectangle(index, x1, y1, x2, y2, 0);
}

void motion_grid_add_rectangle(int32_t index, float x1, float y1, float x2, float y2) {
    fill_rectangle(index, x1, y1, x2, y2, -1);
}

// Blocks the cells under the instance's bounding box, or with precise only those whose own
// rectangle collides with the instance. Cells are only ever added, so a moved instance leaves its
// old marks until they are cleared.
void motion_grid_add_instances(int32_t index, CInstance* instance, bool precise) {
    CGrid* g = motion_grid_get(index);
    if (g == nullptr || instance == nullptr || g->cell_width == 0 || g->cell_height == 0) return;
    // The box is read below, so it has to be brought up to date first.
    instance_refresh_bbox(instance);
    // The subtraction is done in 64 bits because an edge and an origin far apart could overflow
    // int32. With origin 0 and size 16, a box from 20 to 40 covers cells 1 to 2.
    const auto cell = [](int32_t edge, int32_t origin, int32_t size) {
        return (int64_t(edge) - origin) / size;
    };
    const int32_t c0 = int32_t(std::max<int64_t>(0, cell(instance->bbox_left, g->left, g->cell_width)));
    const int32_t c1 =
        int32_t(std::min<int64_t>(g->hcells - 1, cell(instance->bbox_right, g->left, g->cell_width)));
    const int32_t r0 = int32_t(std::max<int64_t>(0, cell(instance->bbox_top, g->top, g->cell_height)));
    const int32_t r1 =
        int32_t(std::min<int64_t>(g->vcells - 1, cell(instance->bbox_bottom, g->top, g->cell_height)));
    for (int32_t i = c0; i <= c1; ++i)
        for (int32_t j = r0; j <= r1; ++j) {
            int32_t& cell = g->cells[size_t(i) * size_t(g->vcells) + size_t(j)];
            if (!precise) {
                cell = -1;
                continue;
            }
            // A cell already blocked can't change, so the costlier collision test is skipped.
            if (cell == -1) continue;
            const float x1 = float(int64_t(g->left) + int64_t(i) * g->cell_width),
                        y1 = float(int64_t(g->top) + int64_t(j) * g->cell_height);
            // The tested rectangle ends one unit before the next cell: with left 0 and width 16,
            // column 2 is tested from 32 to 47.
            if (instance->collision_rectangle(x1, y1, float(double(x1) + g->cell_width - 1),
                                              float(double(y1) + g->cell_height - 1), true))
                cell = -1;
        }
}

void motion_grid_draw(int32_t index) {
    const CGrid* g = motion_grid_get(index);
    if (g == nullptr) return;
    for (int32_t i = 0; i < g->hcells; ++i)
        for (int32_t j = 0; j < g->vcells; ++j) {
            const uint32_t colour = g->cells[size_t(i) * size_t(g->vcells) + size_t(j)] == -1 ? 255u : 32768u;
            const float x = float(int64_t(g->left) + int64_t(i) * g->cell_width),
                        y = float(int64_t(g->top) + int64_t(j) * g->cell_height);
            draw_rectangle_colour_direct(x, y, float(double(x) + g->cell_width),
                                         float(double(y) + g->cell_height), colour, colour, colour, colour,
                                         false);
        }
}

void motion_grid_to_ds_grid(int32_t index, int32_t ds_grid) {
    const CGrid* g = motion_grid_get(index);
    CDS_Grid* d = ds_grid_get(ds_grid);
    if (g == nullptr || d == nullptr) {
        ShowRuntimeError("Invalid source or destination grid", false);
        return;
    }
    // Columns map to the width and rows to the height. A mismatch is reported before any cell is
    // written, so the destination stays as it was.
    if (d->width() != g->hcells || d->height() != g->vcells) {
        ShowRuntimeError("Error, grid sizes do not match (mp_grid_to_ds_grid) ", false);
        return;
    }
    for (int32_t i = 0; i < g->hcells; ++i)
        for (int32_t j = 0; j < g->vcells; ++j) {
            const ScriptValue value(double(g->cells[size_t(i) * size_t(g->vcells) + size_t(j)]));
            d->set_cell(i, j, &value);
        }
}

// Floods outward from the start, giving it 1 and each newly reached cell one more than the cell it
// was reached from. It then walks back from the goal through falling values and reverses the
// points. With start and goal two columns apart in an open row the values are 1, 2, 3, and the
// path is the start, the centre of the middle cell, and the goal.
bool motion_grid_path(int32_t index, CPath* path, int32_t xstart, int32_t ystart, int32_t xgoal,
                      int32_t ygoal, bool allow_diagonal) {
    CGrid* g = motion_grid_get(index);
    if (g == nullptr || path == nullptr || g->cell_width <= 0 || g->cell_height <= 0) return false;
    // A search that finds its goal stops with cells still queued, so leftovers are dropped here.
    g_motion.grid_queue.reset();
    // The right and bottom edges are excluded: ten columns of 16 from 0 accept x from 0 to 159.
    // Passing this test keeps cell_of within the array, and a grid without cells fails it.
    const auto inside = [g](int32_t x, int32_t y) {
        return x >= g->left && int64_t(x) < int64_t(g->left) + int64_t(g->cell_width) * g->hcells &&
               y >= g->top && int64_t(y) < int64_t(g->top) + int64_t(g->cell_height) * g->vcells;
    };
    if (!inside(xstart, ystart) || !inside(xgoal, ygoal)) return false;
    const int32_t vc = g->vcells, hc = g->hcells;
    const auto cell_of = [&](int32_t x, int32_t y) {
        return int32_t(((int64_t(x) - g->left) / g->cell_width) * vc +
                       (int64_t(y) - g->top) / g->cell_height);
    };
    const int32_t start = cell_of(xstart, ystart), goal = cell_of(xgoal, ygoal);
    std::vector<int32_t>& cells = g->cells;
    if (cells[size_t(start)] == -1 || cells[size_t(goal)] == -1) return false;
    // Every reached cell goes back to 0 on leaving.
    struct Restore {
        std::vector<int32_t>& cells;
        ~Restore() {
            for (int32_t& c : cells)
                if (c > 0) c = 0;
        }
    } restore{cells};
    const auto value = [&](int32_t col, int32_t row) {
        return cells[size_t(col) * size_t(vc) + size_t(row)];
    };
    // Only 0 passes, which refuses blocked and already reached cells alike, so no cell is queued
    // twice.
    const auto free_cell = [&](int32_t col, int32_t row) {
        return col >= 0 && col < hc && row >= 0 && row < vc && value(col, row) == 0;
    };
    // The start counts from 1 because 0 would look unvisited.
    cells[size_t(start)] = 1;
    g_motion.grid_queue.push(start);
    bool found = false;
    while (g_motion.grid_queue.count > 0) {
        const int32_t c = g_motion.grid_queue.pop();
        if (c == goal) {
            found = true;
            break;
        }
        const int32_t col = c / vc, row = c % vc;
        const int32_t w = cells[size_t(c)] + 1;
        // All eight neighbours are tested before any is marked, since reach makes a cell non-zero
        // and the diagonal conditions below still need the earlier answers.
        const bool l = free_cell(col - 1, row), r = free_cell(col + 1, row), u = free_cell(col, row - 1),
                   d = free_cell(col, row + 1);
        const bool dl = free_cell(col - 1, row + 1), ul = free_cell(col - 1, row - 1),
                   dr = free_cell(col + 1, row + 1), ur = free_cell(col + 1, row - 1);
        const auto reach = [&](int32_t cc, int32_t rr) {
            const int32_t n = cc * vc + rr;
            cells[size_t(n)] = w;
            g_motion.grid_queue.push(n);
        };
        if (l) reach(col - 1, row);
        if (r) reach(col + 1, row);
        if (u) reach(col, row - 1);
        if (d) reach(col, row + 1);
        if (allow_diagonal) {
            // The flood takes a diagonal only if both cells beside it were free too, so it does
            // not squeeze between blocked corners.
            if (dl && d && l) reach(col - 1, row + 1);
            if (ul && u && l) reach(col - 1, row - 1);
            if (dr && d && r) reach(col + 1, row + 1);
            if (ur && u && r) reach(col + 1, row - 1);
        }
    }
    // Leaves before the path is touched, which keeps the caller's path intact on failure.
    if (!found) return false;
    path->clear();
    path->set_kind(0);
    path->set_closed(false);
    // The exact goal position is used here, and the exact start at the end, in place of their cell
    // centres. If both lie in one cell the loop is skipped and the path is just these two points.
    path->add_point(float(xgoal), float(ygoal), 100);
    int32_t col = goal / vc, row = goal % vc;
    while (col * vc + row != start) {
        const int32_t want = value(col, row) - 1;
        const auto is = [&](int32_t cc, int32_t rr) {
            return cc >= 0 && cc < hc && rr >= 0 && rr < vc && value(cc, rr) == want;
        };
        // Straight neighbours come first, so they win over a diagonal with the same value, and
        // without diagonals only the first four are tried.
        static const int32_t kSteps[8][2] = {{-1, 0}, {1, 0}, {0, -1},  {0, 1},
                                             {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
        const int32_t tries = allow_diagonal ? 8 : 4;
        bool moved = false;
        for (int32_t k = 0; k < tries && !moved; ++k)
            if (is(col + kSteps[k][0], row + kSteps[k][1])) {
                col += kSteps[k][0];
                row += kSteps[k][1];
                moved = true;
            }
        if (!moved) break;
        // The start cell's centre is left out because the exact start follows. With left 0 and
        // width 32, column 1 gives x 48.
        if (col * vc + row != start)
            path->add_point(float(int64_t(g->left) + int64_t(col) * g->cell_width + g->cell_width / 2),
                            float(int64_t(g->top) + int64_t(row) * g->cell_height + g->cell_height / 2), 100);
    }
    path->add_point(float(xstart), float(ystart), 100);
    path->reverse();
    return true;
}
