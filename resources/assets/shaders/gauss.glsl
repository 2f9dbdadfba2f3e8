// One-dimensional Gaussian blur along an axis with up to 12 samples on each
// side of the centre. step is the texel step, sigma in texels. When sigma
// outgrows the taps the samples spread out so that they still reach three
// sigmas.
#include "precision.glsl"

vec4 GaussianBlur(sampler2D image, vec2 coordinate, vec2 step, float sigma, int taps)
{
    float deviation = max(sigma, 0.0001);
    float spacing = max(1.0, 3.0 * deviation / float(taps));
    vec4 sum = texture2D(image, coordinate);
    float total = 1.0;
    for (int i = 1; i <= 12; i++) {
        if (i > taps)
            break;
        float x = float(i) * spacing;
        float weight = exp(-(x * x) / (2.0 * deviation * deviation));
        vec2 offset = step * x;
        sum += weight * texture2D(image, coordinate + offset);
        sum += weight * texture2D(image, coordinate - offset);
        total += 2.0 * weight;
    }
    return sum / total;
}
