/*
 * Keeps a row of views in two lists: their order, and a record for each with its custom spacing
 * and height fraction. The setters change one of these lists or the common spacing and then run
 * Layout, which reads the widths from the views' frames and writes new frames back. A view joins
 * and leaves both lists in the same call, so a lookup by pointer finds its record.
 */
#include "kit/StackView.h"

#include <algorithm>
#include <new>

namespace kit {

const foundation::Class* StackView::StaticClass()
{
    static const foundation::Class type("StackView", View::StaticClass(), {});
    return &type;
}

foundation::Ref<StackView> StackView::Make(Rect frame)
{
    return foundation::Ref<StackView>::Adopt(new (std::nothrow) StackView(frame));
}

// The pointer leads into the vector, so it holds only until a record is added or removed.
StackView::Arrangement* StackView::ArrangementOf(const View* view)
{
    for (Arrangement& entry : arrangements)
        if (entry.view == view)
            return &entry;
    return nullptr;
}

const StackView::Arrangement* StackView::ArrangementOf(const View* view) const
{
    for (const Arrangement& entry : arrangements)
        if (entry.view == view)
            return &entry;
    return nullptr;
}

void StackView::Forget(const View* view)
{
    arrangements.erase(std::remove_if(arrangements.begin(), arrangements.end(),
                                      [view](const Arrangement& entry) { return entry.view == view; }),
                       arrangements.end());
}

void StackView::SetViews(const std::vector<foundation::Ref<View>>& views)
{
    // Kept while they move: the new row may hold some of the old views.
    std::vector<foundation::Ref<View>> old = arranged;
    // RemoveArrangedSubview erases from `arranged`, so the loop walks the copy. Views found in
    // both rows are not removed and keep their record.
    for (const foundation::Ref<View>& view : old)
        if (std::find(views.begin(), views.end(), view) == views.end())
            RemoveArrangedSubview(view.Get());
    arranged.clear();
    for (const foundation::Ref<View>& view : views) {
        if (!view)
            continue;
        if (view->Superview() != this)
            AddSubview(view.Get());
        // A view that stays keeps its custom spacing and height fraction; a new one starts with
        // the stack's spacing and its own height.
        if (!ArrangementOf(view.Get()))
            arrangements.push_back({view.Get(), 0.0, false, 0.0});
        arranged.push_back(view);
    }
    Layout();
}

void StackView::AddArrangedSubview(View* view) { InsertArrangedSubview(view, arranged.size()); }

void StackView::InsertArrangedSubview(View* view, size_t index)
{
    if (!view)
        return;
    foundation::Ref<View> keep = foundation::RetainRef(view);
    long current = IndexOfArrangedSubview(view);
    if (current >= 0) {
        arranged.erase(arranged.begin() + current);
    } else {
        if (view->Superview() != this)
            AddSubview(view);
        arrangements.push_back({view, 0.0, false, 0.0});
    }
    // Clamped after the erase, so for a moved view the index counts the row without it: in A B C,
    // moving A to 2 gives B C A.
    index = std::min(index, arranged.size());
    arranged.insert(arranged.begin() + static_cast<long>(index), keep);
    Layout();
}

void StackView::RemoveArrangedSubview(View* view)
{
    long index = IndexOfArrangedSubview(view);
    if (index < 0)
        return;
    // Leaving the row and the superview may drop the last references while the view is still in
    // use here.
    foundation::Ref<View> keep = foundation::RetainRef(view);
    arranged.erase(arranged.begin() + index);
    Forget(view);
    if (view->Superview() == this)
        view->RemoveFromSuperview();
    Layout();
}

long StackView::IndexOfArrangedSubview(const View* view) const
{
    for (size_t i = 0; i < arranged.size(); ++i)
        if (arranged[i].Get() == view)
            return static_cast<long>(i);
    return -1;
}

void StackView::SetSpacing(double value)
{
    spacing = value;
    Layout();
}

double StackView::CustomSpacingAfterView(const View* view) const
{
    // The flag, not the number, marks a custom spacing, so 0 can be one. An unknown view gets the
    // stack's spacing.
    const Arrangement* entry = ArrangementOf(view);
    return entry && entry->customSpacing ? entry->spacingAfter : spacing;
}

void StackView::SetCustomSpacing(double value, View* afterView)
{
    Arrangement* entry = ArrangementOf(afterView);
    if (!entry)
        return;
    entry->spacingAfter = value;
    entry->customSpacing = true;
    Layout();
}

void StackView::SetHeightFraction(View* view, double fraction)
{
    Arrangement* entry = ArrangementOf(view);
    if (!entry)
        return;
    entry->heightFraction = fraction;
    Layout();
}

double StackView::FittingWidth() const
{
    double width = 0.0;
    for (size_t i = 0; i < arranged.size(); ++i) {
        width += arranged[i]->Frame().size.width;
        // Nothing is added after the last view: widths 50 and 30 with spacing 8 give 88.
        if (i + 1 < arranged.size())
            width += CustomSpacingAfterView(arranged[i].Get());
    }
    return width;
}

void StackView::Layout()
{
    const double height = Frame().size.height;
    double x = 0.0;
    for (const foundation::Ref<View>& view : arranged) {
        const Arrangement* entry = ArrangementOf(view.Get());
        Size size = view->Frame().size;
        // In a stack 40 high, a fraction of 0.5 makes the view 20 high and puts it at y = 10.
        if (entry && entry->heightFraction > 0.0)
            size.height = height * entry->heightFraction;
        view->SetFrame(RectMake(x, (height - size.height) / 2.0, size.width, size.height));
        x += size.width + CustomSpacingAfterView(view.Get());
    }
}

} // namespace kit
