// PenolithHelpElementView: one help page, a container whose parts the nib
// "PenolithHelpView" lays out (PenolithHelpViewNib_Load) and whose contents
// the help panel fills: the picture, the title, the main text, up to four
// small texts, a button (hidden on every page) and the page dots.
//
// The page takes no clicks of its own: the help panel answers them
// (PenolithHelpView::HitTest). Outlets are retained. Main thread only.
#pragma once

#include "panels/tools/PenolithDotsView.h"

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/TextView.h"
#include "kit/View.h"

#include <vector>

class PenolithHelpElementView : public kit::View {
    FOUNDATION_CLASS(PenolithHelpElementView)

    // Null when memory runs out.
    static foundation::Ref<PenolithHelpElementView> make(kit::Rect frame = kit::Rect{});

    foundation::Ref<kit::ImageView> imageView;
    foundation::Ref<kit::TextView> titleView;
    foundation::Ref<kit::TextView> textView;
    foundation::Ref<kit::TextView> subtextView;
    foundation::Ref<kit::TextView> subtext1View;
    foundation::Ref<kit::TextView> subtext2View;
    foundation::Ref<kit::TextView> subtext3View;
    foundation::Ref<kit::Button> button;
    foundation::Ref<PenolithDotsView> dotsView;

protected:
    explicit PenolithHelpElementView(kit::Rect frame) : kit::View(frame) {}
};

// The nib's name, "PenolithHelpView".
extern const char* const PenolithHelpViewNib_Name;
// The page's size in the nib.
constexpr double PenolithHelpViewNibPageWidth = 300.0;
constexpr double PenolithHelpViewNibPageHeight = 460.0;

// Builds the nib's top-level objects (one page, with its parts in place and
// its outlets set) for `owner` (unused: the page sends nothing to it); false
// when memory runs out.
bool PenolithHelpViewNib_Load(foundation::Object* owner, std::vector<foundation::Ref<foundation::Object>>* topLevelObjects);
