// Appearance observers: the single observer and the added ones all hear a
// change, a removed one no longer does, and one may remove itself while
// being told.
#include "kit/Application.h"

#include <gtest/gtest.h>

#include <string>

using namespace kit;

TEST(ApplicationAppearance, EveryObserverHearsAChangeUntilRemoved)
{
    std::string heard;
    Application_SetAppearanceObserver([&heard] { heard += "s"; });
    uint64_t a = Application_AddAppearanceObserver([&heard] { heard += "a"; });
    uint64_t b = 0;
    b = Application_AddAppearanceObserver([&heard, &b] {
        heard += "b";
        Application_RemoveAppearanceObserver(b);
    });
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    Application_NotifyAppearanceChanged();
    EXPECT_EQ(heard, "sab");
    Application_NotifyAppearanceChanged(); // b removed itself
    EXPECT_EQ(heard, "sabsa");
    Application_RemoveAppearanceObserver(a);
    Application_RemoveAppearanceObserver(12345); // unknown: nothing
    Application_SetAppearanceObserver(nullptr);
    Application_NotifyAppearanceChanged();
    EXPECT_EQ(heard, "sabsa");
}
