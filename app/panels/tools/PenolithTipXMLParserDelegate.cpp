/*
 * Collects a brush preset's kind, width, tip names and variant values from start-of-element
 * events. Each event is matched by element name, and its attributes pass through small helpers
 * that tell a missing attribute from a present one. Values build up across events, so the order of
 * elements matters for the width.
 */
#include "panels/tools/PenolithTipXMLParserDelegate.h"

#include "canvas/PenolithTextNumber.h"

#include "foundation/String.h"

#include <algorithm>

namespace {

// A variant attribute that is absent: the preset has no such variant.
constexpr float AbsentVariant = -1.0f;

// Null stands for three cases alike: no dictionary, no such key, or a value that is not a string.
const foundation::String* Attribute(const foundation::Dictionary* attributes, const char* name)
{
    return attributes ? foundation::As<foundation::String>(attributes->ObjectForKey(name)) : nullptr;
}

std::optional<std::string> TextAttribute(const foundation::Dictionary* attributes, const char* name)
{
    const foundation::String* value = Attribute(attributes, name);
    return value ? std::optional<std::string>(std::string(value->View())) : std::nullopt;
}

float FloatAttribute(const foundation::Dictionary* attributes, const char* name, float absent)
{
    const foundation::String* value = Attribute(attributes, name);
    // The fallback covers a missing attribute only; text that is present goes through the number
    // reader, whatever it holds.
    return value ? PenolithTextNumber_Float(value->View()) : absent;
}

} // namespace

const foundation::Class* PenolithTipXMLParserDelegate::StaticClass()
{
    static const foundation::Class type("PenolithTipXMLParserDelegate", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithTipXMLParserDelegate> PenolithTipXMLParserDelegate::make()
{
    return foundation::Ref<PenolithTipXMLParserDelegate>::Adopt(new PenolithTipXMLParserDelegate());
}

void PenolithTipXMLParserDelegate::parserDidStartElement(const std::string& elementName,
                                                         const foundation::Dictionary* attributes)
{
    if (elementName == "Preset") {
        tipImageName_ = TextAttribute(attributes, "tipImage");
        tipName_ = TextAttribute(attributes, "tipName");
        lowWidth_ = FloatAttribute(attributes, "layerLowWidth", AbsentVariant);
        lowOpacity_ = FloatAttribute(attributes, "layerLowOpacity", AbsentVariant);
        highWidth_ = FloatAttribute(attributes, "layerHighWidth", AbsentVariant);
        highOpacity_ = FloatAttribute(attributes, "layerHighOpacity", AbsentVariant);
    } else if (elementName == "Smudge" || elementName == "Pixelator") {
        type_ = elementName;
        width_ = FloatAttribute(attributes, "width", 0.0f);
    } else if (elementName == "Brush") {
        type_ = elementName;
        // Brushes of 12, 30 and 8 leave 30. The maximum also counts a width left by an earlier
        // Smudge or Pixelator element.
        width_ = std::max(width_, FloatAttribute(attributes, "brushWidth", 0.0f));
    }
}
