/*
 * Keeps a tree of y-up rectangles in step with a parallel tree of toolkit widgets, and routes
 * drawing, hit testing and input through it. Changes to the tree are stored in the view first and
 * then carried to the widgets by SyncPeerGeometry (position) and ApplyLayerToPeer (mask); without
 * a peer only the stored state changes, and RealizePeers applies it later. Drawing done here ends
 * in DrawThroughLayer, under one depth count shared by all views that refuses nested synchronous
 * draws. Code that can run overrides mostly holds a reference to the view or walks a copy of its
 * subviews, since an override may change the tree.
 */
#include "kit/View.h"

#include "kit/GraphicsContext.h"
#include "kit/KitLog.h"
#include "kit/Layer.h"
#include "kit/TrackingArea.h"
#include "kit/Window.h"
#include "kit/WidgetViewPeer.h"

#include <QPainterPath>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Counts the DrawingScopes alive across all views, so one view's draw can tell that another's is
// still running. It is a plain int: drawing has to stay on one thread.
int drawingDepth = 0;

// Keeps the count raised for the length of a draw and lowers it on every way out, an exception
// from DrawRect included.
struct DrawingScope {
    DrawingScope() { ++drawingDepth; }
    ~DrawingScope() { --drawingDepth; }
};

// One axis of the platform's autoresizing rule: the change of the
// superview's size is shared equally among the flexible parts.
void ResizeAxis(double& origin, double& length, double oldSuper, double newSuper, bool minFlexible,
                bool lengthFlexible, bool maxFlexible)
{
    double delta = newSuper - oldSuper;
    int parts = (minFlexible ? 1 : 0) + (lengthFlexible ? 1 : 0) + (maxFlexible ? 1 : 0);
    if (parts == 0 || delta == 0.0)
        return;
    // With a superview growing from 100 to 130 and the near margin and the length both flexible,
    // the share is 15: the origin moves by 15 and the length grows by 15. A flexible far margin
    // takes its share just by being counted in parts.
    double share = delta / parts;
    if (minFlexible)
        origin += share;
    // The clamp loses what was cut: a length of 10 shrunk by 30 becomes 0, and growing by 30 again
    // makes it 30, not 10.
    if (lengthFlexible)
        length = std::max(0.0, length + share);
}

} // namespace

const foundation::Class* View::StaticClass()
{
    static const foundation::Class type("View", foundation::Object::StaticClass(), {});
    return &type;
}

View::View(Rect frame) : frame(frame) {}

View::~View()
{
    // Child widgets go before this view's widget, which would delete them.
    RealizePeers(nullptr);
    // The layer is reference counted and may outlive the view, so it must stop pointing here.
    if (layer)
        layer->SetOwningView(nullptr);
    // Subviews retained elsewhere live on, and their plain back pointer would dangle.
    for (const foundation::Ref<View>& child : subviews)
        child->superview = nullptr;
    if (window)
        window->ViewWillDisappear(this);
}

void View::SetFrame(Rect newFrame)
{
    Size oldSize = frame.size;
    frame = newFrame;
    // A pure move skips this. On a size change the subviews get their new frames first, because
    // the mask set by ApplyLayerToPeer may be built from them.
    if (!SizeEqual(oldSize, frame.size)) {
        ResizeSubviewsWithOldSize(oldSize);
        UpdateTrackingAreas();
        ApplyLayerToPeer();
    }
    SyncPeerGeometry();
}

void View::SetFrameOrigin(Point origin) { SetFrame(Rect{origin, frame.size}); }

void View::SetFrameSize(Size size) { SetFrame(Rect{frame.origin, size}); }

// Scrolls the content: the frame stays and the subviews' widgets shift the other way. With a
// bounds origin of y 20, a subview at y 20 sits on the view's bottom edge.
void View::SetBoundsOrigin(Point origin)
{
    boundsOrigin = origin;
    for (const foundation::Ref<View>& child : subviews)
        child->SyncPeerGeometry();
}

