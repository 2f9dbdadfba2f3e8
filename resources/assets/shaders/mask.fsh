// A source cut by a mask: the source times the mask's alpha (texture unit 1).
// The source is texture unit 0 tinted by the colour's red, green and blue
// when the colour's alpha is 1, or the colour's red, green and blue, opaque,
// when its alpha is 0 (no texture: unit 0 then holds nothing to sample).
#include "precision.glsl"

uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture1;
uniform vec4 color;

varying vec2 textureCoordinate;
varying vec2 textureCoordinate1;

void main()
{
    vec4 tint = vec4(color.rgb, 1.0);
    vec4 source = color.a > 0.5 ? texture2D(inputImageTexture, textureCoordinate) * tint : tint;
    gl_FragColor = source * texture2D(inputImageTexture1, textureCoordinate1).a;
}
