/*
 * Parses one input and then checks the numbers the parser holds, even after a refusal, because the
 * result is looked at only at the end.
 */
#include "BrushSummaryFuzzEntry.h"

#include "canvas/PenolithBrushNameXMLParserDelegate.h"

#include <cmath>

int BrushSummaryFuzz_Run(const uint8_t* data, size_t size)
{
    foundation::Ref<PenolithBrushNameXMLParserDelegate> reader = PenolithBrushNameXMLParserDelegate::make();
    bool parsed = reader->parseData(data, size, nullptr);
    double threshold = reader->lastTouchTimeThreshold();
    // Zero passes, but 0.01 traps because it is below 1/60 (about 0.0167), and so does a negative
    // value. NaN needs the isfinite test, since every ordering comparison with it is false.
    if (!std::isfinite(threshold) || (threshold != 0 && threshold < 1.0 / 60.0))
        __builtin_trap();
    if (!std::isfinite(reader->fakeTouchTimeInterval()))
        __builtin_trap();
    if (!std::isfinite(reader->minSpeed()) || !std::isfinite(reader->maxSpeed()))
        __builtin_trap();
    return parsed ? 0 : 1;
}
