// PenolithBrushNameXMLParserDelegate: the brush preset summary, read in one
// pass over a brush preset file.
//
// The engine reads a preset file whole; the draw handler needs only a few of
// its values: the stamp tip's name (brush multiplier, cursor) and the idle
// touch settings that keep a stroke moving while the pen rests. This reader
// collects them from the start-of-element events of PenolithXMLParser and
// skips everything else:
//   - `brushName`: the attribute brushName of the first Brush or Smudge
//     element that has one; never changed once set;
//   - from every PT1 element (the last one wins): lastTouchTimeThreshold
//     (seconds, at least 1/60; 1000000 when missing, so the pen never counts
//     as resting), fakeIdleTouchCount (0 when missing) and
//     fakeTouchTimeInterval (seconds, 0 when missing);
//   - from every Speed element with both fromSpeed and toSpeed, the larger
//     above 0: the lowest and highest speed bounds (`minSpeed`, `maxSpeed`).
// Numbers read as the platform's string values do (PenolithTextNumber): text
// that is not a number reads as 0.
//
// Before reading: minSpeed 1000000, maxSpeed -1000000, the rest 0 or none. A
// file without PT1 leaves the idle-touch values at 0 (no idle touches).
//
// `parseData` runs a parser over a whole file with this reader as delegate;
// a malformed file answers false (the values then hold what was read before
// the error). The reader owns its values; it borrows the bytes.
#pragma once

#include "canvas/PenolithXMLParser.h"

#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class PenolithBrushNameXMLParserDelegate : public foundation::Object, public PenolithXMLParserDelegate {
    FOUNDATION_CLASS(PenolithBrushNameXMLParserDelegate)

    static foundation::Ref<PenolithBrushNameXMLParserDelegate> make();

    int32_t fakeIdleTouchCount() const { return fakeIdleTouchCount_; }
    void setFakeIdleTouchCount(int32_t value) { fakeIdleTouchCount_ = value; }
    float minSpeed() const { return minSpeed_; }
    void setMinSpeed(float value) { minSpeed_ = value; }
    float maxSpeed() const { return maxSpeed_; }
    void setMaxSpeed(float value) { maxSpeed_ = value; }
    const std::optional<std::string>& brushName() const { return brushName_; }
    void setBrushName(std::optional<std::string> value) { brushName_ = std::move(value); }
    double lastTouchTimeThreshold() const { return lastTouchTimeThreshold_; }
    void setLastTouchTimeThreshold(double value) { lastTouchTimeThreshold_ = value; }
    double fakeTouchTimeInterval() const { return fakeTouchTimeInterval_; }
    void setFakeTouchTimeInterval(double value) { fakeTouchTimeInterval_ = value; }

    void parserDidStartElement(const std::string& elementName, const foundation::Dictionary* attributes) override;

    // Reads a whole preset file's bytes; `error` (may be null) receives the
    // parser's reason when it answers false.
    bool parseData(const void* bytes, size_t length, std::string* error);

protected:
    PenolithBrushNameXMLParserDelegate() = default;
    ~PenolithBrushNameXMLParserDelegate() override = default;

private:
    int32_t fakeIdleTouchCount_ = 0;
    float minSpeed_ = 1000000.0f;
    float maxSpeed_ = -1000000.0f;
    std::optional<std::string> brushName_;
    double lastTouchTimeThreshold_ = 0;
    double fakeTouchTimeInterval_ = 0;
};
