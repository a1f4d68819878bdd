#pragma once
// Queries of the instances in play by point, shape, place and distance, counting and free-place
// tests. Targets: -3 every instance, 0 to 99999 an object with its descendants, 100000 and more an
// instance id. Queries see only instances that are neither marked nor deactivated.

#include <cstdint>

#include "engine/object/instance_targets.h"

class CInstance;

// 1 search the spatial index, 2 walk the lists, -1 the object does not exist.
int32_t choose_rtree_query(int32_t target);
// Whether a spatial-index hit counts for the target (visible, an instance, of the target).
bool rtree_hit_matches(CInstance* hit, int32_t target);

CInstance* find_instance_at_point(CInstance* self, float x, float y, int32_t target, bool precise,
                                  bool not_self);
CInstance* find_instance_in_rectangle(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                      bool precise, bool not_self);
CInstance* find_instance_in_ellipse(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                    bool precise, bool not_self);
CInstance* find_instance_on_line(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                 bool precise, bool not_self);
CInstance* find_instance_at_position(float x, float y, int32_t target);
bool point_has_instance(float x, float y, int32_t target);
CInstance* find_nearest_instance(float x, float y, int32_t target);
CInstance* find_furthest_instance(float x, float y, int32_t target);
int32_t count_instances(int32_t target);
// The first instance of the target that self placed at (x, y) would touch.
CInstance* find_instance_placed(CInstance* self, float x, float y, int32_t target);
bool place_empty_at(CInstance* self, float x, float y);
bool place_free_at(CInstance* self, float x, float y);
bool place_meeting_at(CInstance* self, int32_t target, float x, float y);
