#pragma once
// Rectangle of values: cell (x, y) is cells[x + y * width]. New cells hold the real 0. Grids never
// destroy nested structures.

#include <cstdint>

#include "engine/code/script_value.h"

class CDS_Grid {
public:
    // A negative size counts as 0.
    CDS_Grid(int32_t width, int32_t height);
    ~CDS_Grid();
    CDS_Grid(const CDS_Grid&) = delete;
    CDS_Grid& operator=(const CDS_Grid&) = delete;

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    bool inside(int32_t x, int32_t y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }
    ScriptValue* cell(int32_t x, int32_t y) const { return &m_cells[x + y * m_width]; }
    ScriptValue* cells() const { return m_cells; }
    // Releases the cell and assigns the value; no bounds check.
    void set_cell(int32_t x, int32_t y, const ScriptValue* value);
    // New storage; cells inside both sizes keep their place, the rest the real 0. False for a size
    // of 0 or less or when memory runs out.
    bool resize(int32_t width, int32_t height);
    // Takes the size and a copy of every cell.
    void copy_from(const CDS_Grid& source);
    // Text-form reading: every cell released, then the size with every cell the real 0.
    bool reset_exact(int32_t width, int32_t height);
    void shuffle();
    // Reorders whole rows by the cells of one column; nothing for a column outside the grid.
    void sort(int32_t column, bool ascending);

private:
    void free_cells();

    ScriptValue* m_cells = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
