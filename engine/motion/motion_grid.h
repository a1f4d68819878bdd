#pragma once
// Motion grids: cells of free (0) and blocked (-1) space over a room area, filled from rectangles
// and instances, searched breadth-first for a path between two positions.

#include <cstdint>
#include <vector>

class CInstance;
class CPath;

class CGrid {
public:
    CGrid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cell_width, int32_t cell_height);
    virtual ~CGrid() = default;

    int32_t left, top;
    int32_t cell_width, cell_height;
    int32_t hcells, vcells;
    // Cell (i, j) at i * vcells + j; 0 free, -1 blocked, positive only during a search.
    std::vector<int32_t> cells;
    int32_t cell_count;
};

int32_t motion_grid_create(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cell_width,
                           int32_t cell_height);
void motion_grid_destroy(int32_t index);
void motion_grid_clear_all(int32_t index);
void motion_grid_free_all();
CGrid* motion_grid_get(int32_t index);
void motion_grid_clear_cell(int32_t index, int32_t h, int32_t v);
void motion_grid_add_cell(int32_t index, int32_t h, int32_t v);
int32_t motion_grid_get_cell(int32_t index, int32_t h, int32_t v);
void motion_grid_clear_rectangle(int32_t index, float x1, float y1, float x2, float y2);
void motion_grid_add_rectangle(int32_t index, float x1, float y1, float x2, float y2);
void motion_grid_add_instances(int32_t index, CInstance* instance, bool precise);
// The path from the start through cell centres to the goal; false leaves the path unchanged.
bool motion_grid_path(int32_t index, CPath* path, int32_t xstart, int32_t ystart, int32_t xgoal,
                      int32_t ygoal, bool allow_diagonal);
void motion_grid_draw(int32_t index);
void motion_grid_to_ds_grid(int32_t index, int32_t ds_grid);
