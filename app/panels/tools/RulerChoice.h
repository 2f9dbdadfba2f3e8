// RulerChoice: one entry of the ruler picker: the title shown on its button
// (also the name the picker's delegate compares), its icon, and whether it
// is a setting the ruler button turns on (Symmetry, Line, Grid) or an action
// (Help). Immutable; holds its image.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Image.h"

#include <string>

class RulerChoice final : public foundation::Object {
    FOUNDATION_CLASS(RulerChoice)

    // initWithTitle:image:isSetting:; the image may be null. Null when
    // memory runs out.
    static foundation::Ref<RulerChoice> make(const std::string& title, kit::Image* image, bool isSetting);
    // initWithTitle:image: (a setting).
    static foundation::Ref<RulerChoice> make(const std::string& title, kit::Image* image)
    {
        return make(title, image, true);
    }

    const std::string& title() const { return title_; }
    kit::Image* image() const { return image_.Get(); }
    bool isSetting() const { return isSetting_; }

private:
    RulerChoice(const std::string& title, kit::Image* image, bool isSetting)
        : title_(title), image_(foundation::RetainRef(image)), isSetting_(isSetting)
    {
    }
    const std::string title_;
    const foundation::Ref<kit::Image> image_;
    const bool isSetting_;
};
