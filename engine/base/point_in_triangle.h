#pragma once
// The 2-D point-in-triangle test.

// 1 when the point lies in the triangle (edges P1-P2 and P1-P3 inside, P2-P3 outside), else 0.
int point_in_triangle_direct(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3);
