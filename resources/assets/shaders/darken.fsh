// Texture unit 0 darkened: its colour multiplied by colour unit 0's red,
// green and blue, its alpha kept (premultiplied).
#include "precision.glsl"

uniform sampler2D inputImageTexture;
uniform vec4 color;

varying vec2 textureCoordinate;

void main()
{
    vec4 source = texture2D(inputImageTexture, textureCoordinate);
    gl_FragColor = vec4(source.rgb * color.rgb, source.a);
}
