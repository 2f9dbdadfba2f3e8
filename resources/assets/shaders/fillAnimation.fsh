// The reveal of a bucket fill: the filled layer shows through the layer as
// it was before, in a disc around the tap point that grows with the
// progress until it reaches the farthest corner.
// Units: 0 the layer before the fill, 1 the filled layer (its superlayer).
#include "precision.glsl"

uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture1;

uniform vec4 color;   // tint, premultiplied by the opacity
uniform vec4 color1;  // centre x, y (pixels, from the bottom), progress 0 .. 1, larger side
uniform vec4 color2;  // width, height (pixels)

varying vec2 coordSet0;

void main()
{
    vec4 before = texture2D(inputImageTexture, coordSet0);
    vec4 filled = texture2D(inputImageTexture1, coordSet0);
    vec2 position = coordSet0 * color2.xy;
    // sqrt(2) times the larger side reaches every corner from any centre.
    float radius = color1.z * color1.w * 1.4143;
    float edge = max(color1.w * 0.02, 1.0);
    float hidden = smoothstep(radius - edge, radius, distance(position, color1.xy));
    gl_FragColor = mix(filled, before, hidden) * color;
}
