/*
 * Registers controller factories under a pair of names, the storyboard's and the controller's
 * identifier, and then asks for controllers by the same pair. Each request runs the factory again
 * and hands back what it returns, so an empty result reaches the caller as none. A storyboard is
 * found by name only while something is registered under it, and names that cannot be found show
 * up in the log.
 */
#include "DocumentTestSupport.h"

#include "kit/Storyboard.h"

using foundation::Ref;
using kit::Storyboard;

class StoryboardTest : public DocumentTestBase {};

TEST_F(StoryboardTest, RegisteredPairsMakeANewControllerEachTime)
{
    int made = 0;
    // The factory counts through a reference to a local, so it must not be called once this test
    // has ended.
    Storyboard::RegisterWindowController("DocumentWindowController", "Document Window Controller", [&made]() {
        ++made;
        return foundation::MakeRef<kit::WindowController>();
    });
    Storyboard::RegisterViewController("Palette", "Palette View", []() { return foundation::MakeRef<kit::ViewController>(); });

    Ref<kit::WindowController> first =
        kit::Storyboard_InstantiateWindowController("DocumentWindowController", "Document Window Controller");
    Ref<kit::WindowController> second =
        kit::Storyboard_InstantiateWindowController("DocumentWindowController", "Document Window Controller");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(kit::Storyboard_InstantiateViewController("Palette", "Palette View"));
}

TEST_F(StoryboardTest, UnregisteredOrMismatchedPairsAnswerNoneAndAreLogged)
{
    Storyboard::RegisterViewController("Palette", "Palette View", []() { return foundation::MakeRef<kit::ViewController>(); });
    Storyboard::RegisterWindowController("Empty", "Makes None", []() { return Ref<kit::WindowController>(); });

    EXPECT_FALSE(Storyboard::StoryboardWithName("PenolithLayerPanelViewController"));
    EXPECT_TRUE(Logged("PenolithLayerPanelViewController"));
    EXPECT_FALSE(kit::Storyboard_InstantiateViewController("Palette", "Other View"));
    EXPECT_TRUE(Logged("Other View"));
    // The identifier names a view controller, not a window controller.
    EXPECT_FALSE(kit::Storyboard_InstantiateWindowController("Palette", "Palette View"));
    EXPECT_FALSE(kit::Storyboard_InstantiateWindowController("Empty", "Makes None"));

    // This was the only pair registered here under "Palette", so the storyboard's name stops
    // resolving along with it.
    Storyboard::Unregister("Palette", "Palette View");
    EXPECT_FALSE(Storyboard::IsRegistered("Palette", "Palette View"));
    EXPECT_FALSE(Storyboard::StoryboardWithName("Palette"));
}

TEST_F(StoryboardTest, AFactoryMayRegisterWhileItRuns)
{
    // The factory replaces its own entry while it is running, so the lookup must not depend on
    // that entry staying in place during the call. The first request still gets the outer
    // factory's controller; the second runs the inner one and gets none.
    Storyboard::RegisterWindowController("Board", "Self", []() {
        Storyboard::RegisterWindowController("Board", "Self", []() { return Ref<kit::WindowController>(); });
        return foundation::MakeRef<kit::WindowController>();
    });
    EXPECT_TRUE(kit::Storyboard_InstantiateWindowController("Board", "Self"));
    EXPECT_FALSE(kit::Storyboard_InstantiateWindowController("Board", "Self"));
}
