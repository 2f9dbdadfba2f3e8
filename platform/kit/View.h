// View: a rectangle of a window that draws and answers events, with the
// platform's geometry.
//
// Geometry: `frame` is in the superview's coordinates, `bounds` in the view's
// own; both in points with y upwards (no view is flipped). The bounds origin
// is (0, 0) unless set; the bounds size is the frame size. Backing pixels are
// points times the window's backing scale (1 without a window).
//
// Tree: a view retains its subviews; a subview's superview and window are
// plain back pointers, cleared when it is removed or its superview dies.
// Subviews are drawn and hit in order, the last on top.
//
// Clipping: a view clips its subviews to its bounds, on screen and in hit
// testing, unless it lets them out (LetsSubviewsOut): then its widget also
// covers them, masked to its frame and their areas, so what reaches beyond
// its bounds is drawn and clicked there, up to its own superview's edges.
//
// Display: SetNeedsDisplay marks the view (and asks its peer to repaint when
// there is one). Display draws synchronously: through the peer when it is on
// screen, otherwise by calling DrawRect directly, so logic runs without a
// display. A synchronous draw asked for while any view is drawing is not
// nested: it is refused (false), logged, and the view is marked as needing
// display instead.
//
// Events: the mouse, key, scroll and gesture methods default to handing the
// event to the next responder (the superview), as the platform's base class
// does; PerformKeyEquivalent asks the subviews in turn.
//
// Cursor rectangles: ResetCursorRects is called by the window when it
// rebuilds its cursor rectangles; a view adds or removes rectangles there.
//
// Tracking areas (TrackingArea.h): a view retains the areas added to it;
// UpdateTrackingAreas is called when the view's size changes and after it
// joined or left a window, so a view that keeps areas over its bounds
// rebuilds them there.
//
// Layers (Layer.h): SetWantsLayer(true) gives the view a layer (through
// SetLayer, which subclasses may override to adjust it first); turning it off
// keeps the layer but stops using it. A used layer's background is filled
// under DrawRect and its border stroked over it, by Display and by the peer.
//
// Tool tip: a text shown when the pointer rests on the view (empty: none;
// the view under the pointer shows its own, else its nearest superview's).
//
// Alpha: a view's alpha value (0 transparent .. 1 opaque, default 1) is kept
// for the controls that read it; the kit draws nothing differently for it.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Geometry.h"
#include "kit/ViewPeer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QRectF;

namespace kit {

class Cursor;
class DraggingInfo;
class Layer;
class TrackingArea;
class Event;
class Window;

// The platform's autoresizing mask bits.
constexpr uint32_t ViewNotSizable = 0;
constexpr uint32_t ViewMinXMargin = 1;
constexpr uint32_t ViewWidthSizable = 2;
constexpr uint32_t ViewMaxXMargin = 4;
constexpr uint32_t ViewMinYMargin = 8;
constexpr uint32_t ViewHeightSizable = 16;
constexpr uint32_t ViewMaxYMargin = 32;

class View : public foundation::Object {
    FOUNDATION_CLASS(View)

    explicit View(Rect frame = Rect{});
    ~View() override;

    Rect Frame() const { return frame; }
    void SetFrame(Rect frame);
    void SetFrameOrigin(Point origin);
    void SetFrameSize(Size size);
    Rect Bounds() const { return Rect{boundsOrigin, frame.size}; }
    void SetBoundsOrigin(Point origin);
    uint32_t AutoresizingMask() const { return autoresizingMask; }
    void SetAutoresizingMask(uint32_t mask) { autoresizingMask = mask; }

    View* Superview() const { return superview; }
    Window* GetWindow() const { return window; }
    const std::vector<foundation::Ref<View>>& Subviews() const { return subviews; }
    // Takes a reference; a view already elsewhere moves here. Containers
    // that keep their children in an inner view (a scroll view) override it.
    virtual void AddSubview(View* view);
    // The platform's positioned insertion: `view` goes just below or above
    // `relativeTo` in the drawing order (below: drawn before it, hit after
    // it); with `relativeTo` null or not a subview, below every subview or
    // above them all. Unlike AddSubview, it puts the view into this view's own
    // list, never into an inner container.
    enum class Ordering { Below, Above };
    void AddSubviewPositioned(View* view, Ordering place, View* relativeTo);
    void RemoveFromSuperview();
    bool IsDescendantOf(const View* other) const;

