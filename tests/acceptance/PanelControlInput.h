// What the panel scenarios do with the mouse and the keys beyond the
// harness's clicks: presses, drags and long presses at a point of a panel's
// control, modifier keys held down and let go, and the stroke colour read
// from the canvas. The points are in the control's own coordinates (points,
// y upwards as the kit measures); events go through the window system's
// entry, as the harness sends them.
#pragma once

#include "acceptance/AcceptanceHarness.h"

#include <QColor>
#include <QImage>

#include <functional>
#include <string>

namespace kit {
class View;
struct Point;
} // namespace kit

namespace acceptance {

using ViewFinder = std::function<kit::View*()>;

// Presses the left button at (fx, fy), fractions of the control's width and
// height from its bottom left, moves through `path` (the same fractions,
// which may lie outside the control) and releases at its last point;
// `holdSeconds` waits with the button down before moving (a long press).
// Answers false (a test failure) when the control is not shown.
bool PanelInput_Drag(User& user, const ViewFinder& find, double fx, double fy,
                     const std::vector<std::pair<double, double>>& path, double holdSeconds = 0,
                     Qt::MouseButton button = Qt::LeftButton);
bool PanelInput_Click(User& user, const ViewFinder& find, double fx, double fy,
                      Qt::MouseButton button = Qt::LeftButton);

// The colour shown at (fx, fy) of the control, as drawn on screen.
QColor PanelInput_ColourAt(User& user, const ViewFinder& find, double fx, double fy);
// The same inside a WaitUntil condition (on the program's thread).
QColor PanelInput_ColourAtNow(const ViewFinder& find, double fx, double fy);

// A key of the window system's keyboard pressed or let go ("Super_L",
// "Alt_L"), as another X client types it: it goes to the window that has
// the keyboard, and the pointer's events report it held.
void PanelInput_KeyDown(User& user, const std::string& keysym);
void PanelInput_KeyUp(User& user, const std::string& keysym);
// The window of the control shown by `find` given the keyboard, as a window
// manager does when the person clicks it.
void PanelInput_GiveKeyboardTo(User& user, const ViewFinder& find);
// The window system's pointer moved over the canvas at (x, y), as a hand
// moves the mouse (another X client moves it).
void PanelInput_MovePointerToCanvas(User& user, double x, double y);

// The typical colour of the pixels that differ clearly between two canvas
// images (the median of each channel), invalid when too few differ.
QColor PanelInput_StrokeColour(const QImage& before, const QImage& after);
// Draws a stroke across the canvas at height `y` and answers its colour.
QColor PanelInput_NextStrokeColour(User& user, double y);

// Distance of two colours (sum of channel differences).
int PanelInput_Distance(const QColor& a, const QColor& b);

} // namespace acceptance
