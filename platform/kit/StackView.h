// StackView: a row of arranged views, the platform's horizontal stack view
// with its leading gravity area only.
//
// The arranged views are subviews placed left to right from x = 0, each at
// its own width, with `spacing` points after each (or the custom spacing set
// for that view), centred vertically; a view given a height fraction takes
// that part of the stack's height. The stack is laid out again after every
// change of its arranged views or spacings; whoever resizes it calls Layout.
// FittingWidth is the width the row takes.
//
// Ownership: the stack retains its arranged views (they are its subviews).
// Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/View.h"

#include <vector>

namespace kit {

class StackView : public View {
    FOUNDATION_CLASS(StackView)

    explicit StackView(Rect frame = Rect{}) : View(frame) {}
    // Null when memory runs out.
    static foundation::Ref<StackView> Make(Rect frame = Rect{});

    const std::vector<foundation::Ref<View>>& ArrangedSubviews() const { return arranged; }
    // Replaces every arranged view (the old ones leave the stack).
    void SetViews(const std::vector<foundation::Ref<View>>& views);
    void AddArrangedSubview(View* view);
    // `index` past the end appends; a view already arranged moves.
    void InsertArrangedSubview(View* view, size_t index);
    // The view leaves the row and the stack; nothing when it is not arranged.
    void RemoveArrangedSubview(View* view);
    // The index of an arranged view; -1 when it is none.
    long IndexOfArrangedSubview(const View* view) const;

    double Spacing() const { return spacing; }
    void SetSpacing(double value);
    // The spacing after an arranged view (the stack's spacing unless set).
    double CustomSpacingAfterView(const View* view) const;
    void SetCustomSpacing(double value, View* afterView);
    // 0 (or less): the view keeps its own height.
    void SetHeightFraction(View* view, double fraction);

    double FittingWidth() const;
    void Layout();

private:
    struct Arrangement {
        const View* view;
        double spacingAfter;
        bool customSpacing;
        double heightFraction;
    };
    Arrangement* ArrangementOf(const View* view);
    const Arrangement* ArrangementOf(const View* view) const;
    void Forget(const View* view);

    std::vector<foundation::Ref<View>> arranged;
    std::vector<Arrangement> arrangements;
    double spacing = 8.0;
};

} // namespace kit
