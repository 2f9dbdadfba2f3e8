// The pop-up button's selection without a display: what selects, what runs
// the action, indexes out of range, and items that leave the menu.
#include "kit/PopUpButton.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kit;
using foundation::Ref;

namespace {

// The action keeps the raw picks pointer, so the vector must outlive the button; each test
// declares it first for that reason. Each entry is the index selected at the moment the action
// runs, so a pick has to change the selection before it calls the action.
Ref<PopUpButton> ThreeItems(std::vector<long>* picks)
{
    Ref<PopUpButton> button = PopUpButton::Make();
    button->AddItemWithTitle("A4");
    button->AddItemWithTitle("Letter");
    button->AddItemWithTitle("Custom");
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
    EXPECT_EQ(button->SelectedItem()->Title(), "A4");
    EXPECT_EQ(button->GetMenu()->NumberOfItems(), 3);
    EXPECT_TRUE(picks.empty());
}

TEST(PopUpButton, OnlyAPickRunsTheActionAndOutOfRangeSelectsNothing)
{
    std::vector<long> picks;
    Ref<PopUpButton> button = ThreeItems(&picks);
    // Selecting from code moves the selection to 2 but leaves picks empty; only PickItemAtIndex
    // stands for the user's choice.
    button->SelectItemAtIndex(2);
    EXPECT_EQ(button->IndexOfSelectedItem(), 2);
    EXPECT_TRUE(picks.empty());

    button->PickItemAtIndex(1);
    EXPECT_EQ(picks, (std::vector<long>{1}));

    // With three items the valid indexes are 0 to 2, so 3 is the first one past the end. Both
    // calls clear the selection instead of keeping the old one, and picks still holds just the 1
    // from before the loop.
    for (long outside : {3L, 7L, -1L, -5L}) {
        button->PickItemAtIndex(outside); // no action for nothing picked
        button->SelectItemAtIndex(outside);
        EXPECT_EQ(button->IndexOfSelectedItem(), -1);
        EXPECT_EQ(button->SelectedItem(), nullptr);
    }
    EXPECT_EQ(picks, (std::vector<long>{1}));
}

TEST(PopUpButton, AnItemThatLeavesTheMenuIsNoLongerSelected)
{
    std::vector<long> picks;
    Ref<PopUpButton> button = ThreeItems(&picks);
    button->SelectItemAtIndex(1);
    // Holds a reference across the removal, so the pointer does not depend on the one the menu
    // gives up.
    Ref<MenuItem> letter = foundation::RetainRef(button->SelectedItem());
    button->GetMenu()->RemoveItem(letter.Get());
    EXPECT_EQ(button->IndexOfSelectedItem(), -1);
    // An item in another menu is refused.
    Ref<Menu> other = Menu::Make();
    MenuItem* elsewhere = other->AddItemWithTitle("elsewhere");
    // The refused item leaves the count at 2, the three items less the removed one.
    EXPECT_FALSE(button->AddItem(elsewhere));
    EXPECT_EQ(button->NumberOfItems(), 2);
    button->RemoveAllItems();
    EXPECT_EQ(button->IndexOfSelectedItem(), -1);
    EXPECT_EQ(button->NumberOfItems(), 0);
}
