// Colour unit 0 (premultiplied) with the coverage of texture unit 0: the
// texture's alpha is kept, its colour replaced.
#include "precision.glsl"

uniform sampler2D inputImageTexture;
uniform vec4 color;

varying vec2 textureCoordinate;

void main()
{
    gl_FragColor = color * texture2D(inputImageTexture, textureCoordinate).a;
}
