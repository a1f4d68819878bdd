#pragma once
// Cameras of the layer room model: a view rectangle with follow settings, view and projection
// matrices (with their product and inverses) and three optional scripts; and the process-wide
// camera table that owns them, ordered by id.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/room/camera_types.h"

class CInstance;
class CRoom;

// The camera table.
CCamera* Camera_Create();
CCamera* camera_manager_get(int32_t id);
// -1 makes no camera active; an unknown id changes nothing.
void camera_manager_set_active(int32_t id);
CCamera* camera_manager_get_active();
void camera_manager_destroy(int32_t id);
// Frees every camera, none the default or active one; the next id starts at 0 again.
void camera_manager_reset();
// The cameras in table order (ascending ids).
int32_t camera_manager_count();
const CCamera* camera_manager_at(int32_t slot);
// A loaded game's table: every camera is destroyed, then these take their places in order; one
// without an id (-1) takes the next id, the counter is otherwise left as it is.
void camera_manager_replace_all(std::vector<std::unique_ptr<CCamera>> cameras);
// A copy of a camera's rectangle, follow settings, scripts and matrices with a new id; null when
// the id names no camera.
CCamera* camera_duplicate(int32_t id);
// A camera over a rectangle with follow settings and matrices built around its centre.
CCamera* camera_create_view(float x, float y, float width, float height, float angle, int32_t target,
                            float speed_x, float speed_y, float border_x, float border_y);

// The default camera that the whole-window stages draw through.
int32_t camera_get_default_id();
void camera_set_default_id(int32_t id);
void camera_create_default();
// Gives the default camera this view area, applies it and makes it the active camera.
void camera_apply_view(float x, float y, float width, float height, float angle);

// The instance that camera scripts run on, from room start to room end.
void camera_script_instance_create();
void camera_script_instance_destroy();
