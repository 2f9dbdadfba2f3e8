// PenolithPalettePlacement: how a floating palette keeps its window frame
// per screen in the user defaults.
//
// Key: the palette controller's class name with the extension "windowFrame"
// ("PenolithSymmetryPickerViewController.windowFrame"). Value: a dictionary
// from the screen's number (the decimal text of its id, the platform's
// "NSScreenNumber") to the frame as rectangle text ("{{x, y}, {w, h}}").
// A palette's default place is its screen frame's origin plus the palette's
// default offset; the window keeps its size there.
//
//   AddInScreen   restores the frame stored for `screen` when the screen's
//                 frame contains it; a stored frame that no longer fits is
//                 removed (the rest stored back) and the window goes to
//                 the default place, as it does with nothing stored
//   AddInScreenKeepingSize
//                 the same for a palette whose size follows its content
//                 (the layer panel): the stored frame is first replaced by
//                 the window's current size under its top-right corner
//   StoreFrame    the palette was moved: its current frame becomes the entry
//                 of the screen it is on now (a value that is no dictionary
//                 is replaced by a one-entry dictionary); synchronized
//   Reset         removes `screen`'s entry (the whole key when the value is
//                 no dictionary) and moves the window to the default place
//
// A null window or screen does nothing. Stored values are never changed in
// place: a changed copy is stored. Main thread only.
#pragma once

#include "foundation/UserDefaults.h"
#include "kit/Geometry.h"
#include "kit/Screen.h"
#include "kit/Window.h"

#include <optional>
#include <string>

std::string PenolithPalettePlacement_Key(const std::string& className);
// The platform's rectangle text and its reading (numbers may be negative or
// fractional); nothing for text of another form.
std::string PenolithPalettePlacement_StringFromRect(kit::Rect rect);
std::optional<kit::Rect> PenolithPalettePlacement_RectFromString(const std::string& text);
// The entry key of a screen: the decimal text of its id.
std::string PenolithPalettePlacement_ScreenKey(const kit::Screen* screen);

// The frame stored for `screen` when the screen's frame contains it; a
// stored frame that no longer fits is removed (the rest stored back), and
// none is answered, as with nothing stored. For palettes that place
// themselves from the stored frame (AddInScreen is this plus the move).
std::optional<kit::Rect> PenolithPalettePlacement_UsableFrame(foundation::UserDefaults* defaults,
                                                               const std::string& className, kit::Screen* screen);
// Reset's forgetting alone: `screen`'s entry removed, the whole key when the
// value is no dictionary.
void PenolithPalettePlacement_Forget(foundation::UserDefaults* defaults, const std::string& className,
                                     kit::Screen* screen);
void PenolithPalettePlacement_AddInScreen(foundation::UserDefaults* defaults, const std::string& className,
                                          kit::Window* window, kit::Screen* screen, kit::Point defaultOffset);
void PenolithPalettePlacement_AddInScreenKeepingSize(foundation::UserDefaults* defaults, const std::string& className,
                                                     kit::Window* window, kit::Screen* screen, kit::Point defaultOffset);
void PenolithPalettePlacement_StoreFrame(foundation::UserDefaults* defaults, const std::string& className,
                                         kit::Window* window);
void PenolithPalettePlacement_Reset(foundation::UserDefaults* defaults, const std::string& className,
                                    kit::Window* window, kit::Screen* screen, kit::Point defaultOffset);
