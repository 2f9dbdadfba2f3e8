/*
 * Derives a grain image's name from a paper's file name by text alone, without looking for the
 * file.
 */
#include "brushes/BrushPaper.h"

BrushPaperGrain BrushPaper_GrainFor(const char* paperFile)
{
    BrushPaperGrain grain;
    const bool plain = !paperFile || std::string(paperFile).find("plain") != std::string::npos ||
                       std::string(paperFile).find("Plain") != std::string::npos;
    grain.fallback = plain ? "papers/Plain.grey.png" : "grains/grain.interesting2Cblur.png";
    if (!paperFile)
        return grain;
    const std::string name = paperFile;
    // For "linen.paper.png" this finds ".png", the second search finds ".paper", and the joined
    // candidate is "linen.grey.png". Dots in folder names count too.
    const size_t extensionStart = name.rfind('.');
    if (extensionStart == std::string::npos) {
        grain.candidate = grain.fallback;
        return grain;
    }
    const std::string rest = name.substr(0, extensionStart);
    const size_t suffixStart = rest.rfind('.');
    if (suffixStart == std::string::npos) {
        grain.candidate = grain.fallback;
        return grain;
    }
    grain.candidate = rest.substr(0, suffixStart) + ".grey" + name.substr(extensionStart);
    return grain;
}
