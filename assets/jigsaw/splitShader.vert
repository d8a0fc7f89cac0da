// Jigsaw pieces: the engine's sprite vertex with its extra vector passed on, which the cutting uses as the
// picture's texture coordinates and the linear burn as the overlay's coordinates and strength.
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
attribute vec4 a_normal1;
uniform mat4 u_projection;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
varying mediump vec4 v_normal1;
void main() {
    gl_Position = u_projection * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
    v_normal1 = a_normal1;
}
