// PenolithSplashScreen: the splash window shown once per run before the
// first document: the storyboard "SplashScreenWindowController" with the
// window controller "Splash Screen Window Controller" (a borderless window
// centred on the main screen showing the application's name), and its fade.
//
// PenolithSplashScreen_Register puts the controller into the storyboard
// registry (the document controller's set-up does it). The document
// controller runs the window modally and, PenolithSplashScreen_ShowSeconds
// later, fades it out with PenolithSplashScreen_FadeOut: the window's alpha
// goes from its value to 0 in PenolithSplashScreen_FadeSeconds (steps of
// 1/60 s on the main run loop, in every mode, so that they run inside the
// modal run), then `done` is called. The fade keeps the window alive until
// it is done. Main thread only.
#pragma once

#include "kit/Window.h"

#include <functional>

extern const char* const PenolithSplashScreen_StoryboardName; // "SplashScreenWindowController"
extern const char* const PenolithSplashScreen_Identifier;     // "Splash Screen Window Controller"
constexpr double PenolithSplashScreen_ShowSeconds = 2.0;
// The platform's default animation duration.
constexpr double PenolithSplashScreen_FadeSeconds = 0.25;

void PenolithSplashScreen_Register();
void PenolithSplashScreen_FadeOut(kit::Window* window, std::function<void()> done);
