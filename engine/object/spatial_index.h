#pragma once
// The spatial index of the spatial-index collision mode: an R-tree of instance bounding boxes kept
// current as instances move, with the lists of moved instances and of instances whose box is dirty.
// Every operation does nothing while the mode is off.

#include <cstdint>

#include "engine/sprite/sprite.h"

class CInstance;
class RTree;

// The tree, or null before the first instance is added.
RTree* rtree_get();
// Puts the instance at the head of the dirty-box and moved lists.
void instance_bbox_changed(CInstance* instance);
void rtree_mark_moved(CInstance* instance);
// Recomputes the box of every live instance on the dirty-box list and empties it.
void rtree_flush_dirty();
void rtree_add_instance(CInstance* instance);
// Moves the instance's entry from the old box to its current box.
void rtree_update_instance(CInstance* instance, SpriteBox old_box);
void rtree_remove_instance(CInstance* instance);
// A new tree holding every live instance of the current room whose object has collisions on.
void rtree_rebuild();
// Deletes the tree.
void rtree_drop();
// Deletes the tree and empties both lists (engine end, tests).
void spatial_index_reset();

// The moved list, from the head (for the collision pass): the first instance, and the one after
// an instance on the list.
CInstance* moved_list_head();
CInstance* moved_list_next(const CInstance* instance);
// Unlinks from the moved list (the dirty-box list with dirty true).
void instance_list_leave(CInstance* instance, bool dirty);
