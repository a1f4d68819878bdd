// Grid built-ins.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/code/consoles.h"
#include "engine/code/ds_key_hash.h"
#include "engine/code/error_channel.h"
#include "engine/support/ds_builtin_support.h"
#include "engine/support/ds_builtins.h"
#include "engine/support/ds_grid.h"
#include "engine/support/ds_text_form.h"

namespace {

enum class CellOp { Set, Add, Multiply };

// Treats a lone value as entry 0 of an argument array, so cells convert by the same rules as
// built-in arguments.
double as_real(ScriptValue* value) {
    return arg_real(value, 0);
}

// Combines the value into the cell. Add joins two texts, sums two non-texts, and lets the value
// replace the cell when just one side is text: 5 plus "c" gives "c". Multiply leaves the cell
// alone if either side is text.
void apply(ScriptValue* cell, ScriptValue* value, CellOp op) {
    switch (op) {
        case CellOp::Set:
            value_assign(cell, value);
            return;
        case CellOp::Add: {
            const bool cell_text = cell->kind == VALUE_STRING, value_text = value->kind == VALUE_STRING;
            if (cell_text && value_text) {
                // Joined apart from the cell, whose own text is one of the inputs. snprintf keeps
                // at most 1023 bytes plus the terminator.
                char joined[1024];
                const char* a = value_get_text(cell);
                const char* b = value_get_text(value);
                std::snprintf(joined, sizeof joined, "%s%s", a != nullptr ? a : "", b != nullptr ? b : "");
                text_set(cell, joined);
            } else if (cell_text || value_text) {
                value_assign(cell, value);
            } else {
                const double sum = as_real(cell) + as_real(value);
                value_set_real(cell, sum);
            }
            return;
        }
        case CellOp::Multiply:
            if (cell->kind_of() == VALUE_STRING || value->kind_of() == VALUE_STRING) return;
            value_set_real(cell, as_real(cell) * as_real(value));
            return;
    }
}

struct Range {
    int32_t x1, y1, x2, y2;  // inclusive; empty when x1 > x2 or y1 > y2
};

// Takes the corners in any order and clips them to the grid. With a width of 4, x from 5 to 2
// becomes 2..3, while 6 to 8 becomes 6..3, which is empty, so the callers' loops do not run.
Range rect_range(const CDS_Grid& grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {std::max(0, std::min(x1, x2)), std::max(0, std::min(y1, y2)),
            std::min(grid.width() - 1, std::max(x1, x2)), std::min(grid.height() - 1, std::max(y1, y2))};
}

// Casting a double outside the int32_t range is undefined behaviour, so the value is capped first.
// The negated tests also catch NaN, for which both comparisons are false: it becomes -1000000000.
int32_t clamp_to_int(double x) {
    if (!(x > -1e9)) return -1000000000;
    if (!(x < 1e9)) return 1000000000;
    return int32_t(x);
}

// A bounding box plus the exact test. A cell belongs when its coordinates lie within r of (xm,
// ym), edge included: radius 1 around (2, 2) takes that cell and its four direct neighbours, but
// not (3, 3), where 2 > 1.
struct Disk {
    Range range;
    double xm, ym, r;
    bool contains(int32_t x, int32_t y) const {
        const double dx = x - xm, dy = y - ym;
        return dx * dx + dy * dy <= r * r;
    }
};

Disk disk_range(const CDS_Grid& grid, double xm, double ym, double r) {
    return {{std::max(0, clamp_to_int(std::floor(xm - r))), std::max(0, clamp_to_int(std::floor(ym - r))),
             std::min(grid.width() - 1, clamp_to_int(std::ceil(xm + r))),
             std::min(grid.height() - 1, clamp_to_int(std::ceil(ym + r)))},
            xm,
            ym,
            r};
}

// Looks up the grid whose handle is in args[0]. Callers do nothing further when this is null.
CDS_Grid* grid_arg(ScriptValue* args) {
    return ds_arg(g_support.ds.grids, args, 0);
}

void out_of_bounds(int32_t handle, int32_t x, int32_t y, const CDS_Grid& grid) {
    OutputConsole.Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", handle, x, y,
                         grid.width(), grid.height());
}