void View::ResizeSubviewsWithOldSize(Size oldSize)
{
    for (const foundation::Ref<View>& child : subviews)
        child->Autoresize(oldSize, frame.size);
    // Needed even for subviews whose frames did not change, since the toolkit counts from the top.
    // A fixed subview at y 0, 20 high, in a superview growing from 100 to 130 keeps its frame, but
    // its widget's top moves from 80 to 110.
    for (const foundation::Ref<View>& child : subviews)
        child->SyncPeerGeometry();
}

void View::Autoresize(Size oldSuperSize, Size newSuperSize)
{
    if (autoresizingMask == ViewNotSizable)
        return;
    Rect next = frame;
    ResizeAxis(next.origin.x, next.size.width, oldSuperSize.width, newSuperSize.width,
               autoresizingMask & ViewMinXMargin, autoresizingMask & ViewWidthSizable,
               autoresizingMask & ViewMaxXMargin);
    ResizeAxis(next.origin.y, next.size.height, oldSuperSize.height, newSuperSize.height,
               autoresizingMask & ViewMinYMargin, autoresizingMask & ViewHeightSizable,
               autoresizingMask & ViewMaxYMargin);
    // Goes through SetFrame so that a size change carries on into this view's own subviews.
    SetFrame(next);
}

void View::AddSubview(View* view)
{
    // Refuses the view itself and its ancestors, which would close a loop in the tree.
    if (!view || view == this || IsDescendantOf(view))
        return;
    // Leaving the old superview drops that list's reference, which may be the last one.
    foundation::Ref<View> keep = foundation::RetainRef(view);
    view->RemoveFromSuperview();
    subviews.push_back(keep);
    view->superview = this;
    view->SetWindowRecursively(window);
    // Without a peer here the subview gets none yet; RealizePeers reaches it when this view is
    // realized.
    if (peer)
        view->RealizePeers(peer->Widget());
}

void View::AddSubviewPositioned(View* view, Ordering place, View* relativeTo)
{
    if (!view || view == this || IsDescendantOf(view))
        return;
    foundation::Ref<View> keep = foundation::RetainRef(view);
    view->RemoveFromSuperview();
    // Searched only after the removal, which may have shifted this very list. If relativeTo is the
    // view being added, it is no longer found and counts as absent.
    auto at = std::find_if(subviews.begin(), subviews.end(),
                           [relativeTo](const foundation::Ref<View>& v) { return v.Get() == relativeTo; });
    if (at == subviews.end())
        at = place == Ordering::Below ? subviews.begin() : subviews.end();
    else if (place == Ordering::Above)
        ++at;
    // insert puts the view before `at`, which is why Above stepped one further: in a list A, B,
    // both "above A" and "below B" give A, view, B.
    subviews.insert(at, keep);
    view->superview = this;
    view->SetWindowRecursively(window);
    if (!peer)
        return;
    view->RealizePeers(peer->Widget());
    // The toolkit stacks a new child on top: raise every child in the
    // list's order so that the widgets' stacking follows it.
    for (const foundation::Ref<View>& subview : subviews)
        if (ViewPeer* child = subview->Peer())
            child->Widget()->raise();
}

void View::RemoveFromSuperview()
{
    View* parent = superview;
    if (!parent)
        return;
    // The superview's list may hold the last reference; this one keeps the view alive until the
    // method ends.
    foundation::Ref<View> keep = foundation::RetainRef(this);
    RealizePeers(nullptr);
    SetWindowRecursively(nullptr);
    superview = nullptr;
    auto& list = parent->subviews;
    list.erase(std::remove_if(list.begin(), list.end(), [this](const foundation::Ref<View>& v) { return v.Get() == this; }),
               list.end());
    // The parent's widget also covered this view's area, so it is placed again around the subviews
    // that remain.
    if (parent->LetsSubviewsOut())
        parent->SyncPeerGeometry();
}

// A view counts as its own descendant; a null `other` answers false.
bool View::IsDescendantOf(const View* other) const
{
    for (const View* v = this; v; v = v->superview)
        if (v == other)
            return true;
    return false;
}

