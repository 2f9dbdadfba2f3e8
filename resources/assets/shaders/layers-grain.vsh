// Layer compositing with grain or an alpha layer: set 0 covers the layer,
// sets 1 to 3 tile the grains, and the auxiliary layer takes the next set
// (1 without grain, 4 with it).
#include "precision.glsl"

attribute vec2 position;
attribute vec2 texCoord;
attribute vec2 texCoord1;
attribute vec2 texCoord2;
attribute vec2 texCoord3;
attribute vec2 texCoord4;

uniform mat4 projection;
uniform mat4 modelView;

varying vec2 coordSet0;
varying vec2 coordSet1;
varying vec2 coordSet2;
varying vec2 coordSet3;
varying vec2 coordSet4;

void main()
{
    gl_Position = projection * modelView * vec4(position, 0.0, 1.0);
    coordSet0 = texCoord;
    coordSet1 = texCoord1;
    coordSet2 = texCoord2;
    coordSet3 = texCoord3;
    coordSet4 = texCoord4;
}
