// A layer drawn without a layer below it, tinted, under up to three grains.
// Texture unit 0: the layer; units 1 to 3: grain slots 0 to 2.
// Colour units: 0 the tint (premultiplied); 1 the grain factors (slots 0 to
// 2; 0 for an empty slot) and the wet opacity; 2 the inverse grain gammas
// and the alpha-mode level. grainModes and grainFormats: per slot.
#include "precision.glsl"
#include "grain.glsl"

uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture1;
uniform sampler2D inputImageTexture2;
uniform sampler2D inputImageTexture3;
uniform vec4 color;
uniform vec4 color1;
uniform vec4 color2;
uniform ivec3 grainModes;
uniform ivec3 grainFormats;

varying vec2 textureCoordinate;
varying vec2 grainCoordinate0;
varying vec2 grainCoordinate1;
varying vec2 grainCoordinate2;

void main()
{
    vec4 paint = texture2D(inputImageTexture, textureCoordinate) * color;
    paint = applyGrain(paint, texture2D(inputImageTexture1, grainCoordinate0), grainModes.x, grainFormats.x,
                       color1.x, color2.x);
    paint = applyGrain(paint, texture2D(inputImageTexture2, grainCoordinate1), grainModes.y, grainFormats.y,
                       color1.y, color2.y);
    paint = applyGrain(paint, texture2D(inputImageTexture3, grainCoordinate2), grainModes.z, grainFormats.z,
                       color1.z, color2.z);
    gl_FragColor = paint;
}