void View::SetWindowRecursively(Window* newWindow)
{
    // Relies on a subtree sharing one window: when this view's is already right, its subviews are
    // not looked at.
    if (window == newWindow)
        return;
    // The old window is told while `window` still names it and before the subviews are detached.
    if (window)
        window->ViewWillDisappear(this);
    window = newWindow;
    for (const foundation::Ref<View>& child : subviews)
        child->SetWindowRecursively(newWindow);
    // The whole subtree below has its new window by now, so overrides of these two hooks can count
    // on it. Subviews' hooks run before their superview's.
    UpdateTrackingAreas();
    ViewDidMoveToWindow();
}

void View::SetAlphaValue(double value)
{
    // NaN is caught first because clamp's comparisons with it are false, which would let it
    // through.
    alphaValue = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    SetNeedsDisplay(true);
}

void View::AddTrackingArea(TrackingArea* area)
{
    if (!area)
        return;
    // An area added twice is kept once.
    for (const foundation::Ref<TrackingArea>& kept : trackingAreas)
        if (kept.Get() == area)
            return;
    trackingAreas.push_back(foundation::RetainRef(area));
}

void View::RemoveTrackingArea(TrackingArea* area)
{
    trackingAreas.erase(std::remove_if(trackingAreas.begin(), trackingAreas.end(),
                                       [area](const foundation::Ref<TrackingArea>& kept) { return kept.Get() == area; }),
                        trackingAreas.end());
}

void View::SetHidden(bool flag)
{
    if (hidden == flag)
        return;
    hidden = flag;
    if (peer)
        peer->Widget()->setVisible(!hidden);
    // A hidden subview no longer reaches out of its superview.
    if (superview && superview->LetsSubviewsOut())
        superview->SyncPeerGeometry();
}

bool View::IsHiddenOrHasHiddenAncestor() const
{
    for (const View* v = this; v; v = v->superview)
        if (v->hidden)
            return true;
    return false;
}

void View::SetNeedsDisplay(bool flag)
{
    needsDisplay = flag;
    // Passing false just clears the mark; nothing is sent to the peer.
    if (flag && peer)
        peer->Update();
}

bool View::IsDrawingAnyView() { return drawingDepth > 0; }

bool View::Display()
{
    if (drawingDepth > 0) {
        KitLog("View.display: refused inside another view's drawing; drawn at the next turn instead");
        SetNeedsDisplay(true);
        return false;
    }
    // Drawing runs overridable code, which may drop the last other reference to this view.
    foundation::Ref<View> keep = foundation::RetainRef(this);
    // Cleared first: a request made while drawing stays for the next turn.
    needsDisplay = false;
    // When the peer cannot draw now, or there is none, this view and its visible subviews are
    // drawn directly below.
    if (peer && peer->DisplayNow())
        return true;
    {
        // This scope must close before the subviews are drawn: left open, it would make each
        // child's Display take the refusal above.
        DrawingScope scope;
        DrawThroughLayer(Bounds());
    }
    // Walks a copy, so a DrawRect may add or remove subviews; the copied references keep removed
    // ones alive until the loop ends.
    for (const foundation::Ref<View>& child : std::vector<foundation::Ref<View>>(subviews))
        if (!child->hidden)
            child->Display();
    return true;
}

void View::DrawForPeer(Rect dirtyRect)
{
    // The depth is raised but not checked, so a peer's paint goes ahead while a Display called
    // from within its DrawRect is refused.
    DrawingScope scope;
    needsDisplay = false;
    DrawThroughLayer(dirtyRect);
}

void View::DrawThroughLayer(Rect dirtyRect)
{
    Layer* used = GetLayer();
    GraphicsContext* context = GraphicsContext_Current();
    // Without a current context there is nothing to paint the layer with, but DrawRect still runs
    // for its logic.
    if (!used || !context) {
        DrawRect(dirtyRect);
        return;
    }
    Rect bounds = Bounds();
    double radius = used->CornerRadius();
    // The background fills the whole bounds, not just dirtyRect, so that the rounded corners keep
    // their shape.
    if (used->BackgroundColor()) {
        context->SetFillColor(*used->BackgroundColor());
        context->AppendRoundedRect(bounds, radius, radius);
        context->FillPath();
    }
    DrawRect(dirtyRect);
    double width = used->BorderWidth();
    if (width > 0.0 && used->BorderColor().alpha > 0.0) {
        // A stroke is centred on its path, so the path moves in by half the border's width to keep
        // the border within the bounds: a width of 2 in bounds 100 wide gives an inset of 1 and a
        // path 98 wide.
        Rect inset = RectMake(bounds.origin.x + width / 2, bounds.origin.y + width / 2, bounds.size.width - width,
                              bounds.size.height - width);
        context->SetStrokeColor(used->BorderColor());
        context->SetLineWidth(width);
        context->AppendRoundedRect(inset, radius, radius);
        context->StrokePath();
        // Leaves the line width at 1, not at what it was before the border.
        context->SetLineWidth(1.0);
    }
}

