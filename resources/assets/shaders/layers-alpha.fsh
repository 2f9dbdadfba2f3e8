// Composites a layer over its superlayer through its alpha layer (the alpha
// mode decides how the two combine), with the compiled blend mode.
// Units: 0 the layer, 1 the superlayer, 2 the alpha layer, then the mask (when
// bound), the auxiliary layer and the alpha layer's auxiliary layer.
#include "layers-blend.glsl"

uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture1;
uniform sampler2D inputImageTexture2;
uniform sampler2D inputImageTexture3;
uniform sampler2D inputImageTexture4;
uniform sampler2D inputImageTexture5;

uniform vec4 color;   // layer tint, premultiplied by its opacity
uniform vec4 color1;  // superlayer tint, premultiplied
uniform vec4 color2;  // (0, alpha-mode level, 0, wet opacity)
uniform vec4 color3;  // mask colour

uniform int alphaMode;
uniform int alphaLocked;
uniform int wet;

varying vec2 coordSet0;
varying vec2 coordSet1;

void main()
{
    bool hasMask = layerHasMask(color3);
    vec4 stroke = texture2D(inputImageTexture, coordSet0);
    vec4 alpha = texture2D(inputImageTexture2, coordSet0);
#ifdef auxiliaryLayerBlendMode
    vec4 auxiliary = hasMask ? layerAuxiliarySample(inputImageTexture4, coordSet1)
                             : layerAuxiliarySample(inputImageTexture3, coordSet1);
    stroke = layerCombineAuxiliary(stroke, auxiliary, auxiliaryLayerBlendMode);
#endif
#ifdef auxiliaryAlphaLayerBlendMode
    vec4 alphaAuxiliary = hasMask ? layerAuxiliarySample(inputImageTexture5, coordSet1)
                                  : layerAuxiliarySample(inputImageTexture4, coordSet1);
    alpha = layerCombineAuxiliary(alpha, alphaAuxiliary, auxiliaryAlphaLayerBlendMode);
#endif
    stroke = layerApplyAlphaMode(stroke, alpha, alphaMode, color2.y, color2.w, wet != 0);
    if (hasMask)
        stroke *= layerMaskWeight(texture2D(inputImageTexture3, coordSet0), color3);
    vec4 backdrop = texture2D(inputImageTexture1, coordSet0) * color1;
    gl_FragColor = layerComposite(backdrop, stroke * color, alphaLocked != 0);
}
