// The fixed-modifier menu item: Command and Shift whatever was set, and the
// key equivalent matched with them.
#include "panels/tools/PenolithFixedModifierShortcutMenuItem.h"

#include "kit/Event.h"

#include <gtest/gtest.h>

using foundation::Ref;

namespace {

// Both character fields get the same text, so the modifier flags alone decide whether a match
// succeeds.
Ref<kit::Event> Key(const char* characters, uint32_t flags)
{
    kit::EventFields fields;
    fields.type = kit::EventType::KeyDown;
    fields.characters = characters;
    fields.charactersIgnoringModifiers = characters;
    fields.modifierFlags = flags;
    return kit::Event::Make(fields);
}

TEST(PenolithFixedModifierShortcutMenuItem, AnOptionShortcutReportsAndMatchesCommandShift)
{
    Ref<PenolithFixedModifierShortcutMenuItem> item =
        PenolithFixedModifierShortcutMenuItem::make("Show Palettes", "togglePalettes:", "p");
    item->SetKeyEquivalentModifierMask(kit::EventModifierFlagOption);
    // Asked through a base class pointer, so the fixed mask must also hold for callers that know
    // only kit::MenuItem.
    kit::MenuItem* plain = item.Get();
    EXPECT_EQ(plain->KeyEquivalentModifierMask(), kit::EventModifierFlagCommand | kit::EventModifierFlagShift);
    EXPECT_TRUE(plain->MatchesKeyEquivalent(
        Key("p", kit::EventModifierFlagCommand | kit::EventModifierFlagShift).Get()));
    // The mask has to match as a whole: neither the Option that was set nor Command without Shift
    // is enough.
    EXPECT_FALSE(plain->MatchesKeyEquivalent(Key("p", kit::EventModifierFlagOption).Get()));
    EXPECT_FALSE(plain->MatchesKeyEquivalent(Key("p", kit::EventModifierFlagCommand).Get()));
}

} // namespace
