#version 100
// Passes the texture coordinate through; the position goes through the world-view-projection matrix.
attribute vec3 in_Position;
attribute vec2 in_TextureCoord;

uniform mat4 pv_Matrices[5];

varying vec2 v_texcoord;

void main() {
    gl_Position = pv_Matrices[4] * vec4(in_Position, 1.0);
    v_texcoord = in_TextureCoord;
}
