// SymmetryChoice: one button of the symmetry picker: its title, its picture
// and the number of mirror axes it stands for (1 mirror, 2 four-fold,
// 3 six-fold, 4 eight-fold). Immutable; holds its image.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Image.h"

#include <string>

class SymmetryChoice final : public foundation::Object {
    FOUNDATION_CLASS(SymmetryChoice)

    // initWithTitle:image:axes:. The image may be null. Null when memory runs out.
    static foundation::Ref<SymmetryChoice> make(const std::string& title, kit::Image* image, int axes);

    const std::string& title() const { return title_; }
    kit::Image* image() const { return image_.Get(); }
    int axes() const { return axes_; }

private:
    SymmetryChoice(const std::string& title, kit::Image* image, int axes)
        : title_(title), image_(foundation::RetainRef(image)), axes_(axes)
    {
    }
    const std::string title_;
    const foundation::Ref<kit::Image> image_;
    const int axes_;
};
