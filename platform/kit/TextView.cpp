/*
 * Keeps the text, its look, the editing state and the rotation, and treats the peer as a display
 * of that model. Setters store the new value first and then call the peer's Sync, which reads it
 * back from the view. Typing runs the other way: the peer's editor changes, PeerTextDidChange
 * copies the result here, and NotifyChange tells the delegate. With no peer, InsertText edits the
 * stored text itself and ends in the same NotifyChange.
 */
#include "kit/TextView.h"

#include "kit/TextLayout.h"
#include "kit/TextViewPeer.h"

#include <QPainter>

#include <cmath>

namespace kit {

namespace {

constexpr double Pi = 3.14159265358979323846;

} // namespace

const foundation::Class* TextView::StaticClass()
{
    static const foundation::Class type("TextView", View::StaticClass(), {});
    return &type;
}

TextView::TextView(Rect frame) : View(frame) {}

TextView::~TextView() = default;

// The static cast relies on MakePeer creating nothing but a TextViewPeer. The result is null while
// the view has no peer, so callers test it.
static TextViewPeer* PeerOf(const TextView* view) { return static_cast<TextViewPeer*>(view->Peer()); }

void TextView::SetStringValue(const std::string& value)
{
    text = value;
    wholeSelected = false;
    // Sync marks the editor as syncing while it replaces the text, so this change is not reported
    // back as typing.
    if (TextViewPeer* peer = PeerOf(this))
        peer->Sync();
    SetNeedsDisplay(true);
}

void TextView::SetFont(const Font& value)
{
    font = value;
    if (TextViewPeer* peer = PeerOf(this))
        peer->Sync();
    SetNeedsDisplay(true);
}

void TextView::SetTextColor(Color value)
{
    color = value;
    if (TextViewPeer* peer = PeerOf(this))
        peer->Sync();
    SetNeedsDisplay(true);
}

void TextView::SetEditable(bool value)
{
    // Setting the same value again stops here, so the delegate hears of an ending only on a real
    // switch from editable to not.
    if (editable == value)
        return;
    editable = value;
    if (!editable)
        wholeSelected = false;
    if (TextViewPeer* peer = PeerOf(this))
        peer->Sync();
    if (!editable) {
        // The delegate may drop the last other reference to the view during its call; this one
        // keeps the view alive until the call returns.
        foundation::Ref<TextView> keep = foundation::RetainRef(this);
        if (delegate)
            delegate->textViewDidEndEditing(this);
    }
}

void TextView::SelectAll()
{
    if (!editable)
        return;
    wholeSelected = true;
    if (TextViewPeer* peer = PeerOf(this))
        peer->SelectAll();
}

void TextView::InsertText(const std::string& typed)
{
    if (!editable)
        return;
    if (TextViewPeer* peer = PeerOf(this)) {
        peer->InsertText(typed); // comes back through PeerTextDidChange
        wholeSelected = false;
        return;
    }
    // With "ab" stored, typing "c" gives "c" when the whole text is selected and "abc" otherwise.
    text = wholeSelected ? typed : text + typed;
    wholeSelected = false;
    NotifyChange();
}

void TextView::PeerTextDidChange(const std::string& value)
{
    // The editor also signals changes that leave the characters alone, such as formatting; those
    // must not reach the delegate.
    if (value == text)
        return;
    text = value;
    wholeSelected = false;
    NotifyChange();
}

void TextView::NotifyChange()
{
    foundation::Ref<TextView> keep = foundation::RetainRef(this);
    SetNeedsDisplay(true);
    if (delegate)
        delegate->textViewDidChange(this);
}

bool TextView::DoCommandBySelector(const std::string& selector)
{
    // Held across the whole method because the editable state is still read after the delegate has
    // run.
    foundation::Ref<TextView> keep = foundation::RetainRef(this);
    if (delegate && delegate->textViewDoCommandBySelector(this, selector))
        return true;
    if (selector == "insertNewline:" && editable) {
        SetEditable(false);
        return true;
    }
    return false;
}

void TextView::SetFrameCenterRotation(double degrees)
{
    // NaN would compare unequal to zero, count as turned and spoil every coordinate computed from
    // it, so non-finite angles become level.
    rotation = std::isfinite(degrees) ? degrees : 0.0;
    SyncPeerGeometry();
    if (TextViewPeer* peer = PeerOf(this))
        peer->Sync();
    SetNeedsDisplay(true);
}

// Bounding rectangle of the turned box about the same centre. The absolute sine and cosine keep
// both extents positive in every quadrant: a 100 by 20 frame becomes 20 by 100 at 90 degrees and
// about 84.9 square at 45.
Rect TextView::PeerFrame() const
{
    Rect frame = Frame();
    if (rotation == 0.0)
        return frame;
    double a = rotation * Pi / 180.0;
    double c = std::fabs(std::cos(a));
    double s = std::fabs(std::sin(a));
    double width = frame.size.width * c + frame.size.height * s;
    double height = frame.size.width * s + frame.size.height * c;
    return RectMake(RectMidX(frame) - width / 2, RectMidY(frame) - height / 2, width, height);
}

Size TextView::NaturalSize() const { return TextLayout_NaturalSize(text, font); }

void TextView::DrawText(QPainter* painter) const
{
    // The width is the unrotated frame's; any turning must already be in the painter, as the
    // peer's paint code arranges.
    TextLayout_Draw(painter, text, font, color, Frame().size.width);
}

View* TextView::HitTest(Point pointInSuperview)
{
    if (rotation == 0.0)
        return View::HitTest(pointInSuperview);
    // Turned back about the frame's centre, the point meets the unrotated box.
    Rect frame = Frame();
    double cx = RectMidX(frame);
    double cy = RectMidY(frame);
    double a = -rotation * Pi / 180.0;
    double dx = pointInSuperview.x - cx;
    double dy = pointInSuperview.y - cy;
    // For a 100 by 20 frame centred on (50, 10) and turned 90 degrees, the point (50, 50) turns
    // back to (90, 10), which is inside the level box.
    Point unturned = PointMake(cx + dx * std::cos(a) - dy * std::sin(a), cy + dx * std::sin(a) + dy * std::cos(a));
    return View::HitTest(unturned);
}

void TextView::MouseDown(Event* event)
{
    if (!editable)
        View::MouseDown(event);
}

void TextView::MouseDragged(Event* event)
{
    if (!editable)
        View::MouseDragged(event);
}

void TextView::MouseUp(Event* event)
{
    if (!editable)
        View::MouseUp(event);
}

std::unique_ptr<ViewPeer> TextView::MakePeer() { return std::make_unique<TextViewPeer>(this); }

} // namespace kit
