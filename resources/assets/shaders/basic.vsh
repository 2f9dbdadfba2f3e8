#include "precision.glsl"
#include "transform.glsl"

attribute vec2 position;
attribute vec2 texCoord;

varying vec2 textureCoordinate;

void main()
{
    gl_Position = transformPosition(position);
    textureCoordinate = texCoord;
}
