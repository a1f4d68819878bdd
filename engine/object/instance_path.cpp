/*
 * Moves an instance along a path, one step at a time. path_start stores the path's settings in the
 * instance and, unless the start is relative, puts it on the path. path_step then advances the
 * path position, a fraction of the length from 0 to 1, deals with the ends and places the
 * instance. The kept start point is where the path's first point lies, and path_step adds the
 * turned and scaled offset to it.
 */
#include <cmath>

#include "engine/object/instance.h"
#include "engine/object/instance_geometry.h"
#include "engine/path/path_table.h"

namespace {

// The path when it exists and has a length.
const CPath* followed_path(int32_t index) {
    if (index < 0) return nullptr;
    const CPath* path = Path_Get(index);
    // The length test also keeps path_step from dividing by zero.
    return path != nullptr && path->get_length() > 0 ? path : nullptr;
}

}  // namespace

void CInstance::path_start(int32_t path, float speed, float scale, float orientation, bool relative,
                           int32_t end_action) {
    set_path_index(path);
    if (path < 0) return;
    const CPath* followed = followed_path(path);
    // A path without length is not followed, but the settings and the placing below still apply to
    // it.
    if (followed == nullptr) set_path_index(-1);
    set_path_speed(speed);
    const float start_at = speed >= 0 ? 0.0f : 1.0f;
    set_path_place({start_at, start_at});
    set_path_scale(scale);
    if (scale < 0) {
        set_path_index(-1);
        return;
    }
    set_path_orientation(orientation);
    set_path_endaction(end_action);
    if (relative) {
        set_path_xstart(x());
        set_path_ystart(y());
        return;
    }
    const CPath* target = Path_Get(path);
    if (target == nullptr) return;
    const PathPosition at = target->get_position(start_at);
    set_position(at.x, at.y);
    const PathPosition start = target->get_position(0);
    set_path_xstart(start.x);
    set_path_ystart(start.y);
}

bool CInstance::path_step() {
    const CPath* path = followed_path(path_index());
    if (path == nullptr) return false;
    float& position = path_place_to_change().position;
    const double o = degrees_to_radians(path_orientation());
    const double c = std::cos(o), s = std::sin(o);
    const double p = path->get_speed(position);
    // Speed 4 with a point speed of 100 and scale 1 on a path 200 long adds 4 * 1 / 200 = 0.02.
    // Scale 2 adds 0.01, as the scaled path is twice as long.
    position = float(double(position) + double(path_speed()) * (p / (double(path_scale()) * 100.0)) /
                                            double(path->get_length()));

    bool ended = false;
    if (position >= 1 || position <= 0) {
        // Also true at a wrap or a turn, not just at a stop.
        ended = path_speed() != 0;
        switch (path_endaction()) {
            case 0:
                if (path_speed() < 0) {
                    position = 0;
                    set_path_index(-1);
                } else if (path_speed() > 0) {
                    position = 1;
                    set_path_index(-1);
                }
                break;
            case 1:
                position = position < 0 ? position + 1 : position - 1;
                break;
            case 2: {
                const PathPosition first = path->get_position(0), last = path->get_position(1);
                // The next lap starts where this one ended: a path from (0, 0) to (100, 0),
                // unturned at scale 1, moves the start by 100 while position 1.02 becomes 0.02.
                const double dx = double(last.x) - first.x, dy = double(last.y) - first.y;
                const float shift_x = float((c * dx + s * dy) * path_scale());
                const float shift_y = float((c * dy - s * dx) * path_scale());
                if (position < 0) {
                    set_path_xstart(path_xstart() - shift_x);
                    set_path_ystart(path_ystart() - shift_y);
                    position += 1;
                } else {
                    set_path_xstart(path_xstart() + shift_x);
                    set_path_ystart(path_ystart() + shift_y);
                    position -= 1;
                }
                break;
            }
            case 3:
                // The overshoot is reflected: 1.02 becomes 0.98, moving backward.
                if (position < 0) {
                    position = -position;
                    set_path_speed(std::fabs(path_speed()));
                } else {
                    position = 2 - position;
                    set_path_speed(-std::fabs(path_speed()));
                }
                break;
            default:
                position = 1;
                set_path_index(-1);
                break;
        }
    }

    const PathPosition at = path->get_position(position), first = path->get_position(0);
    const double rx = double(at.x) - first.x, ry = double(at.y) - first.y;
    const float nx = float((c * rx + s * ry) * path_scale() + path_xstart());
    const float ny = float((c * ry - s * rx) * path_scale() + path_ystart());
    // Measured from the old place, so this must come before set_position.
    set_hspeed(nx - x());
    set_vspeed(ny - y());
    if (speed() != 0) {
        keep_speed(0);
        compute_hspeed_vspeed();
    }
    set_position(nx, ny);
    return ended;
}
