// The edge band of the coverage on texture unit 0: where the alpha of the
// pixel and its four neighbours one point away (the step is colour unit 1's
// x and y) differ, the band is as strong as the difference. Inside and
// outside a shape it is zero. Tinted by colour unit 0, premultiplied.
#include "precision.glsl"

uniform sampler2D inputImageTexture;
uniform vec4 color;
uniform vec4 color1;

varying vec2 textureCoordinate;

void main()
{
    vec2 stepX = vec2(color1.x, 0.0);
    vec2 stepY = vec2(0.0, color1.y);
    float centre = texture2D(inputImageTexture, textureCoordinate).a;
    float left = texture2D(inputImageTexture, textureCoordinate - stepX).a;
    float right = texture2D(inputImageTexture, textureCoordinate + stepX).a;
    float down = texture2D(inputImageTexture, textureCoordinate - stepY).a;
    float up = texture2D(inputImageTexture, textureCoordinate + stepY).a;
    float highest = max(max(max(left, right), max(down, up)), centre);
    float lowest = min(min(min(left, right), min(down, up)), centre);
    gl_FragColor = color * clamp(highest - lowest, 0.0, 1.0);
}
