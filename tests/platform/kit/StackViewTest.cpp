// The horizontal stack view: arranged views left to right at their widths
// with the stack's or a custom spacing, insertion, removal, height
// fractions and the fitting width.
#include "kit/StackView.h"

#include <gtest/gtest.h>

#include <vector>

using foundation::Ref;

namespace {

Ref<kit::View> Box(double width, double height = 20)
{
    return foundation::MakeRef<kit::View>(kit::RectMake(0, 0, width, height));
}

std::vector<double> Lefts(const kit::StackView& stack)
{
    std::vector<double> lefts;
    for (const Ref<kit::View>& view : stack.ArrangedSubviews())
        lefts.push_back(view->Frame().origin.x);
    return lefts;
}

TEST(StackViewTest, ArrangedViewsStandInARowWithTheirSpacing)
{
    Ref<kit::StackView> stack = kit::StackView::Make(kit::RectMake(0, 0, 300, 40));
    Ref<kit::View> a = Box(50), b = Box(30), c = Box(10);
    stack->SetSpacing(1);
    stack->SetViews({a, b, c});
    EXPECT_EQ(Lefts(*stack), (std::vector<double>{0, 51, 82}));
    EXPECT_DOUBLE_EQ(stack->FittingWidth(), 92);
    EXPECT_EQ(a->Superview(), stack.Get());
    EXPECT_DOUBLE_EQ(a->Frame().origin.y, 10); // centred

    stack->SetCustomSpacing(0, a.Get());
    EXPECT_EQ(Lefts(*stack), (std::vector<double>{0, 50, 81}));
    EXPECT_DOUBLE_EQ(stack->CustomSpacingAfterView(b.Get()), 1);

    Ref<kit::View> d = Box(1);
    stack->InsertArrangedSubview(d.Get(), 1);
    stack->SetHeightFraction(d.Get(), 0.5);
    EXPECT_EQ(stack->IndexOfArrangedSubview(d.Get()), 1);
    EXPECT_DOUBLE_EQ(d->Frame().size.height, 20);
    EXPECT_EQ(Lefts(*stack), (std::vector<double>{0, 50, 52, 83}));

    stack->RemoveArrangedSubview(d.Get());
    EXPECT_EQ(d->Superview(), nullptr);
    EXPECT_EQ(stack->IndexOfArrangedSubview(d.Get()), -1);
    // A view arranged again starts with the stack's spacing.
    stack->InsertArrangedSubview(d.Get(), 99);
    EXPECT_EQ(stack->IndexOfArrangedSubview(d.Get()), 3);
    EXPECT_DOUBLE_EQ(stack->CustomSpacingAfterView(d.Get()), 1);

    // A new row: the old views that are not in it leave the stack.
    stack->SetViews({c});
    EXPECT_EQ(a->Superview(), nullptr);
    EXPECT_EQ(c->Superview(), stack.Get());
    EXPECT_EQ(Lefts(*stack), (std::vector<double>{0}));
}

} // namespace