void View::SetWantsLayer(bool wants)
{
    if (wants && !layer) {
        foundation::Ref<Layer> made = Layer::Make();
        // Set before SetLayer, so that the mask and clipping worked out there already see the
        // layer through GetLayer. The local reference keeps the layer alive through that call.
        wantsLayer = true;
        SetLayer(made.Get());
        return;
    }
    wantsLayer = wants;
    ApplyLayerToPeer();
    ClippingMayHaveChanged();
    SetNeedsDisplay(true);
}

void View::SetLayer(Layer* newLayer)
{
    if (layer)
        layer->SetOwningView(nullptr);
    // The new reference is taken before the old one is released, so setting the layer already held
    // keeps it alive; its back pointer is cleared above and set again below.
    layer = foundation::RetainRef(newLayer);
    if (layer)
        layer->SetOwningView(this);
    ApplyLayerToPeer();
    ClippingMayHaveChanged();
    SetNeedsDisplay(true);
}

void View::LayerDidChange()
{
    ApplyLayerToPeer();
    ClippingMayHaveChanged();
    SetNeedsDisplay(true);
}

bool View::LetsSubviewsOut() const
{
    if (WantsDefaultClipping())
        return false;
    Layer* used = GetLayer();
    return !used || !used->MasksToBounds();
}

void View::ClippingMayHaveChanged()
{
    // Two cases need placing: the view lets its subviews out now, or it did when last placed and
    // its widget may have to shrink back to the frame. A view that clipped before and still does
    // is left alone.
    if (peer && (peerPlacedOpen || LetsSubviewsOut()))
        SyncPeerGeometry();
}

Rect View::PeerFrame() const
{
    if (!LetsSubviewsOut())
        return frame;
    Rect area = frame;
    for (const foundation::Ref<View>& child : subviews) {
        if (child->hidden)
            continue;
        // Asks for the subview's own PeerFrame, so subviews let out at deeper levels count too.
        // With this frame at (10, 10), 100 by 100, and a subview at (90, 0), 30 by 20, the reach
        // starts at (100, 10) and the joined area is 120 wide from x 10.
        Rect reach = child->PeerFrame();
        reach.origin.x += frame.origin.x - boundsOrigin.x;
        reach.origin.y += frame.origin.y - boundsOrigin.y;
        area = RectUnion(area, reach);
    }
    return area;
}

QRectF View::AreaInPeerWidget(Rect areaInBounds) const
{
    // Measures from the joined area's top left corner, not the frame's. The subview at (90, 0), 30
    // by 20, in a frame at (10, 10), 100 by 100, lands at x 90 and top 110 - (0 + 10 + 20) = 80.
    Rect area = PeerFrame();
    double x = areaInBounds.origin.x - boundsOrigin.x + frame.origin.x - area.origin.x;
    double top = area.origin.y + area.size.height -
                 (areaInBounds.origin.y - boundsOrigin.y + frame.origin.y + areaInBounds.size.height);
    return QRectF(x, top, areaInBounds.size.width, areaInBounds.size.height);
}

