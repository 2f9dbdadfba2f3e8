// A mask stamp under a grain: the tip's coverage (texture unit 0) shaped by
// the grain (texture unit 1, on its own coordinates) as the brush's grain
// settings say (stamp-grain.glsl, at full strength), written as
// premultiplied white: the mask holds coverage alone.
#include "precision.glsl"
#include "stamp-grain.glsl"

uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture1;
uniform vec4 color;
uniform vec4 color1;
uniform vec4 color2;

varying vec2 textureCoordinate;
varying vec2 textureCoordinate1;

void main()
{
    float tip = texture2D(inputImageTexture, textureCoordinate).a;
    float coverage = stampCoverage(tip, texture2D(inputImageTexture1, textureCoordinate1), color, color1, color2,
                                   1.0);
    gl_FragColor = vec4(clamp(coverage, 0.0, 1.0));
}
