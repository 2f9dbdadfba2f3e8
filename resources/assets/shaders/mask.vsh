#include "precision.glsl"
#include "transform.glsl"

attribute vec2 position;
attribute vec2 texCoord;
attribute vec2 texCoord1;

varying vec2 textureCoordinate;
varying vec2 textureCoordinate1;

void main()
{
    gl_Position = transformPosition(position);
    textureCoordinate = texCoord;
    textureCoordinate1 = texCoord1;
}
