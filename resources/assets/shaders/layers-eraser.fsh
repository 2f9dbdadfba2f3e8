// Erases the superlayer by the layer's coverage (the eraser's stroke).
// Units: 0 the layer, 1 the superlayer, 2 the mask when bound. An
// alpha-locked target keeps its pixels: erasing would change its alpha.
#include "layers-blend.glsl"

uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture1;
uniform sampler2D inputImageTexture2;

uniform vec4 color;   // layer tint, premultiplied by its opacity
uniform vec4 color1;  // superlayer tint, premultiplied
uniform vec4 color3;  // mask colour

uniform int alphaLocked;

varying vec2 coordSet0;

void main()
{
    vec4 backdrop = texture2D(inputImageTexture1, coordSet0) * color1;
    float coverage = texture2D(inputImageTexture, coordSet0).a * color.a;
    if (layerHasMask(color3))
        coverage *= layerMaskWeight(texture2D(inputImageTexture2, coordSet0), color3);
    if (alphaLocked != 0)
        coverage = 0.0;
    gl_FragColor = backdrop * (1.0 - coverage);
}
