// The moving dashes of a selection outline. Colour unit 0 carries the view
// size in pixels (x, y), the animation time (z) and 1: dashes of 8 pixels
// alternate black and white along the diagonal of the view and travel with
// the time, so every edge of the outline shows them whatever its angle.
#include "precision.glsl"

uniform vec4 color;

void main()
{
    float along = gl_FragCoord.x + gl_FragCoord.y + color.z;
    float dash = mod(floor(along / 8.0), 2.0);
    gl_FragColor = vec4(vec3(dash), 1.0);
}