// The guarded single-cell operation; `before` (optional) receives the old cell.
void cell_operation(ScriptValue& result, ScriptValue* args, CellOp op, int form) {
    // Form 0 leaves the result alone, form 1 returns the value passed in, and form 2 returns what
    // the cell held before.
    const int32_t handle = arg_int32(args, 0);
    CDS_Grid* grid = g_support.ds.grids.get(handle);
    if (grid == nullptr) return ds_report_bad_handle();
    const int32_t x = arg_int32(args, 1), y = arg_int32(args, 2);
    // Assigned ahead of the bounds test, so form 1 answers with the passed value even when the
    // write is refused.
    if (form == 1) value_assign(&result, &args[3]);
    if (!grid->inside(x, y)) return out_of_bounds(handle, x, y, *grid);
    // Has to come before apply, which overwrites the cell.
    if (form == 2) value_assign(&result, grid->cell(x, y));
    apply(grid->cell(x, y), &args[3], op);
}

// The value is args[5], behind the handle and the four corners. Parts of the rectangle outside the
// grid are skipped silently, unlike in cell_operation.
void region_operation(ScriptValue* args, CellOp op) {
    CDS_Grid* grid = grid_arg(args);
    if (grid == nullptr) return;
    const Range r =
        rect_range(*grid, arg_int32(args, 1), arg_int32(args, 2), arg_int32(args, 3), arg_int32(args, 4));
    for (int32_t x = r.x1; x <= r.x2; ++x)
        for (int32_t y = r.y1; y <= r.y2; ++y) apply(grid->cell(x, y), &args[5], op);
}

// The value is args[4] here, because centre and radius take one argument fewer than two corners.
void disk_operation(ScriptValue* args, CellOp op) {
    CDS_Grid* grid = grid_arg(args);
    if (grid == nullptr) return;
    const Disk d = disk_range(*grid, arg_real(args, 1), arg_real(args, 2), arg_real(args, 3));
    for (int32_t x = d.range.x1; x <= d.range.x2; ++x)
        for (int32_t y = d.range.y1; y <= d.range.y2; ++y)
            if (d.contains(x, y)) apply(grid->cell(x, y), &args[4], op);
}

// Applies a rectangle of one grid onto another so that its lowest corner lands on (xpos, ypos).
// The rectangle is clipped to the source before it is placed: one that starts at column -1 is cut
// to start at 0, and it is column 0 that lands on xpos.
void grid_region_operation(ScriptValue* args, CellOp op) {
    CDS_Grid* destination = grid_arg(args);
    if (destination == nullptr) return;
    CDS_Grid* source = ds_arg(g_support.ds.grids, args, 1);
    if (source == nullptr) return;
    const Range r =
        rect_range(*source, arg_int32(args, 2), arg_int32(args, 3), arg_int32(args, 4), arg_int32(args, 5));
    // 64 bits because the offsets are arbitrary arguments: subtracting an xpos of -2147483648
    // would overflow int32_t.
    int64_t sx1 = r.x1, sy1 = r.y1, sx2 = r.x2, sy2 = r.y2;
    int64_t xpos = arg_int32(args, 6), ypos = arg_int32(args, 7);
    // Drops the columns that would land left of the destination: source 2..5 at xpos -2 becomes
    // 4..5 at xpos 0. Rows follow the same rule below.
    if (xpos < 0) {
        sx1 -= xpos;
        xpos = 0;
    }
    if (ypos < 0) {
        sy1 -= ypos;
        ypos = 0;
    }
    // Cuts the far end at the last destination column: source 0..4 at xpos 1 in a width of 3
    // leaves 0..1, landing on 1..2.
    if (sx2 - sx1 + xpos > destination->width() - 1) sx2 = destination->width() - 1 + sx1 - xpos;
    if (sy2 - sy1 + ypos > destination->height() - 1) sy2 = destination->height() - 1 + sy1 - ypos;
    if (sx1 > sx2 || sy1 > sy2) return;
    // Both handles may name the same grid, so overlap is treated as memmove does. Moving towards
    // higher indices walks backwards, so a source cell is read before it is overwritten: with
    // source 0..2 at xpos 1, column 2 goes to 3 first, then 1 to 2, then 0 to 1.
    const int64_t x_step = xpos > sx1 ? -1 : 1, y_step = ypos > sy1 ? -1 : 1;
    const int64_t x_first = x_step > 0 ? sx1 : sx2, y_first = y_step > 0 ? sy1 : sy2;
    for (int64_t i = 0; i <= sx2 - sx1; ++i) {
        const int64_t x = x_first + i * x_step;
        for (int64_t j = 0; j <= sy2 - sy1; ++j) {
            const int64_t y = y_first + j * y_step;
            const int64_t dx = x - sx1 + xpos, dy = y - sy1 + ypos;
            if (x < 0 || y < 0 || x >= source->width() || y >= source->height()) continue;
            if (dx < 0 || dy < 0 || dx >= destination->width() || dy >= destination->height()) continue;
            // The local copy keeps value and cell apart inside apply even when both positions are
            // the same cell.
            ScriptValue copy(*source->cell(int32_t(x), int32_t(y)));
            apply(destination->cell(int32_t(dx), int32_t(dy)), &copy, op);
        }
    }
}

