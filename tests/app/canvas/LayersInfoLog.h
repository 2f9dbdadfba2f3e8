// LayersInfoLog: the pieces of the readable logs that the canvas log tests
// compare with their fixture files: a number as the shortest text that reads
// back the same, a layersInfo entry's visibility, opacity and blend mode,
// the document's modified layers, and the fixture file's text. Header-only;
// everything is borrowed.
#pragma once

#include "canvas/PenolithEngineWrapper.h"

#include "foundation/Array.h"
#include "foundation/Dictionary.h"
#include "foundation/Number.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

inline std::string LayersInfoLog_Number(double value)
{
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// "visible 100% mode 0"; "?" for a value the entry lacks.
inline std::string LayersInfoLog_Entry(foundation::Dictionary* entry)
{
    auto* hidden = foundation::As<foundation::Number>(entry->ObjectForKey(PenolithLayerInfoHiddenKey));
    auto* opacity = foundation::As<foundation::Number>(entry->ObjectForKey(PenolithLayerInfoOpacityKey));
    auto* mode = foundation::As<foundation::Number>(entry->ObjectForKey(PenolithLayerInfoBlendModeKey));
    return std::string(hidden && hidden->BoolValue() ? "hidden" : "visible") + " " +
           (opacity ? LayersInfoLog_Number(opacity->DoubleValue()) : "?") + "% mode " +
           (mode ? std::to_string(mode->LongLongValue()) : "?");
}

// The modified layers' indices, each after a space.
inline std::string LayersInfoLog_Modified(foundation::Array* modified)
{
    std::string text;
    for (const foundation::Ref<foundation::Object>& number : *modified)
        text += " " + std::to_string(foundation::As<foundation::Number>(number.Get())->LongLongValue());
    return text;
}

inline std::string LayersInfoLog_ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
