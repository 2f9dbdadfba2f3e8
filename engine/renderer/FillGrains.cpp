/*
 * Configures the grain slots of a fill layer: for each slot a name is drawn from its list, then
 * factor, mode, angle and a rescaled tile with a random origin are stored. The loop stops at the
 * first slot without a name, and the shader is set up once after it.
 */
#include "renderer/FillGrains.h"

#include "runtime/Layer.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Keeps empty pieces, so "a::b" gives "a", "" and "b", and a text without a colon gives one entry.
// The result therefore has at least one element, which the modulo in FillGrains_Apply needs.
std::vector<std::string> Alternatives(const char* names)
{
    std::vector<std::string> parts;
    std::string text(names);
    size_t start = 0;
    while (true) {
        size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return parts;
}

// A random origin within the scaled tile; a tile below one pixel keeps the
// origin 0 (there is nothing to pick from, and rand() % 0 would trap).
void ScaleTile(Layer* fillLayer, int slot, float scale)
{
    const float* offset = Layer_GetGrainOffset(fillLayer, slot);
    // Written as a negated comparison so that NaN sizes are rejected along with zero and negative
    // ones.
    if (!offset || !(offset[2] > 0.0f && offset[3] > 0.0f))
        return;
    float width = offset[2] * scale;
    float height = offset[3] * scale;
    if (!(std::isfinite(width) && std::isfinite(height)))
        return;
    // The upper bound keeps the cast within int, where a larger float would be undefined. A side
    // of 256 at scale 0.5 gives 128, so the origin falls in 0 .. 127.
    auto w = width >= 1.0f && width < 2147483647.0f ? static_cast<int>(width) : 0;
    auto h = height >= 1.0f && height < 2147483647.0f ? static_cast<int>(height) : 0;
    const float scaled[4] = {w > 0 ? static_cast<float>(std::rand() % w) : 0.0f,
                             h > 0 ? static_cast<float>(std::rand() % h) : 0.0f, width, height};
    Layer_SetGrainOffset(fillLayer, slot, scaled);
}

} // namespace

int FillGrains_Apply(Layer* fillLayer, Layer* renderLayer, const FillGrainSlot slots[3], float angle, float scale)
{
    if (!fillLayer || !slots)
        return 0;
    int used = 0;
    for (int slot = 0; slot < 3; ++slot) {
        if (!slots[slot].names || !slots[slot].names[0])
            break;
        std::vector<std::string> names = Alternatives(slots[slot].names);
        const std::string& picked = names[static_cast<unsigned>(std::rand()) % names.size()];
        Layer_SetGrainFileName(fillLayer, slot, picked.c_str());
        Layer_SetGrainFactor(fillLayer, slot, slots[slot].factor);
        Layer_SetGrainMode(fillLayer, slot, slots[slot].mode);
        Layer_SetGrainAngle(fillLayer, slot, angle);
        if (renderLayer)
            Layer_SetGrainMode(renderLayer, slot, 0);
        ScaleTile(fillLayer, slot, scale);
        ++used;
    }
    // The program follows the factors set after the names.
    Layer_SetupShader(fillLayer);
    return used;
}
