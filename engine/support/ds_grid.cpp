/*
 * Stores script values in one row-major block and replaces, copies, shuffles and sorts that block.
 * The block and the two sizes change together, because width times height is the count used to
 * release the cells. Resizing and copying fill a fresh block before they free the old one, so
 * running out of memory leaves the grid as it was, while reset_exact frees first. Shuffling and
 * sorting move raw bytes, so no value is assigned or released there.
 */
#include "engine/support/ds_grid.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/random_generator.h"
#include "engine/code/ds_key_hash.h"
#include "engine/support/ds_storage.h"

namespace {
// Both signs are tested because two negative sizes give a positive product. The product is taken
// in 64 bits, since 65536 x 65536 would overflow 32. On false, count stays untouched.
bool cell_count(int32_t width, int32_t height, int32_t* count) {
    const int64_t n = int64_t(width) * int64_t(height);
    if (width < 0 || height < 0 || n > INT32_MAX / 16) return false;
    *count = int32_t(n);
    return true;
}
}  // namespace

CDS_Grid::CDS_Grid(int32_t width, int32_t height) {
    reset_exact(std::max(width, 0), std::max(height, 0));
}

CDS_Grid::~CDS_Grid() {
    free_cells();
}

void CDS_Grid::free_cells() {
    // The release count comes from the sizes, so they are zeroed only afterwards.
    ds_slots_free(&m_cells, m_width * m_height);
    m_width = m_height = 0;
}

void CDS_Grid::set_cell(int32_t x, int32_t y, const ScriptValue* value) {
    value_assign(cell(x, y), value);
}

bool CDS_Grid::reset_exact(int32_t width, int32_t height) {
    free_cells();
    int32_t count = 0;
    // The old cells are already gone, so a refused size or a failed reservation leaves an empty 0
    // x 0 grid.
    if (!cell_count(width, height, &count)) return false;
    if (count > 0 && !ds_slots_reserve(&m_cells, count)) return false;
    m_width = width;
    m_height = height;
    return true;
}

bool CDS_Grid::resize(int32_t width, int32_t height) {
    int32_t count = 0;
    if (width <= 0 || height <= 0 || !cell_count(width, height, &count)) return false;
    ScriptValue* cells = nullptr;
    if (!ds_slots_reserve(&cells, count)) return false;
    const int32_t keep_w = std::min(width, m_width), keep_h = std::min(height, m_height);
    // A cell's index depends on the width: going from 3x2 to 2x4 keeps 2x2 cells, and (1, 1) moves
    // from index 4 to index 3.
    for (int32_t y = 0; y < keep_h; ++y)
        for (int32_t x = 0; x < keep_w; ++x) value_assign(&cells[x + y * width], cell(x, y));
    free_cells();
    m_cells = cells;
    m_width = width;
    m_height = height;
    return true;
}

void CDS_Grid::copy_from(const CDS_Grid& source) {
    if (&source == this) return;
    const int32_t count = source.m_width * source.m_height;
    ScriptValue* cells = nullptr;
    if (count > 0 && !ds_slots_reserve(&cells, count)) return;
    for (int32_t i = 0; i < count; ++i) value_assign(&cells[i], &source.m_cells[i]);
    free_cells();
    m_cells = cells;
    m_width = source.m_width;
    m_height = source.m_height;
}

void CDS_Grid::shuffle() {
    if (m_width <= 0 || m_height <= 0) return;
    const int64_t swaps = int64_t(m_width) * m_height * 8;
    for (int64_t n = 0; n < swaps; ++n) {
        const int32_t x1 = int32_t(Random_Int(m_width));
        const int32_t x2 = int32_t(Random_Int(m_width));
        const int32_t y1 = int32_t(Random_Int(m_height));
        const int32_t y2 = int32_t(Random_Int(m_height));
        if (x1 == x2 && y1 == y2) continue;
        unsigned char t[sizeof(ScriptValue)];
        std::memcpy(t, static_cast<void*>(cell(x1, y1)), sizeof t);
        std::memcpy(static_cast<void*>(cell(x1, y1)), static_cast<void*>(cell(x2, y2)), sizeof t);
        std::memcpy(static_cast<void*>(cell(x2, y2)), t, sizeof t);
    }
}

void CDS_Grid::sort(int32_t column, bool ascending) {
    if (column < 0 || column >= m_width || m_height <= 1) return;
    // Row numbers are sorted, not cells, so each row moves just once, at the end.
    std::vector<int32_t> order(static_cast<size_t>(m_height));
    for (int32_t y = 0; y < m_height; ++y) order[size_t(y)] = y;
    // A bottom-up merge sort: it stays inside its arrays whatever the comparison answers (mixed
    // kinds are not ordered consistently).
    std::vector<int32_t> scratch(order.size());
    const size_t n = order.size();
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            // Both ends are clipped to n: with 5 rows and width 2, the block at 4 gets mid = hi =
            // 5 and its single row is copied across.
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                const int r = ds_compare(cell(column, order[j]), cell(column, order[i]));
                // The right-hand row goes first only when strictly better, so rows with equal
                // cells keep their order in both directions.
                const bool take_right = ascending ? r < 0 : r > 0;
                scratch[k++] = take_right ? order[j++] : order[i++];
            }
            while (i < mid) scratch[k++] = order[i++];
            while (j < hi) scratch[k++] = order[j++];
        }
        order.swap(scratch);
    }
    // Whole rows move: rebuild the cells in the new row order (raw moves keep every reference).
    std::vector<unsigned char> moved(sizeof(ScriptValue) * size_t(m_width) * size_t(m_height));
    const size_t row_bytes = sizeof(ScriptValue) * size_t(m_width);
    for (int32_t y = 0; y < m_height; ++y)
        std::memcpy(moved.data() + row_bytes * size_t(y), static_cast<void*>(cell(0, order[size_t(y)])),
                    row_bytes);
    // Written back from a separate block, as moving rows in place would overwrite some that are
    // still to be read.
    std::memcpy(static_cast<void*>(m_cells), moved.data(), moved.size());
}