void View::ApplyLayerToPeer()
{
    if (!peer)
        return;
    QWidget* widget = peer->Widget();
    if (LetsSubviewsOut()) {
        // Only the view and its visible subviews show and take the pointer;
        // the rest of the joined area is left to what lies beneath.
        if (RectEqual(PeerFrame(), frame)) {
            widget->clearMask();
            return;
        }
        // toAlignedRect rounds outwards, so fractional edges are not cut off.
        QRegion shown(AreaInPeerWidget(Bounds()).toAlignedRect());
        for (const foundation::Ref<View>& child : subviews)
            if (!child->hidden)
                shown += AreaInPeerWidget(child->PeerFrame()).toAlignedRect();
        widget->setMask(shown);
        return;
    }
    // A clipping view needs a mask just for rounded corners; otherwise the widget's own rectangle
    // already clips its child widgets.
    Layer* used = GetLayer();
    if (!used || !used->MasksToBounds() || used->CornerRadius() <= 0.0) {
        widget->clearMask();
        return;
    }
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, frame.size.width, frame.size.height), used->CornerRadius(),
                           used->CornerRadius());
    // The outline is rounded to whole coordinates, so the masked corners are stepped, not
    // smoothed.
    widget->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

void View::DisplayIfNeeded()
{
    if (hidden)
        return;
    foundation::Ref<View> keep = foundation::RetainRef(this);
    // Inside another draw the mark is left standing. The subviews are still visited, and keep
    // theirs for the same reason.
    if (needsDisplay && drawingDepth == 0) {
        DrawingScope scope;
        needsDisplay = false;
        DrawThroughLayer(Bounds());
    }
    for (const foundation::Ref<View>& child : std::vector<foundation::Ref<View>>(subviews))
        child->DisplayIfNeeded();
}

Point View::ConvertPointToView(Point point, const View* other) const
{
    // Up to the window's coordinates, then down into `other`.
    Point p = point;
    // Each step up adds the frame origin less the bounds origin: 5 in a view with frame origin 10
    // and bounds origin 20 is -5 in its superview.
    for (const View* v = this; v; v = v->superview) {
        p.x += v->frame.origin.x - v->boundsOrigin.x;
        p.y += v->frame.origin.y - v->boundsOrigin.y;
    }
    if (!other)
        return p;
    // Takes off the same offsets from `other` up to its root. They are plain sums, so their order
    // does not matter, but both views must share a root for the result to mean anything.
    for (const View* v = other; v; v = v->superview) {
        p.x -= v->frame.origin.x - v->boundsOrigin.x;
        p.y -= v->frame.origin.y - v->boundsOrigin.y;
    }
    return p;
}

Point View::ConvertPointFromView(Point point, const View* other) const
{
    if (other)
        return other->ConvertPointToView(point, this);
    // A null `other` means the point is already in window coordinates, so just the way down
    // remains.
    Point p = point;
    for (const View* v = this; v; v = v->superview) {
        p.x -= v->frame.origin.x - v->boundsOrigin.x;
        p.y -= v->frame.origin.y - v->boundsOrigin.y;
    }
    return p;
}

Rect View::ConvertRectToView(Rect rect, const View* other) const
{
    // Views differ by offsets alone, never by scale or turn, so the size carries over unchanged.
    return Rect{ConvertPointToView(rect.origin, other), rect.size};
}

Rect View::ConvertRectFromView(Rect rect, const View* other) const
{
    return Rect{ConvertPointFromView(rect.origin, other), rect.size};
}

double View::BackingScaleFactor() const { return window ? window->BackingScaleFactor() : 1.0; }

// Scales within the view's own coordinates, with no offset to the window and no rounding: at a
// factor of 2, (3, 4) becomes (6, 8).
Point View::ConvertPointToBacking(Point p) const
{
    double s = BackingScaleFactor();
    return PointMake(p.x * s, p.y * s);
}

Point View::ConvertPointFromBacking(Point p) const
{
    double s = BackingScaleFactor();
    return PointMake(p.x / s, p.y / s);
}

Size View::ConvertSizeToBacking(Size size) const
{
    double s = BackingScaleFactor();
    return SizeMake(size.width * s, size.height * s);
}

Size View::ConvertSizeFromBacking(Size size) const
{
    double s = BackingScaleFactor();
    return SizeMake(size.width / s, size.height / s);
}

Rect View::ConvertRectToBacking(Rect r) const { return Rect{ConvertPointToBacking(r.origin), ConvertSizeToBacking(r.size)}; }

Rect View::ConvertRectFromBacking(Rect r) const
{
    return Rect{ConvertPointFromBacking(r.origin), ConvertSizeFromBacking(r.size)};
}

