// A text object's glyphs: texture unit 0 holds the rendered text, whose
// alpha is the glyph coverage; colour unit 0 is the text's premultiplied
// colour and opacity.
#include "precision.glsl"

uniform sampler2D inputImageTexture;
uniform vec4 color;

varying vec2 textureCoordinate;

void main()
{
    gl_FragColor = color * texture2D(inputImageTexture, textureCoordinate).a;
}