// Minimum or maximum over the visited cells; the first of equal extremes stays.
class Extreme {
public:
    // The sign is 1 for a maximum and -1 for a minimum.
    explicit Extreme(int sign) : sign_(sign) {}
    void visit(ScriptValue* cell) {
        if (candidate_ == nullptr) {
            candidate_ = cell;
            return;
        }
        // Comparing with the current candidate is enough to find a mix: until the first mismatch,
        // the earlier cells were all text or all not text, and so is the candidate.
        if (g_support.ds.grid_check_mode &&
            (candidate_->kind == VALUE_STRING) != (cell->kind == VALUE_STRING))
            mixed_ = true;
        // Candidate 3 against cell 7 compares below zero, so sign 1 switches to 7 and sign -1
        // keeps 3.
        if (ds_compare(candidate_, cell) * sign_ < 0) candidate_ = cell;
    }
    void finish(ScriptValue& result, const char* name) const {
        // When no cell was visited, the result is left as it was.
        if (candidate_ != nullptr) value_assign(&result, candidate_);
        if (mixed_)
            OutputConsole.Output("Warning:: %s called on grid with mix of strings and numerical values\n",
                                 name);
    }

private:
    int sign_;
    ScriptValue* candidate_ = nullptr;
    bool mixed_ = false;
};

void rect_extreme(ScriptValue& result, ScriptValue* args, int sign, const char* name) {
    CDS_Grid* grid = grid_arg(args);
    if (grid == nullptr) return;
    const Range r =
        rect_range(*grid, arg_int32(args, 1), arg_int32(args, 2), arg_int32(args, 3), arg_int32(args, 4));
    Extreme extreme(sign);
    for (int32_t x = r.x1; x <= r.x2; ++x)
        for (int32_t y = r.y1; y <= r.y2; ++y) extreme.visit(grid->cell(x, y));
    extreme.finish(result, name);
}

void disk_extreme(ScriptValue& result, ScriptValue* args, int sign, const char* name) {
    CDS_Grid* grid = grid_arg(args);
    if (grid == nullptr) return;
    const Disk d = disk_range(*grid, arg_real(args, 1), arg_real(args, 2), arg_real(args, 3));
    Extreme extreme(sign);
    for (int32_t x = d.range.x1; x <= d.range.x2; ++x)
        for (int32_t y = d.range.y1; y <= d.range.y2; ++y)
            if (d.contains(x, y)) extreme.visit(grid->cell(x, y));
    extreme.finish(result, name);
}

