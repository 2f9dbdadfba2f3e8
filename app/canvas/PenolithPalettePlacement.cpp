/*
 * Keeps palette window frames as text, one entry per screen, in a dictionary under one defaults
 * key per class. Placing a window goes through the lookup in UsableFrame, which reads the screen's
 * entry, parses it and tests it against the screen; MoveToDefault takes over when that gives
 * nothing. Storing, forgetting and dropping an entry share one pattern: take a copy with
 * StoredCopy, edit the copy, set it back under the same key. Of these writers, StoreFrame alone
 * synchronizes the defaults afterwards.
 */
#include "canvas/PenolithPalettePlacement.h"

#include "foundation/Dictionary.h"
#include "foundation/String.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using foundation::Ref;

namespace {

std::string NumberText(double value)
{
    char text[64];
    // Seventeen significant digits bring a double back exactly when the text is read again. Whole
    // numbers stay short (10 gives "10"), while 0.1 becomes "0.10000000000000001"; the longest
    // result fits easily in 64 characters.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// A copy of the stored dictionary; null when the value is none or of another type.
Ref<foundation::Dictionary> StoredCopy(foundation::UserDefaults* defaults, const std::string& key)
{
    Ref<foundation::Dictionary> stored = defaults->DictionaryForKey(key);
    if (!stored)
        return nullptr;
    Ref<foundation::Dictionary> copy = foundation::Dictionary::Make();
    // The visitor receives the key first, but SetObjectForKey takes the value first, so the two
    // change places here.
    if (copy)
        stored->ForEach([&copy](foundation::Object* k, foundation::Object* value) { copy->SetObjectForKey(value, k); });
    return copy;
}

// Containment as the platform tests it: every edge inside, edges may touch.
bool FrameContains(kit::Rect outer, kit::Rect inner)
{
    // A screen spanning x 0 to 1440 holds a 400 wide frame at x 1040, whose right edge is exactly
    // 1440, but not one at 1041. The size tests are needed because the text reader accepts
    // negative widths and heights.
    return inner.origin.x >= kit::RectMinX(outer) && inner.origin.y >= kit::RectMinY(outer) &&
           kit::RectMaxX(inner) <= kit::RectMaxX(outer) && kit::RectMaxY(inner) <= kit::RectMaxY(outer) &&
           inner.size.width >= 0 && inner.size.height >= 0;
}

void MoveToDefault(kit::Window* window, kit::Screen* screen, kit::Point offset)
{
    kit::Rect frame = window->Frame();
    // The offset counts from the screen's own origin: with offset x 20, a screen starting at x
    // 1440 puts the window at 1460.
    frame.origin = kit::PointMake(screen->Frame().origin.x + offset.x, screen->Frame().origin.y + offset.y);
    window->SetFrame(frame);
}

} // namespace

std::string PenolithPalettePlacement_Key(const std::string& className) { return className + ".windowFrame"; }

std::string PenolithPalettePlacement_StringFromRect(kit::Rect rect)
{
    // A frame at 10, 20.5 with size 200 by 300 becomes "{{10, 20.5}, {200, 300}}", a form
    // RectFromString reads back.
    return "{{" + NumberText(rect.origin.x) + ", " + NumberText(rect.origin.y) + "}, {" +
           NumberText(rect.size.width) + ", " + NumberText(rect.size.height) + "}}";
}

std::optional<kit::Rect> PenolithPalettePlacement_RectFromString(const std::string& text)
{
    double x, y, w, h;
    int consumed = 0;
    // sscanf already returns 4 once the last number is read, even if the closing braces are
    // missing. %n is reached only after the braces match, so a consumed count still at 0 exposes
    // cut-off text. Text after the braces is not examined.
    if (std::sscanf(text.c_str(), " {{%lf ,%lf }, {%lf ,%lf }}%n", &x, &y, &w, &h, &consumed) != 4 || consumed == 0)
        return std::nullopt;
    // %lf also reads the words "inf" and "nan", so such values are refused before any rectangle
    // arithmetic uses them.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h))
        return std::nullopt;
    return kit::RectMake(x, y, w, h);
}

std::string PenolithPalettePlacement_ScreenKey(const kit::Screen* screen)
{
    return screen ? std::to_string(screen->Id()) : std::string();
}

namespace {

// The stored frame for the screen (with `keepSize`: the window's current
// size under the stored top-right corner) when the screen holds it; a stored
// frame it does not hold is forgotten.
std::optional<kit::Rect> UsableFrame(foundation::UserDefaults* defaults, const std::string& className,
                                     kit::Screen* screen, const kit::Size* keepSize)
{
    if (!defaults || !screen)
        return std::nullopt;
    std::string key = PenolithPalettePlacement_Key(className);
    std::string screenKey = PenolithPalettePlacement_ScreenKey(screen);
    Ref<foundation::Dictionary> frames = StoredCopy(defaults, key);
    foundation::Object* entry = frames ? frames->ObjectForKey(screenKey) : nullptr;
    // No dictionary and no entry for this screen both end here, before anything is written.
    if (!entry)
        return std::nullopt;
    auto* text = foundation::As<foundation::String>(entry);
    // An entry that is not a string, or whose text cannot be parsed, leaves this empty and is
    // dropped below like a frame that does not fit.
    std::optional<kit::Rect> stored =
        text ? PenolithPalettePlacement_RectFromString(std::string(text->View())) : std::nullopt;
    if (stored && keepSize) {
        // The right and top edges stay fixed, with y growing upwards. A stored {{100, 200}, {300,
        // 400}} has its corner at 400, 600; a current size of 250 by 350 therefore gives the
        // origin 150, 250. This comes before the containment test, so the test sees the frame the
        // window would really get.
        stored = kit::RectMake(stored->origin.x + stored->size.width - keepSize->width,
                               stored->origin.y + stored->size.height - keepSize->height, keepSize->width,
                               keepSize->height);
    }
    if (stored && FrameContains(screen->Frame(), *stored))
        return stored;
    frames->RemoveObjectForKey(screenKey);
    defaults->SetObjectForKey(frames.Get(), key);
    return std::nullopt;
}

void AddInScreen(foundation::UserDefaults* defaults, const std::string& className, kit::Window* window,
                 kit::Screen* screen, kit::Point defaultOffset, bool keepSize)
{
    if (!defaults || !window || !screen)
        return;
    // Taken before the window is moved. A pointer to this size selects the size-keeping lookup,
    // and a null pointer leaves the stored size as it is.
    kit::Size size = window->Frame().size;
    if (std::optional<kit::Rect> stored = UsableFrame(defaults, className, screen, keepSize ? &size : nullptr)) {
        window->SetFrame(*stored);
        return;
    }
    MoveToDefault(window, screen, defaultOffset);
}

} // namespace

void PenolithPalettePlacement_AddInScreen(foundation::UserDefaults* defaults, const std::string& className,
                                          kit::Window* window, kit::Screen* screen, kit::Point defaultOffset)
{
    AddInScreen(defaults, className, window, screen, defaultOffset, false);
}

void PenolithPalettePlacement_AddInScreenKeepingSize(foundation::UserDefaults* defaults, const std::string& className,
                                                     kit::Window* window, kit::Screen* screen, kit::Point defaultOffset)
{
    AddInScreen(defaults, className, window, screen, defaultOffset, true);
}

// More than a query: an entry that cannot be used is removed from the defaults during the call.
std::optional<kit::Rect> PenolithPalettePlacement_UsableFrame(foundation::UserDefaults* defaults,
                                                               const std::string& className, kit::Screen* screen)
{
    return UsableFrame(defaults, className, screen, nullptr);
}

void PenolithPalettePlacement_StoreFrame(foundation::UserDefaults* defaults, const std::string& className,
                                         kit::Window* window)
{
    if (!defaults || !window)
        return;
    // The window itself says which screen it is on, so a palette dragged to another display is
    // filed under that one, and the entry of the screen it left stays as it was.
    Ref<kit::Screen> screen = window->GetScreen();
    if (!screen)
        return;
    std::string key = PenolithPalettePlacement_Key(className);
    Ref<foundation::Dictionary> frames = StoredCopy(defaults, key);
    if (!frames)
        frames = foundation::Dictionary::Make();
    if (!frames)
        return;
    // The temporary string lives until the end of this statement, so the pointer from Get is valid
    // throughout the call.
    frames->SetObjectForKey(foundation::String::Make(PenolithPalettePlacement_StringFromRect(window->Frame())).Get(),
                            PenolithPalettePlacement_ScreenKey(screen.Get()));
    defaults->SetObjectForKey(frames.Get(), key);
    defaults->Synchronize();
}

void PenolithPalettePlacement_Forget(foundation::UserDefaults* defaults, const std::string& className,
                                     kit::Screen* screen)
{
    if (!defaults || !screen)
        return;
    std::string key = PenolithPalettePlacement_Key(className);
    Ref<foundation::Dictionary> frames = StoredCopy(defaults, key);
    if (frames) {
        frames->RemoveObjectForKey(PenolithPalettePlacement_ScreenKey(screen));
        // Set back even if the screen had no entry. Removing the last entry leaves an empty
        // dictionary under the key, not a missing key.
        defaults->SetObjectForKey(frames.Get(), key);
    } else {
        defaults->RemoveObjectForKey(key);
    }
}

void PenolithPalettePlacement_Reset(foundation::UserDefaults* defaults, const std::string& className,
                                    kit::Window* window, kit::Screen* screen, kit::Point defaultOffset)
{
    if (!defaults || !window || !screen)
        return;
    // The default frame is not stored in place of the old one, so later placements on this screen
    // use the offset they are given until StoreFrame runs again.
    PenolithPalettePlacement_Forget(defaults, className, screen);
    MoveToDefault(window, screen, defaultOffset);
}
