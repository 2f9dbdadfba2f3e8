// Texture unit 0 tinted by colour unit 0; both premultiplied.
#include "precision.glsl"

uniform sampler2D inputImageTexture;
uniform vec4 color;

varying vec2 textureCoordinate;

void main()
{
    gl_FragColor = texture2D(inputImageTexture, textureCoordinate) * color;
}
