// The mean of the 4 x 4 source texels around each texture coordinate, for
// drawing a texture at a quarter of its size: each output pixel's centre
// falls on the corner shared by the four middle texels of its block.
// Colour unit 0: (1 / source width, 1 / source height, unused, unused).
// The samples fall on texel centres, so nearest and linear filtering agree.
#include "precision.glsl"

uniform sampler2D inputImageTexture;
uniform vec4 color;

varying vec2 textureCoordinate;

void main()
{
    vec2 texel = color.xy;
    vec4 sum = vec4(0.0);
    for (int row = 0; row < 4; row++) {
        for (int column = 0; column < 4; column++) {
            vec2 offset = (vec2(float(column), float(row)) - 1.5) * texel;
            sum += texture2D(inputImageTexture, textureCoordinate + offset);
        }
    }
    gl_FragColor = sum / 16.0;
}
