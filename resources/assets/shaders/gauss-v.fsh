// The vertical Gaussian blur of texture unit 0, 8 taps on each side. Colour
// unit 1 holds the texel step in x and sigma (texels) in w.
#include "gauss.glsl"

uniform sampler2D inputImageTexture;
uniform vec4 color1;

varying vec2 textureCoordinate;

void main()
{
    gl_FragColor = GaussianBlur(inputImageTexture, textureCoordinate, vec2(0.0, color1.x), color1.w, 8);
}
