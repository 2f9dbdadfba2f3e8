/*
 * Converts a palette between the document's array of number arrays, a vector of PaletteColor, and
 * ASE swatch data. The vector is the middle form: saving goes from array to vector to bytes,
 * loading from file to vector to array. A small helper beside them proposes file names.
 */
#include "documents/PenolithPaletteFile.h"

#include "documents/ASEReader.h"
#include "documents/ASEWriter.h"

#include "foundation/Number.h"

#include <algorithm>
#include <cmath>

namespace {

// 127.5 rounds to 128 and 300 becomes 255. Infinity and not-a-number give 0, because rounding them
// to an integer has no defined result.
int Component(const foundation::Number* number)
{
    double value = number->DoubleValue();
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp<long long>(std::llround(value), 0, 255));
}

} // namespace

std::vector<PaletteColor> PenolithPaletteFile_ColorsFromArray(const foundation::Array* colors)
{
    std::vector<PaletteColor> result;
    if (!colors)
        return result;
    for (size_t i = 0; i < colors->Count(); ++i) {
        const foundation::Array* entry = foundation::As<foundation::Array>(colors->ObjectAtIndex(i));
        // Skipped entries leave no gap, so a colour's position in the result can be lower than in
        // the array.
        if (!entry || entry->Count() < 3)
            continue;
        const foundation::Number* red = foundation::As<foundation::Number>(entry->ObjectAtIndex(0));
        const foundation::Number* green = foundation::As<foundation::Number>(entry->ObjectAtIndex(1));
        const foundation::Number* blue = foundation::As<foundation::Number>(entry->ObjectAtIndex(2));
        if (!red || !green || !blue)
            continue;
        result.push_back(PaletteColorMake(Component(red), Component(green), Component(blue)));
    }
    return result;
}

foundation::Ref<foundation::Array> PenolithPaletteFile_ArrayFromColors(const std::vector<PaletteColor>& colors)
{
    foundation::Ref<foundation::Array> result = foundation::Array::Make();
    if (!result)
        return nullptr;
    for (const PaletteColor& color : colors) {
        foundation::Ref<foundation::Array> entry = foundation::Array::Make();
        if (!entry)
            return nullptr;
        for (int component : {color.red, color.green, color.blue})
            entry->AddObject(foundation::Number::MakeInt(component).Get());
        result->AddObject(entry.Get());
    }
    return result;
}

std::vector<uint8_t> PenolithPaletteFile_Data(const std::vector<PaletteColor>& colors)
{
    ASEWriter writer = ASEWriter_Make();
    ASEWriter_WriteColors(writer, colors);
    return writer.data;
}

std::vector<PaletteColor> PenolithPaletteFile_ReadFile(const std::string& path)
{
    ASEReader reader = ASEReader_Make();
    ASEReader_ReadASEFile(reader, path);
    return reader.colors;
}

std::vector<PaletteColor> PenolithPaletteFile_NewPaletteColors()
{
    return {PaletteColorMake(255, 255, 255), PaletteColorMake(0, 0, 0)};
}

std::string PenolithPaletteFile_ProposedName(const std::string& displayName, const std::string& extension)
{
    std::string base = displayName;
    size_t slash = base.rfind('/');
    // Only the last extension goes: "a.tar.gz" gives "a.tar". The comparison with the slash keeps
    // "a.b/c" whole, where the dot belongs to a folder, and "dir/.hidden", where it starts the
    // name.
    size_t dot = base.rfind('.');
    // A leading dot is a hidden name, not an extension.
    if (dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1))
        base.erase(dot);
    // An empty extension adds no trailing dot.
    return extension.empty() ? base : base + "." + extension;
}