    bool IsHidden() const { return hidden; }
    void SetHidden(bool hidden);
    bool IsHiddenOrHasHiddenAncestor() const;

    bool NeedsDisplay() const { return needsDisplay; }
    void SetNeedsDisplay(bool needsDisplay);
    // Synchronous draw of the whole bounds (lock focus, DrawRect, unlock focus).
    bool Display();
    // Draws this view and its subviews that need display, without a peer.
    void DisplayIfNeeded();
    // True while any view's DrawRect runs.
    static bool IsDrawingAnyView();
    // For peers: runs DrawRect as a draw of this view (marks the drawing).
    void DrawForPeer(Rect dirtyRect);

    // Coordinates: `other` null means the window's coordinates.
    Point ConvertPointFromView(Point point, const View* other) const;
    Point ConvertPointToView(Point point, const View* other) const;
    Rect ConvertRectFromView(Rect rect, const View* other) const;
    Rect ConvertRectToView(Rect rect, const View* other) const;
    double BackingScaleFactor() const;
    Point ConvertPointToBacking(Point point) const;
    Point ConvertPointFromBacking(Point point) const;
    Size ConvertSizeToBacking(Size size) const;
    Size ConvertSizeFromBacking(Size size) const;
    Rect ConvertRectToBacking(Rect rect) const;
    Rect ConvertRectFromBacking(Rect rect) const;

    // The deepest visible view under `point` (in the superview's
    // coordinates), this view included; null when outside or hidden.
    virtual View* HitTest(Point pointInSuperview);

    // Drawing: a current graphics context (GraphicsContext.h) is set up by
    // the peer; without a peer there is none.
    virtual void DrawRect(Rect dirtyRect) {}

    virtual bool AcceptsFirstResponder() { return false; }
    virtual void MouseDown(Event* event);
    virtual void MouseDragged(Event* event);
    virtual void MouseUp(Event* event);
    virtual void RightMouseDown(Event* event);
    virtual void RightMouseUp(Event* event);
    virtual void MouseMoved(Event* event);
    virtual void MouseEntered(Event* event);
    virtual void MouseExited(Event* event);
    virtual void KeyDown(Event* event);
    virtual void KeyUp(Event* event);
    virtual void FlagsChanged(Event* event);
    virtual void ScrollWheel(Event* event);
    virtual void MagnifyWithEvent(Event* event);
    virtual void TouchesBeganWithEvent(Event* event);
    virtual void TouchesMovedWithEvent(Event* event);
    virtual void TouchesEndedWithEvent(Event* event);
    virtual bool PerformKeyEquivalent(Event* event);

    // Drops (DraggingInfo.h): a mask of DraggedType... bits; 0 takes none.
    void RegisterForDraggedTypes(uint32_t types);
    uint32_t RegisteredDraggedTypes() const { return draggedTypes; }
    // The operation a drop would do (default: none).
    virtual int DraggingEntered(DraggingInfo* info) { return 0; }
    // Takes the drop; false when it cannot (default).
    virtual bool PerformDragOperation(DraggingInfo* info) { return false; }
    // Drops of the application's own named types (DraggingInfo's pasteboard
    // item), besides the mask above; empty takes none. The peer asks
    // DraggingEntered, then DraggingUpdated at every move, DraggingExited when
    // the drag leaves, and at the drop PrepareForDragOperation,
    // PerformDragOperation and DraggingEnded. An answer is a mask of
    // DragOperationMask... bits; 0 refuses.
    void RegisterForDraggedTypeNames(std::vector<std::string> types);
    const std::vector<std::string>& RegisteredDraggedTypeNames() const { return draggedTypeNames; }
    // Default: the answer of DraggingEntered.
    virtual int DraggingUpdated(DraggingInfo* info) { return DraggingEntered(info); }
    virtual void DraggingExited(DraggingInfo* info) {}
    virtual void DraggingEnded(DraggingInfo* info) {}
    virtual bool PrepareForDragOperation(DraggingInfo* info) { return true; }

    const std::string& ToolTip() const { return toolTip; }
    void SetToolTip(const std::string& text);
    double AlphaValue() const { return alphaValue; }
    // Clamped into 0..1 (not a number reads as 0).
    void SetAlphaValue(double value);

