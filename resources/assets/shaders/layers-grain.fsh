// Composites a grained layer over its superlayer with the compiled blend mode.
// Units: 0 the layer, 1 the superlayer, 2 to 4 the grain slots, then the mask
// (when bound) and the auxiliary layer (coordinates set 4).
#include "layers-blend.glsl"

uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture1;
uniform sampler2D inputImageTexture2;
uniform sampler2D inputImageTexture3;
uniform sampler2D inputImageTexture4;
uniform sampler2D inputImageTexture5;
uniform sampler2D inputImageTexture6;

uniform vec4 color;   // layer tint, premultiplied by its opacity
uniform vec4 color1;  // superlayer tint, premultiplied
uniform vec4 color2;  // grain factors 0 to 2, wet opacity
uniform vec4 color3;  // inverse grain gammas 0 to 2, alpha-mode level
uniform vec4 color4;  // mask colour

uniform int alphaMode;
uniform int alphaLocked;
uniform ivec3 grainModes;
uniform ivec3 grainFormats;

varying vec2 coordSet0;
varying vec2 coordSet1;
varying vec2 coordSet2;
varying vec2 coordSet3;
varying vec2 coordSet4;

void main()
{
    bool hasMask = layerHasMask(color4);
    vec4 stroke = texture2D(inputImageTexture, coordSet0);
#ifdef auxiliaryLayerBlendMode
    vec4 auxiliary = hasMask ? layerAuxiliarySample(inputImageTexture6, coordSet4)
                             : layerAuxiliarySample(inputImageTexture5, coordSet4);
    stroke = layerCombineAuxiliary(stroke, auxiliary, auxiliaryLayerBlendMode);
#endif
    if (alphaMode == 1)
        stroke = layerApplyAlphaMode(stroke, vec4(1.0), 1, color3.w, color2.w, false);
    if (hasMask)
        stroke *= layerMaskWeight(texture2D(inputImageTexture5, coordSet0), color4);
    stroke = applyGrain(stroke, texture2D(inputImageTexture2, coordSet1),
                             grainModes.x, grainFormats.x, color2.x, color3.x);
    stroke = applyGrain(stroke, texture2D(inputImageTexture3, coordSet2),
                             grainModes.y, grainFormats.y, color2.y, color3.y);
    stroke = applyGrain(stroke, texture2D(inputImageTexture4, coordSet3),
                             grainModes.z, grainFormats.z, color2.z, color3.z);
    vec4 backdrop = texture2D(inputImageTexture1, coordSet0) * color1;
    gl_FragColor = layerComposite(backdrop, stroke * color, alphaLocked != 0);
}
