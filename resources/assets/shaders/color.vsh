#include "precision.glsl"
#include "transform.glsl"

attribute vec2 position;

void main()
{
    gl_Position = transformPosition(position);
}
