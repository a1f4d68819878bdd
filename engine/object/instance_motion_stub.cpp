// The speed and direction operations the path step relies on.
#include <cmath>

#include "engine/object/instance.h"

namespace {

double Radians(float degrees) {
    return double(float(double(degrees) * double(3.1415927410125732f) / 180.0));
}

// The nearest integer (halves to even) when the value lies within 0.0001 of it.
float Snap(float v) {
    const float n = std::nearbyint(v);
    return std::fabs(v - n) < 0.0001f ? n : v;
}

}  // namespace

void CInstance::compute_speed_direction() {
    if (hspeed == 0) {
        direction = vspeed > 0 ? 270.0f : (vspeed < 0 ? 90.0f : 0.0f);
    } else {
        const float d = float(std::atan2(double(vspeed), double(hspeed)) * 180.0 / M_PI);
        direction = d <= 0 ? -d : 360 - d;
    }
    direction = std::fmod(Snap(direction), 360.0f);
    speed = Snap(std::sqrt(float(vspeed * vspeed + hspeed * hspeed)));
    mark_bbox_dirty();
}

void CInstance::compute_hspeed_vspeed() {
    const double a = Radians(direction);
    hspeed = Snap(float(std::cos(a) * speed));
    vspeed = Snap(float(std::sin(a) * -speed));
    mark_bbox_dirty();
}

void CInstance::set_hspeed(float h) {
    if (h == hspeed) return;
    hspeed = h;
    compute_speed_direction();
}

void CInstance::set_vspeed(float v) {
    if (v == vspeed) return;
    vspeed = v;
    compute_speed_direction();
}
