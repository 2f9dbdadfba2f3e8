// A carried block of paint laid down by a smudge dab: texture unit 0 holds
// the block (premultiplied), colour unit 0's alpha the strength of the
// stroke at this dab and its red the share of the block's own colour kept
// against a dulling grey (1 keeps it, 0 greys it fully).
#include "precision.glsl"

uniform sampler2D inputImageTexture;
uniform vec4 color;

varying vec2 textureCoordinate;

void main()
{
    vec4 carried = texture2D(inputImageTexture, textureCoordinate);
    float grey = dot(carried.rgb, vec3(0.299, 0.587, 0.114));
    vec3 dulled = mix(vec3(grey), carried.rgb, clamp(color.r, 0.0, 1.0));
    gl_FragColor = vec4(dulled, carried.a) * clamp(color.a, 0.0, 1.0);
}
