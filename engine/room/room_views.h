#pragma once
// The legacy views of the room in play: following a target before each draw, the window view
// slots, the port scale, and the view being drawn (the current window view, with the window views).

#include <cstdint>

#include "engine/graphics/window_views.h"

class CInstance;
class CRoom;
struct CRoomView;

// The instance a view or camera follows: an instance id (100000 and above) that is live, or the
// first live instance of an object index (descendants included); null when none.
CInstance* view_find_target(int32_t target);
// The target's position rounded down, its bounding box brought up to date first; null when none.
CInstance* view_target_position(int32_t target, float* x, float* y);
// One axis of the follow step: position p of a view of size s, target coordinate c, border b,
// speed limit v (negative: none), room size r.
float view_follow_axis(float p, float s, float c, float b, float v, float r);
// Moves the view toward its followed instance (instance id or object index); nothing when none
// lives.
void view_follow_target(const CRoom& room, CRoomView& view);
// Follows the targets of the visible views, refills the window view slots and computes the port
// scale (application surface size over the union of the visible ports).
void update_views(CRoom* room);
