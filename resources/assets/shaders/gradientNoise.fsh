// A two-colour gradient along texture coordinate 0's x (0 at colour unit
// 0, 1 at colour unit 1, both premultiplied), dithered by the noise in
// texture unit 1 (its alpha, centred on one half) by colour unit 2's alpha
// in steps of 1/255, so that a long, gentle gradient shows no bands.
#include "precision.glsl"

uniform sampler2D inputImageTexture1;
uniform vec4 color;
uniform vec4 color1;
uniform vec4 color2;

varying vec2 textureCoordinate;
varying vec2 textureCoordinate1;

void main()
{
    float t = clamp(textureCoordinate.x, 0.0, 1.0);
    float noise = texture2D(inputImageTexture1, textureCoordinate1).a - 0.5;
    vec4 value = mix(color, color1, t) + vec4(noise * color2.a / 255.0);
    gl_FragColor = clamp(value, 0.0, 1.0);
}