View* View::HitTest(Point pointInSuperview)
{
    // Either flag takes the whole subtree out of hit testing, not just this view.
    if (hidden || passesPointerThrough)
        return nullptr;
    // Outside the frame only the subviews of a view that lets them out
    // can still be hit.
    const bool inside = RectContainsPoint(frame, pointInSuperview);
    if (!inside && !LetsSubviewsOut())
        return nullptr;
    // Subviews' frames are in this view's bounds coordinates, so the bounds origin is added back.
    Point local = PointMake(pointInSuperview.x - frame.origin.x + boundsOrigin.x,
                            pointInSuperview.y - frame.origin.y + boundsOrigin.y);
    for (auto child = subviews.rbegin(); child != subviews.rend(); ++child)
        if (View* hit = (*child)->HitTest(local))
            return hit;
    // A point outside the frame that met no subview is not this view's, which leaves it to the
    // views beneath.
    return inside ? this : nullptr;
}

// Each generated method hands the same event to the superview, so it climbs until an override
// keeps it and is dropped at the root.
#define KIT_PASS_TO_SUPERVIEW(Method)   \
    void View::Method(Event* event)     \
    {                                   \
        if (superview)                  \
            superview->Method(event);   \
    }

KIT_PASS_TO_SUPERVIEW(MouseDown)
KIT_PASS_TO_SUPERVIEW(MouseDragged)
KIT_PASS_TO_SUPERVIEW(MouseUp)
KIT_PASS_TO_SUPERVIEW(RightMouseDown)
KIT_PASS_TO_SUPERVIEW(RightMouseUp)
KIT_PASS_TO_SUPERVIEW(MouseMoved)
KIT_PASS_TO_SUPERVIEW(MouseEntered)
KIT_PASS_TO_SUPERVIEW(MouseExited)
KIT_PASS_TO_SUPERVIEW(KeyDown)
KIT_PASS_TO_SUPERVIEW(KeyUp)
KIT_PASS_TO_SUPERVIEW(FlagsChanged)
KIT_PASS_TO_SUPERVIEW(ScrollWheel)
KIT_PASS_TO_SUPERVIEW(MagnifyWithEvent)
KIT_PASS_TO_SUPERVIEW(TouchesBeganWithEvent)
KIT_PASS_TO_SUPERVIEW(TouchesMovedWithEvent)
KIT_PASS_TO_SUPERVIEW(TouchesEndedWithEvent)

#undef KIT_PASS_TO_SUPERVIEW

bool View::PerformKeyEquivalent(Event* event)
{
    // The first visible subview that answers true ends the search. The copied list lets a handler
    // change the subviews meanwhile.
    for (const foundation::Ref<View>& child : std::vector<foundation::Ref<View>>(subviews))
        if (!child->hidden && child->PerformKeyEquivalent(event))
            return true;
    return false;
}

void View::AddCursorRect(Rect rect, Cursor* cursor)
{
    // Nothing is remembered here: without a window the rectangle is dropped.
    if (window)
        window->AddCursorRect(this, rect, cursor);
}

void View::RemoveCursorRect(Rect rect, Cursor* cursor)
{
    if (window)
        window->RemoveCursorRect(this, rect, cursor);
}

void View::RegisterForDraggedTypes(uint32_t types)
{
    draggedTypes = types;
    // The two registrations share one widget switch, so clearing one leaves drops on while the
    // other is set.
    if (peer)
        peer->Widget()->setAcceptDrops(draggedTypes != 0 || !draggedTypeNames.empty());
}

void View::RegisterForDraggedTypeNames(std::vector<std::string> types)
{
    draggedTypeNames = std::move(types);
    if (peer)
        peer->Widget()->setAcceptDrops(draggedTypes != 0 || !draggedTypeNames.empty());
}

void View::SetToolTip(const std::string& text)
{
    toolTip = text;
    if (peer)
        peer->Widget()->setToolTip(QString::fromStdString(toolTip));
}

void View::SetPassesPointerThrough(bool passes)
{
    if (passes == passesPointerThrough)
        return;
    passesPointerThrough = passes;
    if (peer)
        peer->Widget()->setAttribute(Qt::WA_TransparentForMouseEvents, passes);
}

std::unique_ptr<ViewPeer> View::MakePeer() { return std::make_unique<WidgetViewPeer>(this); }

