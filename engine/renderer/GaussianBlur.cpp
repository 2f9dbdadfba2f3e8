/*
 * Blurs a layer in two draws, first across into scratch and then down back into the image, so the
 * second draw depends on the first. The sigma is computed separately and passed to both shaders
 * unchanged.
 */
#include "renderer/GaussianBlur.h"

#include "api/HostCallback.h"
#include "renderer/TargetQuad.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/Shader.h"

#include <algorithm>
#include <cmath>

float GaussianBlur_Sigma(float radius, Point scale)
{
    // The added pixel keeps sigma above zero at radius 0. The logarithm is negative, hence the
    // minus sign: radius 10 at scale 2 gives r = 31 and a sigma of about 9.3.
    float r = std::max(scale.x, scale.y) * radius * 1.5f + 1.0f;
    return std::sqrt(-(r * r) / (2.0f * std::log(1.0f / 255.0f)));
}

void GaussianBlur_TwoPass(Layer* image, Layer* scratch, float sigma)
{
    if (!image || !scratch)
        return;
    Shader* horizontal = Shader_Create("horizontalGaussianBlurShader");
    if (!horizontal) {
        Log(0, DrawingRendererTag, "Blur: no \"horizontalGaussianBlurShader\"; not blurred.\n");
        return;
    }
    Shader_Use(horizontal);
    TargetQuad_SetColor(horizontal, 1.0f, 1.0f, 1.0f, 1.0f, 0);
    // One over the width is a step of one pixel in texture coordinates; the vertical pass uses the
    // height instead.
    TargetQuad_SetColor(horizontal, 1.0f / Layer_GetWidth(image), 1.0f, 1.0f, sigma, 1);
    TargetQuad_Draw(horizontal, scratch, Layer_GetTextureID(image), 0, nullptr);
    Shader_Free(horizontal);
    Shader* vertical = Shader_Create("verticalGaussianBlurShader");
    if (!vertical) {
        Log(0, DrawingRendererTag, "Blur: no \"verticalGaussianBlurShader\"; half blurred.\n");
        return;
    }
    Shader_Use(vertical);
    TargetQuad_SetColor(vertical, 1.0f, 1.0f, 1.0f, 1.0f, 0);
    TargetQuad_SetColor(vertical, 1.0f / Layer_GetHeight(image), 1.0f, 1.0f, sigma, 1);
    TargetQuad_Draw(vertical, image, Layer_GetTextureID(scratch), 0, nullptr);
    Shader_Free(vertical);
}
