#pragma once
// The legacy views of the room in play: following a target before each draw, the window view
// slots, the port scale, and the view being drawn.

#include <cstdint>

class CRoom;
struct CRoomView;

// The view being drawn (the built-in view_current); 0 outside the view loop.
extern int32_t g_view_current;

// Moves the view toward its followed instance (instance id or object index); nothing when none
// lives.
void view_follow_target(const CRoom& room, CRoomView& view);
// Follows the targets of the visible views, refills the window view slots and computes the port
// scale (application surface size over the union of the visible ports).
void update_views(CRoom* room);
