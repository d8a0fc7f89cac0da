// Cuts one piece: the picture (u_texture) at the piece's place in it, inside the mask (the sprite's own
// texture). The output is premultiplied, as every texture of the game is, and is written with blending off.
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
varying mediump vec4 v_normal1;
uniform sampler2D u_mainTexture;
uniform sampler2D u_texture;
void main() {
    float mask = texture2D(u_mainTexture, v_texCoord).a;
    vec4 picture = texture2D(u_texture, v_normal1.xy);
    vec3 colour = picture.a > 0.0 ? picture.rgb / picture.a : vec3(0.0);
    gl_FragColor = vec4(colour * mask, mask);
}
