// CompositeWindows: box-sized stand-ins for the compositing layers, with
// which a frame composites a small rectangle of the document.
//
// On llvmpipe a pass into a framebuffer costs its tiles whatever the
// scissor leaves of it: the three document-sized compositing layers of a
// 4096 x 4096 document made each pass of a stroke frame's composite cost
// about as much as a pass over a few million pixels. The windows are three
// layers of one size, at least the rectangle's box, each standing in for
// the box of a compositing layer (Layer_SetWindow): the passes draw the
// same pixels into them, and the result is copied into the kept composite.
// They are kept and grown to the largest box asked for, within
// CompositeWindows_MaximumPixels.
//
// Ownership: the module owns the three layers; CompositeWindows_TearDown
// frees them (with the document). Engine thread, GL context current.
#pragma once

#include <cstdint>

struct Layer;

// Set (by tests) to composite every rectangle in the compositing layers
// themselves: the reference the windows are compared with.
extern bool compositeWindowsDisabled;

constexpr int64_t CompositeWindows_MaximumPixels = int64_t{1} << 21;

struct CompositeWindowSet {
    Layer* pair[2];
    Layer* temp;
};

// Three layers of one size, at least width x height pixels, in *set; false
// when disabled, the box is empty or above the limit, or a layer cannot be
// made.
bool CompositeWindows_Get(int32_t width, int32_t height, CompositeWindowSet* set);
void CompositeWindows_TearDown();
