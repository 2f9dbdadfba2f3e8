/*
 * Turns tool, paper and pattern names into relative asset paths by joining text; no file is opened
 * or looked for. Paper names pass through the alias table before their three paths are built,
 * while tool names go into the path unchanged. The indicator check works the other way, reading
 * the preset's kind back from the file name at the end of a path.
 */
#include "canvas/PenolithPresetPath.h"

#include "foundation/String.h"

#include <cstdio>
#include <map>

// ForTool spells the same path from its parts, so a change here must be made there too.
const char* const PenolithPresetPathPatternPreset = "xmls/marker.pattern.xml";

namespace {

const char* const PresetFolder = "xmls";

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr stops at the end of a shorter text, which then simply compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view LastPathComponent(std::string_view path)
{
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string PenolithPresetPath_ForTool(std::string_view tool, uint64_t sizeIndex, long patternMode)
{
    std::string folder = PresetFolder;
    // Must come before the general "fill" case, which would otherwise answer with fill.01.
    if (tool == "fill" && patternMode == 1)
        return folder + "/marker.pattern.xml";
    if (tool == "fill" || tool == "text")
        return folder + "/" + std::string(tool) + ".01.xml";
    char index[32];
    // Pads to at least two digits: "watercolor" with index 3 gives "xmls/watercolor.03.xml", and
    // index 12 gives ".12".
    std::snprintf(index, sizeof index, "%02ld", static_cast<long>(sizeIndex));
    return folder + "/" + std::string(tool) + "." + index + ".xml";
}

bool PenolithPresetPath_KeepsGradientMode(std::string_view tool)
{
    return tool == "fill" || tool == "text";
}

std::string PenolithPresetPath_PaperAlias(std::string_view paperName)
{
    // Built once, never changed.
    static const std::map<std::string, std::string, std::less<>> aliases = {
        {"Paper 07", "smallgrain"},
    };
    auto alias = aliases.find(paperName);
    return alias != aliases.end() ? alias->second : std::string(paperName);
}

PenolithPaperFiles PenolithPresetPath_PaperFiles(std::string_view paperName)
{
    std::string image = PenolithPresetPath_PaperAlias(paperName);
    return PenolithPaperFiles{"papers/" + image + ".paper.png", "grains/" + image + ".grain.png",
                              "grains/" + image + ".grey.png"};
}

std::string PenolithPresetPath_PatternTextures(const foundation::Array* names)
{
    std::string textures;
    if (!names)
        return textures;
    for (const foundation::Ref<foundation::Object>& entry : *names) {
        const foundation::String* name = foundation::As<foundation::String>(entry.Get());
        if (!name)
            continue;
        // Testing the result rather than the position avoids a leading ":" when the first entries
        // are skipped.
        if (!textures.empty())
            textures += ':';
        textures += "patterns/" + std::string(name->View()) + ".png";
    }
    return textures;
}

bool PenolithPresetPath_LoadShowsIndicator(std::string_view presetPath, bool wetWithEdgeDarkening)
{
    // Only the file name counts, so "xmls/watercolor.04.xml" is recognised as watercolor and
    // answers false even when wet.
    std::string_view file = LastPathComponent(presetPath);
    if (StartsWith(file, "watercolor"))
        return wetWithEdgeDarkening && (StartsWith(file, "watercolor.03") || StartsWith(file, "watercolor.06"));
    return wetWithEdgeDarkening;
}