// The first cell of the rectangle equal to the value: true and its coordinates.
bool rect_search(const CDS_Grid& grid, ScriptValue* args, int32_t* fx, int32_t* fy) {
    // Scans column by column, so the first match is the one with the lowest x, then the lowest y:
    // of (2, 0) and (1, 5) it reports (1, 5). The outputs are written only on a match.
    const Range r =
        rect_range(grid, arg_int32(args, 1), arg_int32(args, 2), arg_int32(args, 3), arg_int32(args, 4));
    for (int32_t x = r.x1; x <= r.x2; ++x)
        for (int32_t y = r.y1; y <= r.y2; ++y)
            if (ds_compare(grid.cell(x, y), &args[5]) == 0) {
                *fx = x;
                *fy = y;
                return true;
            }
    return false;
}

// Searches in the same column-first order as rect_search. Cells in the box but outside the disk
// are passed over before any comparison.
bool disk_search(const CDS_Grid& grid, ScriptValue* args, int32_t* fx, int32_t* fy) {
    const Disk d = disk_range(grid, arg_real(args, 1), arg_real(args, 2), arg_real(args, 3));
    for (int32_t x = d.range.x1; x <= d.range.x2; ++x)
        for (int32_t y = d.range.y1; y <= d.range.y2; ++y)
            if (d.contains(x, y) && ds_compare(grid.cell(x, y), &args[4]) == 0) {
                *fx = x;
                *fy = y;
                return true;
            }
    return false;
}

}  // namespace

DS_BUILTIN_DEFINE(ds_grid_resize) {
    CDS_Grid* grid = grid_arg(args);
    if (grid == nullptr) return;
    const int32_t width = arg_int32(args, 1), height = arg_int32(args, 2);
    // Caught here so that the script sees an error; resize itself would just return false.
    if (width <= 0 || height <= 0)
        return ShowRuntimeError("Error: Can not resize a grid with a dimension of <=0\n", true);
    // If memory runs out, the grid keeps its old size and cells.
    grid->resize(width, height);
}

DS_BUILTIN_DEFINE(ds_grid_copy) {
    CDS_Grid* destination = grid_arg(args);
    if (destination == nullptr) return;
    if (CDS_Grid* source = ds_arg(g_support.ds.grids, args, 1)) destination->copy_from(*source);
}

DS_BUILTIN_DEFINE(ds_grid_width) {
    // Written before the lookup, so a handle without a grid answers 0.
    ds_result_real(result, 0.0);
    if (CDS_Grid* grid = grid_arg(args)) ds_result_real(result, grid->width());
}

DS_BUILTIN_DEFINE(ds_grid_height) {
    ds_result_real(result, 0.0);
    if (CDS_Grid* grid = grid_arg(args)) ds_result_real(result, grid->height());
}

DS_BUILTIN_DEFINE(ds_grid_clear) {
    CDS_Grid* grid = grid_arg(args);
    if (grid == nullptr) return;
    // No position matters here, so the block is walked flat instead of by x and y.
    for (int32_t i = 0; i < grid->width() * grid->height(); ++i) value_assign(&grid->cells()[i], &args[1]);
}

DS_BUILTIN_DEFINE(ds_grid_set) {
    // The mode is looked at on each call, so a change takes effect with the next one.
    if (!g_support.ds.grid_check_mode) return ds_grid_set_release_mode(result, self, other, argc, args);
    cell_operation(result, args, CellOp::Set, 0);
}

DS_BUILTIN_DEFINE(ds_grid_get) {
    if (!g_support.ds.grid_check_mode) return ds_grid_get_release_mode(result, self, other, argc, args);
    // The number itself is kept because the out-of-bounds report prints it.
    const int32_t handle = arg_int32(args, 0);
    CDS_Grid* grid = g_support.ds.grids.get(handle);
    if (grid == nullptr) return ds_report_bad_handle();
    const int32_t x = arg_int32(args, 1), y = arg_int32(args, 2);
    if (!grid->inside(x, y)) {
        out_of_bounds(handle, x, y, *grid);
        // An outside read answers undefined here, whereas the release form leaves the result
        // untouched.
        return value_set_undefined(&result);
    }
    value_assign(&result, grid->cell(x, y));
}

// Release-mode forms: no reports; a bad handle or cell is skipped rather than touched.
DS_BUILTIN_DEFINE(ds_grid_set_release_mode) {
    CDS_Grid* grid = g_support.ds.grids.get(arg_int32(args, 0));
    const int32_t x = arg_int32(args, 1), y = arg_int32(args, 2);
    if (grid != nullptr && grid->inside(x, y)) grid->set_cell(x, y, &args[3]);
}