    bool WantsLayer() const { return wantsLayer; }
    void SetWantsLayer(bool wants);
    // The layer in use, or null (none, or not wanted).
    Layer* GetLayer() const { return wantsLayer ? layer.Get() : nullptr; }
    // Retains `layer` (null drops it).
    virtual void SetLayer(Layer* layer);
    // Whether the toolkit clips this view's drawing to its bounds; views
    // that draw outside them answer false.
    virtual bool WantsDefaultClipping() const { return true; }
    // A view that asks for no default clipping and has no layer masking to
    // its bounds lets its subviews out: where they reach beyond its bounds
    // they are still drawn and still hit. Its own superview clips as usual.
    bool LetsSubviewsOut() const;
    // Called by the layer when one of its properties changed.
    void LayerDidChange();

    void AddTrackingArea(TrackingArea* area);
    void RemoveTrackingArea(TrackingArea* area);
    const std::vector<foundation::Ref<TrackingArea>>& TrackingAreas() const { return trackingAreas; }
    virtual void UpdateTrackingAreas() {}

    virtual void ResetCursorRects() {}
    // Rectangles in this view's coordinates; the cursor is retained.
    void AddCursorRect(Rect rect, Cursor* cursor);
    void RemoveCursorRect(Rect rect, Cursor* cursor);

    // For the window: the content view has no superview to take it from.
    void SetWindowForContent(Window* window) { SetWindowRecursively(window); }

    // Called after the view has joined or left a window.
    virtual void ViewDidMoveToWindow() {}

    // A view that only draws over others (an outline, guides): it takes no
    // pointer input. HitTest answers no view, and its widget lets presses,
    // drags and the wheel through to what lies under it, so a drag that
    // begins over it goes on when it is hidden or removed meanwhile.
    void SetPassesPointerThrough(bool passes);
    bool PassesPointerThrough() const { return passesPointerThrough; }

    // Peers (ViewPeer.h). MakePeer gives the generic widget peer; the OpenGL
    // view gives its own. Null without a display.
    ViewPeer* Peer() const { return peer.get(); }
    virtual std::unique_ptr<ViewPeer> MakePeer();
    // Gives this view and its subviews peers under `parent` (the superview's
    // widget or the window's), or drops them all when `parent` is null.
    void RealizePeers(QWidget* parent);
    // Places the peer's widget from PeerFrame (y turned for the toolkit).
    // Under a superview that lets its subviews out, the superview is placed
    // again with all its subviews, since its area follows theirs.
    void SyncPeerGeometry();
    // The area the peer's widget covers, in the superview's coordinates: the
    // frame, unless the view draws beyond it (a turned text box) or lets its
    // subviews out (the frame joined with its visible subviews' areas; the
    // widget's mask then keeps to the frame and those areas, so the rest
    // shows and takes what lies beneath). Frame and bounds stay as set.
    virtual Rect PeerFrame() const;

private:
    void SetWindowRecursively(Window* window);
    void DrawThroughLayer(Rect dirtyRect);
    void ApplyLayerToPeer();
    void PlacePeerWidget();
    // Whether letting subviews out may have changed (the layer changed).
    void ClippingMayHaveChanged();
    // A subview's area in this view's widget (y down).
    QRectF AreaInPeerWidget(Rect areaInBounds) const;
    void ResizeSubviewsWithOldSize(Size oldSize);
    void Autoresize(Size oldSuperSize, Size newSuperSize);

    Rect frame;
    Point boundsOrigin;
    uint32_t autoresizingMask = ViewNotSizable;
    bool hidden = false;
    bool passesPointerThrough = false;
    bool needsDisplay = false;
    uint32_t draggedTypes = 0;
    std::vector<std::string> draggedTypeNames;
    double alphaValue = 1.0;
    std::string toolTip;
    bool wantsLayer = false;
    foundation::Ref<Layer> layer;
    std::vector<foundation::Ref<TrackingArea>> trackingAreas;
    View* superview = nullptr;
    Window* window = nullptr;
    std::vector<foundation::Ref<View>> subviews;
    std::unique_ptr<ViewPeer> peer;
    // The peer's widget was last placed as that of a view letting its
    // subviews out.
    bool peerPlacedOpen = false;
};

} // namespace kit
