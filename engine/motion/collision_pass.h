#pragma once
// The collision pass of the frame step: overlapping instance pairs perform their collision events,
// solid instances being put back first. The pair-list mode tests every instance of one object of a
// collision pair against every instance of the other; the spatial-index mode searches only the
// instances that moved.

class CInstance;

void HandleCollision();
// The handling of one overlapping pair: solids put back, both collision events, and for solids a
// step along paths and speeds that is undone when they still collide.
void handle_collision_pair(CInstance* i, CInstance* j);
// The number of collision passes of the spatial-index mode so far.
int collision_pass_number();