DS_BUILTIN_DEFINE(ds_grid_get_release_mode) {
    CDS_Grid* grid = g_support.ds.grids.get(arg_int32(args, 0));
    const int32_t x = arg_int32(args, 1), y = arg_int32(args, 2);
    if (grid != nullptr && grid->inside(x, y)) value_assign(&result, grid->cell(x, y));
}

DS_BUILTIN_DEFINE(ds_grid_set_pre) {
    cell_operation(result, args, CellOp::Set, 1);
}

DS_BUILTIN_DEFINE(ds_grid_set_post) {
    cell_operation(result, args, CellOp::Set, 2);
}

// Reports a bad handle or cell whatever grid_check_mode says, as there is no release-mode branch
// here.
DS_BUILTIN_DEFINE(ds_grid_add) {
    cell_operation(result, args, CellOp::Add, 0);
}

DS_BUILTIN_DEFINE(ds_grid_multiply) {
    cell_operation(result, args, CellOp::Multiply, 0);
}

DS_BUILTIN_DEFINE(ds_grid_set_region) {
    region_operation(args, CellOp::Set);
}

DS_BUILTIN_DEFINE(ds_grid_add_region) {
    region_operation(args, CellOp::Add);
}

DS_BUILTIN_DEFINE(ds_grid_multiply_region) {
    region_operation(args, CellOp::Multiply);
}

DS_BUILTIN_DEFINE(ds_grid_set_disk) {
    disk_operation(args, CellOp::Set);
}

DS_BUILTIN_DEFINE(ds_grid_add_disk) {
    disk_operation(args, CellOp::Add);
}

DS_BUILTIN_DEFINE(ds_grid_multiply_disk) {
    disk_operation(args, CellOp::Multiply);
}

DS_BUILTIN_DEFINE(ds_grid_set_grid_region) {
    grid_region_operation(args, CellOp::Set);
}

DS_BUILTIN_DEFINE(ds_grid_add_grid_region) {
    grid_region_operation(args, CellOp::Add);
}

DS_BUILTIN_DEFINE(ds_grid_multiply_grid_region) {
    grid_region_operation(args, CellOp::Multiply);
}

DS_BUILTIN_DEFINE(ds_grid_get_sum) {
    CDS_Grid* grid = grid_arg(args);
    if (grid == nullptr) return;
    const Range r =
        rect_range(*grid, arg_int32(args, 1), arg_int32(args, 2), arg_int32(args, 3), arg_int32(args, 4));
    // Each cell goes through as_real whatever its kind. An empty rectangle gives 0.
    double sum = 0;
    for (int32_t x = r.x1; x <= r.x2; ++x)
        for (int32_t y = r.y1; y <= r.y2; ++y) sum += as_real(grid->cell(x, y));
    ds_result_real(result, sum);
}

DS_BUILTIN_DEFINE(ds_grid_get_mean) {
    CDS_Grid* grid = grid_arg(args);
    if (grid == nullptr) return;
    const Range r =
        rect_range(*grid, arg_int32(args, 1), arg_int32(args, 2), arg_int32(args, 3), arg_int32(args, 4));
    // Only cells of kind VALUE_REAL enter the sum and the count, so 2, a text and 4 give a mean of
    // 3. With no such cell the answer is 0.0, which avoids dividing by zero.
    double sum = 0;
    int64_t count = 0;
    for (int32_t x = r.x1; x <= r.x2; ++x)
        for (int32_t y = r.y1; y <= r.y2; ++y)
            if (grid->cell(x, y)->kind == VALUE_REAL) {
                sum += grid->cell(x, y)->real;
                ++count;
            }
    ds_result_real(result, count > 0 ? sum / double(count) : 0.0);
}

DS_BUILTIN_DEFINE(ds_grid_get_max) {
    rect_extreme(result, args, 1, "ds_grid_get_max");
}

DS_BUILTIN_DEFINE(ds_grid_get_min) {
    rect_extreme(result, args, -1, "ds_grid_get_min");
}

