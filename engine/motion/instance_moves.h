#pragma once
// Moving an instance: snapped to a grid, towards a point, wrapped round the room, and step by step
// until it touches, leaves or bounces off others (all: any instance, else solid ones only).

class CInstance;

void instance_move_snap(CInstance* self, float hsnap, float vsnap);
void instance_move_towards_point(CInstance* self, float x, float y, float speed);
void instance_move_wrap(CInstance* self, bool horizontal, bool vertical);
void move_contact_direction(CInstance* self, float direction, float max_distance, bool all);
bool move_outside_direction(CInstance* self, float direction, float max_distance, bool all);
void move_bounce_instance(CInstance* self, bool advanced, bool all);
