// A flat colour: colour unit 0, premultiplied.
#include "precision.glsl"

uniform vec4 color;

void main()
{
    gl_FragColor = color;
}