namespace {
// Serves both the total and the mean. Unlike the rectangle sum, the total also skips cells that
// are not VALUE_REAL.
void disk_sum(ScriptValue& result, ScriptValue* args, bool mean) {
    CDS_Grid* grid = grid_arg(args);
    if (grid == nullptr) return;
    const Disk d = disk_range(*grid, arg_real(args, 1), arg_real(args, 2), arg_real(args, 3));
    double sum = 0;
    int64_t count = 0;
    for (int32_t x = d.range.x1; x <= d.range.x2; ++x)
        for (int32_t y = d.range.y1; y <= d.range.y2; ++y)
            if (d.contains(x, y) && grid->cell(x, y)->kind == VALUE_REAL) {
                sum += grid->cell(x, y)->real;
                ++count;
            }
    ds_result_real(result, mean ? (count > 0 ? sum / double(count) : 0.0) : sum);
}
}  // namespace

DS_BUILTIN_DEFINE(ds_grid_get_disk_sum) {
    disk_sum(result, args, false);
}

DS_BUILTIN_DEFINE(ds_grid_get_disk_mean) {
    disk_sum(result, args, true);
}

DS_BUILTIN_DEFINE(ds_grid_get_disk_max) {
    disk_extreme(result, args, 1, "ds_grid_get_disk_max");
}

DS_BUILTIN_DEFINE(ds_grid_get_disk_min) {
    disk_extreme(result, args, -1, "ds_grid_get_disk_min");
}

namespace {
// what: 0 exists, 1 x, 2 y.
void value_search(ScriptValue& result, ScriptValue* args, bool disk, int what) {
    CDS_Grid* grid = grid_arg(args);
    if (grid == nullptr) return;
    // One search finds both coordinates, so the x and y built-ins name the same cell when called
    // with equal arguments on an unchanged grid.
    int32_t x = -1, y = -1;
    const bool found = disk ? disk_search(*grid, args, &x, &y) : rect_search(*grid, args, &x, &y);
    if (what == 0) return ds_result_real(result, found ? 1.0 : 0.0);
    // No cell has a coordinate of -1, so it marks a miss.
    ds_result_real(result, !found ? -1.0 : (what == 1 ? x : y));
}
}  // namespace

DS_BUILTIN_DEFINE(ds_grid_value_exists) {
    value_search(result, args, false, 0);
}

DS_BUILTIN_DEFINE(ds_grid_value_x) {
    value_search(result, args, false, 1);
}

DS_BUILTIN_DEFINE(ds_grid_value_y) {
    value_search(result, args, false, 2);
}

DS_BUILTIN_DEFINE(ds_grid_value_disk_exists) {
    value_search(result, args, true, 0);
}

DS_BUILTIN_DEFINE(ds_grid_value_disk_x) {
    value_search(result, args, true, 1);
}

DS_BUILTIN_DEFINE(ds_grid_value_disk_y) {
    value_search(result, args, true, 2);
}

DS_BUILTIN_DEFINE(ds_grid_shuffle) {
    if (CDS_Grid* grid = grid_arg(args)) grid->shuffle();
}

DS_BUILTIN_DEFINE(ds_grid_sort) {
    if (CDS_Grid* grid = grid_arg(args)) grid->sort(arg_int32(args, 1), arg_bool(args, 2));
}

DS_BUILTIN_DEFINE(ds_grid_write) {
    if (CDS_Grid* grid = grid_arg(args)) text_set(&result, ds_grid_write_text(*grid).c_str());
}

DS_BUILTIN_DEFINE(ds_grid_read) {
    CDS_Grid* grid = grid_arg(args);
    if (grid == nullptr) return;
    const char* text = arg_string(args, 1);
    // A null text ends the call only when the argument is not a string; a string that yields null
    // still goes on to the reader.
    if (text == nullptr && args[1].kind_of() != VALUE_STRING) return;
    // The count is checked before args[2] is read, since the third argument is optional. Left out,
    // or not above 0, it passes false.
    ds_grid_read_text(*grid, text, argc > 2 && arg_int32(args, 2) > 0);
}
