// PenolithScrollViewDelegate: what a paging scroll view (PenolithScrollView)
// tells its delegate. The one method is optional: the default does nothing.
//
//   scrollViewContentOffsetDidChange  after every change of the content
//                                     view's frame: each offset or size set
//                                     without animation and each animation
//                                     step, with the new offset
// Main thread only.
#pragma once

#include "kit/Geometry.h"

class PenolithScrollView;

class PenolithScrollViewDelegate {
public:
    virtual ~PenolithScrollViewDelegate() = default;
    // scrollView:contentOffsetDidChange:
    virtual void scrollViewContentOffsetDidChange(PenolithScrollView* scrollView, kit::Point offset) {}
};
