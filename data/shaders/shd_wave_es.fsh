#version 100
// Ripples the picture: each lookup is shifted by a travelling wave, first across, then down
// (the second shift reads the already shifted u). "resolution" is declared but unused.
precision mediump float;

varying vec2 v_texcoord;

uniform sampler2D pv_BaseTexture;
uniform float time;
uniform vec2 resolution;
uniform float wave_amount;
uniform float wave_distortion;
uniform float wave_speed;

void main() {
    vec2 uv = v_texcoord;
    uv.x += cos(uv.y * wave_amount + time * wave_speed) / wave_distortion;
    uv.y += sin(uv.x * wave_amount + time * wave_speed) / wave_distortion;
    gl_FragColor = texture2D(pv_BaseTexture, uv);
}