void View::RealizePeers(QWidget* parent)
{
    if (!parent) {
        for (const foundation::Ref<View>& child : subviews)
            child->RealizePeers(nullptr);
        peer.reset();
        return;
    }
    if (!peer)
        peer = MakePeer();
    // MakePeer may answer null; the subviews then get no widgets either.
    if (!peer)
        return;
    QWidget* widget = peer->Widget();
    // In Qt, setParent hides the widget, so the setVisible below is also what brings it back after
    // a move.
    if (widget->parentWidget() != parent)
        widget->setParent(parent);
    widget->setAcceptDrops(draggedTypes != 0 || !draggedTypeNames.empty());
    widget->setToolTip(QString::fromStdString(toolTip));
    // Only set, never cleared here: some peers (a field that is not
    // editable) let the pointer through on their own.
    if (passesPointerThrough)
        widget->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    SyncPeerGeometry();
    ApplyLayerToPeer();
    widget->setVisible(!hidden);
    // Comes after this widget exists, as it is the subviews' parent. Under a view that lets its
    // subviews out, each one also has this view placed again, so the area grows to take it in.
    for (const foundation::Ref<View>& child : subviews)
        child->RealizePeers(widget);
    // A mark set while there was no peer reached no widget, so it is passed on now.
    if (needsDisplay)
        peer->Update();
}

void View::SyncPeerGeometry()
{
    // A superview that lets its subviews out covers them: it is placed
    // again, and places this view with its other subviews.
    if (superview && superview->LetsSubviewsOut()) {
        // Climbs as long as the next superview lets its subviews out; the last one reached then
        // places everything below it.
        superview->SyncPeerGeometry();
        return;
    }
    PlacePeerWidget();
}

void View::PlacePeerWidget()
{
    if (!peer)
        return;
    // The toolkit counts y downwards from the parent's top edge.
    double parentHeight = superview ? superview->frame.size.height : frame.size.height;
    double parentOriginY = superview ? superview->boundsOrigin.y : 0.0;
    double parentOriginX = superview ? superview->boundsOrigin.x : 0.0;
    // The parent's widget starts where its area does, which is beyond its
    // frame when it lets its subviews out.
    double offsetX = 0.0;
    double offsetTop = 0.0;
    // Reads how the superview's widget was last placed, since that is the corner this one is
    // measured from. A subview at x -15 makes the superview's area start 15 left of its frame;
    // offsetX is then 15 and the subview's widget sits at x 0.
    if (superview && superview->peerPlacedOpen) {
        Rect parentArea = superview->PeerFrame();
        Rect parentFrame = superview->frame;
        offsetX = parentFrame.origin.x - parentArea.origin.x;
        offsetTop = (parentArea.origin.y + parentArea.size.height) - (parentFrame.origin.y + parentFrame.size.height);
    }
    Rect area = PeerFrame();
    double x = area.origin.x - parentOriginX + offsetX;
    // In a clipping superview 100 high with its bounds at zero, a subview at y 10, 20 high, gets
    // top 100 - (10 + 20) = 70.
    double top = parentHeight - (area.origin.y - parentOriginY + area.size.height) + offsetTop;
    // A view without a superview fills its parent widget from the corner; its frame's origin plays
    // no part.
    if (!superview)
        top = 0.0, x = 0.0;
    peer->Widget()->setGeometry(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(top)),
                                static_cast<int>(std::lround(area.size.width)),
                                static_cast<int>(std::lround(area.size.height)));
    const bool open = LetsSubviewsOut();
    // When the view clips and did so before, its subviews keep their places relative to this
    // widget, so the walk down is spared.
    if (!open && !peerPlacedOpen)
        return;
    // The subviews sit relative to this widget's corner, which moved with
    // the area (or back to the frame's corner when the view clips again).
    peerPlacedOpen = open;
    // Each call reads peerPlacedOpen from this view, so it had to be updated first.
    for (const foundation::Ref<View>& child : subviews)
        child->PlacePeerWidget();
    // The mask is in this widget's coordinates and follows its area, so it is set again after the
    // placement.
    ApplyLayerToPeer();
}

} // namespace kit
