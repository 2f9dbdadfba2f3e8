// Layer compositing without grain: set 0 covers the layer (and its superlayer
// and mask, which share its size), set 1 the auxiliary layer.
#include "precision.glsl"

attribute vec2 position;
attribute vec2 texCoord;
attribute vec2 texCoord1;

uniform mat4 projection;
uniform mat4 modelView;

varying vec2 coordSet0;
varying vec2 coordSet1;

void main()
{
    gl_Position = projection * modelView * vec4(position, 0.0, 1.0);
    coordSet0 = texCoord;
    coordSet1 = texCoord1;
}
