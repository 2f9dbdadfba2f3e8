// PenolithTipXMLParserDelegate: what the brush picker reads of one brush
// preset file: the brush kind, its largest width, the tip's button image and
// display name, and the low and high preset variants.
//
// It takes start-of-element events of PenolithXMLParser (names compared
// exactly; nesting, end tags and text ignored):
//   Preset                `tipImageName` <- tipImage, `tipName` <- tipName
//                         (none when absent); `lowWidth`, `lowOpacity`,
//                         `highWidth`, `highOpacity` <- layerLowWidth,
//                         layerLowOpacity, layerHighWidth, layerHighOpacity,
//                         each -1 when absent (no such variant)
//   Smudge, Pixelator     `type` <- the element name; `width` <- width (0
//                         when absent), replacing any earlier width
//   Brush                 `type` <- "Brush"; `width` <- the larger of itself
//                         and brushWidth (0 when absent), so a dual brush
//                         reports its wider brush
// A later element of a kind overrides an earlier one. Numbers read as the
// platform's float values do (PenolithTextNumber): text that is no number
// reads as 0. Before reading, every number is 0 (a file without a Preset
// element keeps its four variant values at 0) and the strings are none.
//
// Owns its values; borrows the attributes for the call. Main thread only.
#pragma once

#include "canvas/PenolithXMLParser.h"

#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <optional>
#include <string>

class PenolithTipXMLParserDelegate : public foundation::Object, public PenolithXMLParserDelegate {
    FOUNDATION_CLASS(PenolithTipXMLParserDelegate)

    static foundation::Ref<PenolithTipXMLParserDelegate> make();

    void parserDidStartElement(const std::string& elementName, const foundation::Dictionary* attributes) override;

    const std::optional<std::string>& type() const { return type_; }
    void setType(std::optional<std::string> value) { type_ = std::move(value); }
    const std::optional<std::string>& tipImageName() const { return tipImageName_; }
    void setTipImageName(std::optional<std::string> value) { tipImageName_ = std::move(value); }
    const std::optional<std::string>& tipName() const { return tipName_; }
    void setTipName(std::optional<std::string> value) { tipName_ = std::move(value); }
    float width() const { return width_; }
    void setWidth(float value) { width_ = value; }
    float lowWidth() const { return lowWidth_; }
    void setLowWidth(float value) { lowWidth_ = value; }
    float lowOpacity() const { return lowOpacity_; }
    void setLowOpacity(float value) { lowOpacity_ = value; }
    float highWidth() const { return highWidth_; }
    void setHighWidth(float value) { highWidth_ = value; }
    float highOpacity() const { return highOpacity_; }
    void setHighOpacity(float value) { highOpacity_ = value; }

protected:
    PenolithTipXMLParserDelegate() = default;
    ~PenolithTipXMLParserDelegate() override = default;

private:
    std::optional<std::string> type_;
    std::optional<std::string> tipImageName_;
    std::optional<std::string> tipName_;
    float width_ = 0.0f;
    float lowWidth_ = 0.0f;
    float lowOpacity_ = 0.0f;
    float highWidth_ = 0.0f;
    float highOpacity_ = 0.0f;
};
