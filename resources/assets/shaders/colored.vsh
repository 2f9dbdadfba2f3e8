// Stamps without a grain: the tip coordinates and each vertex's colour.
#include "precision.glsl"
#include "transform.glsl"

attribute vec2 position;
attribute vec2 texCoord;
attribute vec4 colorPointer;

varying vec2 textureCoordinate;
varying vec4 vertexColor;

void main()
{
    gl_Position = transformPosition(position);
    textureCoordinate = texCoord;
    vertexColor = colorPointer;
}
