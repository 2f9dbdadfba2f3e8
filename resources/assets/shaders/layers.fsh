// Composites a layer over its superlayer with the compiled blend mode.
// Units: 0 the layer, 1 the superlayer, then the mask (when bound) and the
// auxiliary layer on the next free unit.
#include "layers-blend.glsl"

uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture1;
uniform sampler2D inputImageTexture2;
uniform sampler2D inputImageTexture3;

uniform vec4 color;   // layer tint, premultiplied by its opacity
uniform vec4 color1;  // superlayer tint, premultiplied
uniform vec4 color2;  // (0, alpha-mode level, 0, wet opacity)
uniform vec4 color3;  // mask colour

uniform int alphaMode;
uniform int alphaLocked;

varying vec2 coordSet0;
varying vec2 coordSet1;

void main()
{
    bool hasMask = layerHasMask(color3);
    vec4 stroke = texture2D(inputImageTexture, coordSet0);
#ifdef auxiliaryLayerBlendMode
    vec4 auxiliary = hasMask ? layerAuxiliarySample(inputImageTexture3, coordSet1)
                             : layerAuxiliarySample(inputImageTexture2, coordSet1);
    stroke = layerCombineAuxiliary(stroke, auxiliary, auxiliaryLayerBlendMode);
#endif
    // Without an alpha layer only the hard-edged mode has something to do.
    if (alphaMode == 1)
        stroke = layerApplyAlphaMode(stroke, vec4(1.0), 1, color2.y, color2.w, false);
    if (hasMask)
        stroke *= layerMaskWeight(texture2D(inputImageTexture2, coordSet0), color3);
    vec4 backdrop = texture2D(inputImageTexture1, coordSet0) * color1;
    gl_FragColor = layerComposite(backdrop, stroke * color, alphaLocked != 0);
}
