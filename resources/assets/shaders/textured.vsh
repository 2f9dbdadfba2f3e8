// Stamps under a grain: the tip coordinates, the grain coordinates, each
// vertex's colour and its grain blend factor (first component of colour
// pointer 1).
#include "precision.glsl"
#include "transform.glsl"

attribute vec2 position;
attribute vec2 texCoord;
attribute vec2 texCoord1;
attribute vec4 colorPointer;
attribute vec4 colorPointer1;

varying vec2 textureCoordinate;
varying vec2 grainCoordinate;
varying vec4 vertexColor;
varying float grainBlend;

void main()
{
    gl_Position = transformPosition(position);
    textureCoordinate = texCoord;
    grainCoordinate = texCoord1;
    vertexColor = colorPointer;
    grainBlend = colorPointer1.x;
}
