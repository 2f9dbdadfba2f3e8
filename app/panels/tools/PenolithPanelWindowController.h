// PenolithPanelWindowController_Make: what the panels' storyboard entries
// make: a window controller over a new panel window of `frame` and
// `styleMask` whose content view controller is `content`. Null when
// `content` is null or memory runs out. The controller owns the window, the
// window the content. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Geometry.h"
#include "kit/ViewController.h"
#include "kit/WindowController.h"

#include <cstdint>

foundation::Ref<kit::WindowController> PenolithPanelWindowController_Make(kit::ViewController* content, kit::Rect frame,
                                                                          uint32_t styleMask);
