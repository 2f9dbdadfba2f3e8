/*
 * Turns the picker's parallel name and factor arrays into one fixed-size grain list, then lays
 * that list out in the forms the engine takes. PenolithFillGrains_Make does the conversion and
 * applies the limits. The functions after it only read the finished struct, and the names data is
 * built on the same null-ended pointer array that the bucket fill gets.
 */
#include "canvas/PenolithFillGrains.h"

#include "foundation/ConsoleLog.h"
#include "foundation/Number.h"

#include <string>
#include <string_view>

using foundation::Ref;

namespace {

// "a:b" -> "patterns/a.xml:patterns/b.xml".
std::string PatternPaths(std::string_view name)
{
    // Empty parts are kept: "a::b" becomes "patterns/a.xml:patterns/.xml:patterns/b.xml", and an
    // empty name still gives "patterns/.xml".
    std::string joined;
    size_t start = 0;
    while (true) {
        size_t colon = name.find(':', start);
        std::string_view part = name.substr(start, colon == std::string_view::npos ? std::string_view::npos
                                                                                   : colon - start);
        if (!joined.empty() || start > 0)
            joined += ':';
        joined += "patterns/";
        joined += part;
        joined += ".xml";
        if (colon == std::string_view::npos)
            return joined;
        start = colon + 1;
    }
}

} // namespace

PenolithFillGrains PenolithFillGrains_Make(foundation::Array* names, foundation::Array* factors)
{
    PenolithFillGrains grains;
    size_t count = names ? names->Count() : 0;
    for (size_t i = 0; i < count && i < PenolithFillGrains::Count; ++i) {
        auto* name = foundation::As<foundation::String>(names->ObjectAtIndex(i));
        if (!name) {
            foundation::ConsoleLog("Fill pattern %zu has no name; the grains end there", i);
            // Leaving the loop keeps this slot and the later ones null, with their factors still
            // 1.0, even if a later entry is valid.
            break;
        }
        grains.names[i] = foundation::String::Make(PatternPaths(name->View()));
        auto* factor = factors ? foundation::As<foundation::Number>(factors->ObjectAtIndex(i)) : nullptr;
        if (factor)
            grains.factors[i] = factor->FloatValue();
    }
    return grains;
}

void PenolithFillGrains_NameObjects(const PenolithFillGrains& grains, HostObject objects[PenolithFillGrains::Count + 1])
{
    bool ended = false;
    // The bound is inclusive so that the fourth slot, which PenolithFillGrains_Make never fills,
    // supplies the closing null after three full grains.
    for (int i = 0; i <= PenolithFillGrains::Count; ++i) {
        // Nothing after the first empty slot, so that both forms end alike.
        ended = ended || !grains.names[i];
        objects[i] = ended ? nullptr : grains.names[i].Get();
    }
}

Ref<foundation::Data> PenolithFillGrains_NamesData(const PenolithFillGrains& grains)
{
    HostObject objects[PenolithFillGrains::Count + 1];
    PenolithFillGrains_NameObjects(grains, objects);
    // sizeof covers all four slots here because objects is a local array, not a pointer parameter.
    return foundation::Data::Make(objects, sizeof objects);
}

Ref<foundation::Data> PenolithFillGrains_FactorsData(const PenolithFillGrains& grains)
{
    return foundation::Data::Make(grains.factors, sizeof grains.factors);
}

Ref<foundation::Data> PenolithFillGrains_ModesData(const PenolithFillGrains& grains)
{
    return foundation::Data::Make(grains.modes, sizeof grains.modes);
}
