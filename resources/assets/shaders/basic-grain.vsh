#include "precision.glsl"
#include "transform.glsl"

attribute vec2 position;
attribute vec2 texCoord;
attribute vec2 texCoord1;
attribute vec2 texCoord2;
attribute vec2 texCoord3;

varying vec2 textureCoordinate;
varying vec2 grainCoordinate0;
varying vec2 grainCoordinate1;
varying vec2 grainCoordinate2;

void main()
{
    gl_Position = transformPosition(position);
    textureCoordinate = texCoord;
    grainCoordinate0 = texCoord1;
    grainCoordinate1 = texCoord2;
    grainCoordinate2 = texCoord3;
}
