#pragma once
// Text form of the data structures: upper-case hexadecimal of a little-endian record (a version
// word naming the kind and layout, the counts, then the values). Readers accept the older layout
// of each kind, the legacy value layout, and for maps the compact "flag:key:value," layout. A text
// of another kind leaves the structure unchanged (a map: empty). Hostile texts are read within
// their bytes: counts beyond what the text can hold are refused and nothing is allocated beyond a
// small multiple of the text's length.

#include <string>

class CDS_List;
class CDS_Map;
class CDS_Stack;
class CDS_Queue;
class CDS_Priority;
class CDS_Grid;

std::string ds_list_write_text(const CDS_List& list);
std::string ds_map_write_text(const CDS_Map& map);
std::string ds_stack_write_text(const CDS_Stack& stack);
std::string ds_queue_write_text(const CDS_Queue& queue);
std::string ds_priority_write_text(const CDS_Priority& priority);
std::string ds_grid_write_text(const CDS_Grid& grid);

void ds_list_read_text(CDS_List& list, const char* text, bool legacy);
void ds_map_read_text(CDS_Map& map, const char* text);
void ds_stack_read_text(CDS_Stack& stack, const char* text, bool legacy);
void ds_queue_read_text(CDS_Queue& queue, const char* text, bool legacy);
void ds_priority_read_text(CDS_Priority& priority, const char* text, bool legacy);
void ds_grid_read_text(CDS_Grid& grid, const char* text, bool legacy);
