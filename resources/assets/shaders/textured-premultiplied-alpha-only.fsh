// A stamp under a grain, premultiplied colour out: the tip's alpha (texture
// unit 0) shaped by the grain (texture unit 1, stamp-grain.glsl) is the
// coverage of the vertex colour.
#include "precision.glsl"
#include "stamp-grain.glsl"

uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture1;
uniform vec4 color;
uniform vec4 color1;
uniform vec4 color2;

varying vec2 textureCoordinate;
varying vec2 grainCoordinate;
varying vec4 vertexColor;
varying float grainBlend;

void main()
{
    float tip = texture2D(inputImageTexture, textureCoordinate).a;
    float coverage = stampCoverage(tip, texture2D(inputImageTexture1, grainCoordinate), color, color1, color2,
                                   grainBlend);
    float alpha = vertexColor.a * coverage;
    gl_FragColor = vec4(vertexColor.rgb * alpha, alpha);
}
