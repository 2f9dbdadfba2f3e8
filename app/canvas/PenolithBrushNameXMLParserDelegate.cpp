/*
 * Collects a handful of brush settings from XML start-element events. parseData passes itself to
 * the parser as delegate, and parserDidStartElement picks values out by element name and ignores
 * other elements. The fields build up by different rules: the first name stays, each PT1
 * overwrites its three values, and Speed ranges widen. Nothing is reset before parsing, so a
 * reader used for a second file would mix in the values of the first.
 */
#include "canvas/PenolithBrushNameXMLParserDelegate.h"

#include "canvas/PenolithTextNumber.h"

#include "foundation/String.h"

#include <algorithm>

namespace {

// The shortest rest the draw handler can see: one tick.
constexpr double MinimumLastTouchTimeThreshold = 1.0 / 60.0;
// Without a threshold the pen never counts as resting.
constexpr double MissingLastTouchTimeThreshold = 1000000.0;

const foundation::String* Attribute(const foundation::Dictionary* attributes, const char* name)
{
    return attributes ? foundation::As<foundation::String>(attributes->ObjectForKey(name)) : nullptr;
}

} // namespace

const foundation::Class* PenolithBrushNameXMLParserDelegate::StaticClass()
{
    static const foundation::Class type("PenolithBrushNameXMLParserDelegate", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithBrushNameXMLParserDelegate> PenolithBrushNameXMLParserDelegate::make()
{
    return foundation::Ref<PenolithBrushNameXMLParserDelegate>::Adopt(new PenolithBrushNameXMLParserDelegate());
}

void PenolithBrushNameXMLParserDelegate::parserDidStartElement(const std::string& elementName,
                                                               const foundation::Dictionary* attributes)
{
    if (elementName == "Brush" || elementName == "Smudge") {
        const foundation::String* name = Attribute(attributes, "brushName");
        // An attribute that is present but empty still counts as the name and blocks later ones,
        // since the test is for a set optional, not for text.
        if (!brushName_ && name)
            brushName_ = std::string(name->View());
    } else if (elementName == "PT1") {
        const foundation::String* threshold = Attribute(attributes, "lastTouchTimeThreshold");
        const foundation::String* count = Attribute(attributes, "fakeIdleTouchCount");
        const foundation::String* interval = Attribute(attributes, "fakeTouchTimeInterval");
        // The lower bound also catches text that reads as 0, so "abc" and "0.001" both become
        // 1/60. All three values are rewritten together, so an attribute left out of a later PT1
        // returns to its fallback and does not keep the earlier value.
        lastTouchTimeThreshold_ =
            threshold ? std::max(PenolithTextNumber_Double(threshold->View()), MinimumLastTouchTimeThreshold)
                      : MissingLastTouchTimeThreshold;
        fakeIdleTouchCount_ = count ? PenolithTextNumber_Int(count->View()) : 0;
        fakeTouchTimeInterval_ = interval ? PenolithTextNumber_Double(interval->View()) : 0;
    } else if (elementName == "Speed") {
        const foundation::String* from = Attribute(attributes, "fromSpeed");
        const foundation::String* to = Attribute(attributes, "toSpeed");
        if (!from || !to)
            return;
        float a = PenolithTextNumber_Float(from->View());
        float b = PenolithTextNumber_Float(to->View());
        float high = std::max(a, b);
        float low = std::min(a, b);
        // The bounds may come in either order: from 300 to 50 extends the range to 50..300. An
        // element with both at 0 is skipped and leaves the range alone; if none qualifies,
        // minSpeed_ stays above maxSpeed_.
        if (high > 0) {
            minSpeed_ = std::min(minSpeed_, low);
            maxSpeed_ = std::max(maxSpeed_, high);
        }
    }
}

bool PenolithBrushNameXMLParserDelegate::parseData(const void* bytes, size_t length, std::string* error)
{
    return PenolithXMLParser_Parse(bytes, length, this, error);
}
