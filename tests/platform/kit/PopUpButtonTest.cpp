// The pop-up button's selection without a display: what selects, what runs
// the action, and indexes out of range.
#include "kit/PopUpButton.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kit;
using foundation::Ref;

namespace {

Ref<PopUpButton> ThreeItems(std::vector<long>* picks)
{
    Ref<PopUpButton> button = PopUpButton::Make();
    button->AddItem({"A4", 1, "A4"});
    button->AddItem({"Separator", 2, std::nullopt});
    button->AddItem({"custom", 3, "custom"});
    button->SetAction([picks](PopUpButton* sender) { picks->push_back(sender->IndexOfSelectedItem()); });
    return button;
}

} // namespace

TEST(PopUpButton, TheFirstItemAddedIsSelected)
{
    std::vector<long> picks;
    Ref<PopUpButton> button = ThreeItems(&picks);
    EXPECT_EQ(button->IndexOfSelectedItem(), 0);
    ASSERT_NE(button->SelectedItem(), nullptr);
    EXPECT_EQ(button->SelectedItem()->title, "A4");
    EXPECT_TRUE(picks.empty());
}

TEST(PopUpButton, OnlyAPickRunsTheActionAndOutOfRangeSelectsNothing)
{
    std::vector<long> picks;
    Ref<PopUpButton> button = ThreeItems(&picks);
    button->SelectItemAtIndex(2);
    EXPECT_EQ(button->IndexOfSelectedItem(), 2);
    EXPECT_TRUE(picks.empty());

    button->PickItemAtIndex(1);
    EXPECT_EQ(picks, (std::vector<long>{1}));
    EXPECT_FALSE(button->SelectedItem()->data.has_value());

    for (long outside : {3L, 7L, -1L, -5L}) {
        button->PickItemAtIndex(outside); // no action for nothing picked
        button->SelectItemAtIndex(outside);
        EXPECT_EQ(button->IndexOfSelectedItem(), -1);
        EXPECT_EQ(button->SelectedItem(), nullptr);
    }
    EXPECT_EQ(picks, (std::vector<long>{1}));
}

TEST(PopUpButton, ItemsAreFoundByTheirData)
{
    std::vector<long> picks;
    Ref<PopUpButton> button = ThreeItems(&picks);
    EXPECT_EQ(button->IndexOfItemWithData("custom"), 2);
    EXPECT_EQ(button->IndexOfItemWithData("Separator"), -1); // a title is not data
    button->RemoveAllItems();
    EXPECT_EQ(button->IndexOfSelectedItem(), -1);
    EXPECT_EQ(button->NumberOfItems(), 0u);
}
