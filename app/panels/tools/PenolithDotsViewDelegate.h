// PenolithDotsViewDelegate: what a row of page dots (PenolithDotsView)
// suggests to its delegate. The one method is optional: the default does
// nothing.
//
//   dotsViewSuggestsToSetCurrentIndex   a click asked for the page `index`
//                                       (the previous or the next one); the
//                                       delegate decides, sets the dots'
//                                       index and redraws them
// Main thread only.
#pragma once

class PenolithDotsView;

class PenolithDotsViewDelegate {
public:
    virtual ~PenolithDotsViewDelegate() = default;
    // dotsView:suggestsToSetCurrentIndex:
    virtual void dotsViewSuggestsToSetCurrentIndex(PenolithDotsView* dotsView, long index) {}
};
