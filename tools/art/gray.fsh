// Draws a textured sprite in grey: the luminance of the picture, tinted by the vertex colour, alpha kept.
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_mainTexture;

void main() {
    vec4 colour = v_color * texture2D(u_mainTexture, v_texCoord);
    float grey = dot(colour.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, colour.a);
}
