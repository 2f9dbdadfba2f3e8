// A mask stamp: the tip's coverage (texture unit 0) as premultiplied white,
// scaled by colour unit 0's alpha. The colour of the brush plays no part,
// so a mask brush (a dual brush's alpha brush, an eraser or alpha brush on
// the alpha layer) writes coverage alone.
#include "precision.glsl"

uniform sampler2D inputImageTexture;
uniform vec4 color;

varying vec2 textureCoordinate;

void main()
{
    float coverage = clamp(color.a, 0.0, 1.0) * texture2D(inputImageTexture, textureCoordinate).a;
    gl_FragColor = vec4(coverage);
}
