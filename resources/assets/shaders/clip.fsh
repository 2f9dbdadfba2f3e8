// Combines texture unit 0 with texture unit 1, chosen by colour unit 0's red:
// below one half, unit 0 clipped by unit 1's alpha; otherwise unit 0 scaled
// by unit 1's alpha as noise, by the amount in colour unit 0's green (an
// unbound unit 1 reads opaque and leaves unit 0 as it is).
#include "precision.glsl"

uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture1;
uniform vec4 color;

varying vec2 textureCoordinate;
varying vec2 textureCoordinate1;

void main()
{
    vec4 source = texture2D(inputImageTexture, textureCoordinate);
    float other = texture2D(inputImageTexture1, textureCoordinate1).a;
    float factor = color.r < 0.5 ? other : mix(1.0, other, clamp(color.g, 0.0, 1.0));
    gl_FragColor = source * factor;
}
