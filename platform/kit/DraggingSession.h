// DraggingSession: a drag that starts at one of the application's views
// (the drag source side; DraggingInfo.h is the destination side), and the
// pointer's hiding while a drag moves.
//
// A source view starts a session with the items it drags, each a pasteboard
// item of named text types, the frame the item's picture starts at (in the
// source view's coordinates) and that picture. The source object is told
// when the session begins and ends, and is asked which operations it allows.
//
// With a display the toolkit runs the drag (it returns when the drag ends:
// the destination views get the drop through their peers). Without a
// display nothing moves: the session is kept as the last one (tests read it
// and end it with DraggingSession_EndLast).
//
// Cursor_SetHidden hides or shows the pointer (the last call holds, calls
// are not counted); without a display it only keeps the flag.
// Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Geometry.h"
#include "kit/Image.h"
#include "kit/Pasteboard.h"

#include <vector>

namespace kit {

class Event;
class View;

enum class DraggingContext { OutsideApplication = 0, WithinApplication = 1 };

class DraggingSource {
public:
    virtual int SourceOperationMaskForContext(DraggingContext context) = 0;
    virtual void DraggingSessionWillBegin() {}
    // `operation`: the mask bit the destination took, 0 when none.
    virtual void DraggingSessionEnded(int operation) {}

protected:
    ~DraggingSource() = default;
};

struct DraggingItem {
    foundation::Ref<PasteboardItem> item;
    Rect draggingFrame;
    foundation::Ref<Image> contents;
};

// False (and nothing starts) without a source view, a source object or an
// item with a pasteboard item. The source object is borrowed for the
// session: it must outlive it.
bool DraggingSession_Begin(View* view, Event* event, std::vector<DraggingItem> items, DraggingSource* source);

// The headless record of the last session begun without a display.
struct DraggingSessionRecord {
    foundation::Ref<View> view;
    std::vector<DraggingItem> items;
    DraggingSource* source = nullptr;
};
// Null when there is none (or it was ended).
const DraggingSessionRecord* DraggingSession_Last();
// Ends the last headless session with `operation`; nothing without one.
void DraggingSession_EndLast(int operation);

void Cursor_SetHidden(bool hidden);
bool Cursor_IsHidden();

} // namespace kit
