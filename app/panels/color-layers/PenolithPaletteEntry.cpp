/*
 * Converts palette entries between 0..255 integers, kit colours with 0..1 components, and nested
 * number arrays for storage. Both routes into an entry limit the components to 0..255, so
 * out-of-range input is pulled to the nearest end.
 */
#include "panels/color-layers/PenolithPaletteEntry.h"

#include "foundation/ConsoleLog.h"
#include "foundation/Number.h"

#include <algorithm>
#include <cmath>

namespace {

int Component255(double component)
{
    if (!(component > 0.0)) // NaN too
        return 0;
    // 0.5 gives lround(127.5) = 128; 1.2 gives 306, which is then limited to 255.
    long value = std::lround(component * 255.0);
    return static_cast<int>(std::min<long>(value, 255));
}

int StoredComponent(const foundation::Number* number)
{
    long long value = number->LongLongValue();
    // Limited while still a long long, since narrowing to int first could turn a huge value into
    // one that seems in range.
    return static_cast<int>(std::clamp<long long>(value, 0, 255));
}

} // namespace

kit::Color PenolithPaletteEntry_Color(PaletteColor entry)
{
    return kit::Color_MakeSRGB(entry.red / 255.0, entry.green / 255.0, entry.blue / 255.0, 1.0);
}

PaletteColor PenolithPaletteEntry_FromColor(kit::Color color)
{
    // Undoes PenolithPaletteEntry_Color exactly for 0..255: 128 becomes about 0.502 and rounds
    // back to 128.
    return PaletteColorMake(Component255(color.red), Component255(color.green), Component255(color.blue));
}

std::vector<PaletteColor> PenolithPaletteEntry_ListFromArray(const foundation::Array* array)
{
    std::vector<PaletteColor> list;
    if (!array)
        return list;
    size_t skipped = 0;
    for (const foundation::Ref<foundation::Object>& element : *array) {
        const foundation::Array* components = foundation::As<foundation::Array>(element.Get());
        const foundation::Number* numbers[3] = {};
        bool readable = components && components->Count() >= 3;
        // readable is tested first, so a null or too short array is never indexed, and the loop
        // stops at the first element that is not a number.
        for (size_t i = 0; readable && i < 3; i++) {
            numbers[i] = foundation::As<foundation::Number>(components->ObjectAtIndex(i));
            readable = numbers[i] != nullptr;
        }
        if (!readable) {
            skipped++;
            // Later entries move up, so list indexes can differ from those in the stored array.
            continue;
        }
        list.push_back(PaletteColorMake(StoredComponent(numbers[0]), StoredComponent(numbers[1]),
                                        StoredComponent(numbers[2])));
    }
    if (skipped)
        foundation::ConsoleLog("%s : skipped %zu palette entries that are not three numbers",
                               "PenolithPaletteEntry_ListFromArray", skipped);
    return list;
}

foundation::Ref<foundation::Array> PenolithPaletteEntry_ArrayFromList(const std::vector<PaletteColor>& list)
{
    foundation::Ref<foundation::Array> array = foundation::Array::Make();
    if (!array)
        return array;
    for (const PaletteColor& entry : list) {
        foundation::Ref<foundation::Array> components = foundation::Array::Make();
        // Gives up the whole result rather than return a palette with entries absent; an empty
        // list, by contrast, gives an empty array.
        if (!components)
            return nullptr;
        components->AddObject(foundation::Number::MakeLongLong(entry.red).Get());
        components->AddObject(foundation::Number::MakeLongLong(entry.green).Get());
        components->AddObject(foundation::Number::MakeLongLong(entry.blue).Get());
        array->AddObject(components.Get());
    }
    return array;
}
