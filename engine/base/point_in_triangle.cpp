/*
 * Solves P - P1 = u(P2 - P1) + v(P3 - P1) through dot products and accepts u and v from 0 up with
 * a sum below 1.
 */
#include "engine/base/point_in_triangle.h"

int point_in_triangle_direct(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3) {
    const float e0x = float(double(x2) - x1), e0y = float(double(y2) - y1);
    const float e1x = float(double(x3) - x1), e1y = float(double(y3) - y1);
    const float qx = float(double(px) - x1), qy = float(double(py) - y1);
    const float d00 = float(double(e0x) * e0x + double(e0y) * e0y);
    const float d01 = float(double(e0x) * e1x + double(e0y) * e1y);
    const float d11 = float(double(e1x) * e1x + double(e1y) * e1y);
    const float d02 = float(double(e0x) * qx + double(e0y) * qy);
    const float d12 = float(double(e1x) * qx + double(e1y) * qy);
    const float inv = float(1.0 / (double(d00) * d11 - double(d01) * d01));
    const float v = float((double(d00) * d12 - double(d02) * d01) * inv);
    // A triangle without area makes inv infinite: a NaN v is turned away by this negated test, an
    // infinite one here or by the sum.
    if (!(v >= 0.0f)) return 0;
    const float u = float((double(d02) * d11 - double(d12) * d01) * inv);
    return (u >= 0.0f && double(u) + double(v) < 1.0) ? 1 : 0;
}
