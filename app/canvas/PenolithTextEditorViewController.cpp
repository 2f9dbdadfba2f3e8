/*
 * Lays out, edits and renders one text box over a canvas. The shared state is the centre, font
 * size, rotation and edit mode: events change these, and updateTextFieldFrame then derives the
 * field, outline and handle from them, so a move or turn is not visible until it runs. A press
 * stores the starting point, centre, size and angle; drags compute from that stored start until
 * the release returns to idle. Commit and cancel both end typing before calling the delegate, and
 * getTextImageDataInView draws from the field's current frame and turn.
 */
#include "canvas/PenolithTextEditorViewController.h"

#include "canvas/PenolithBezierPath.h"
#include "canvas/PenolithMarchingAntsView.h"
#include "canvas/PenolithTextEditorHandleView.h"
#include "canvas/PenolithView.h"
#include "canvas/PenolithViewEnvironment.h"

#include "foundation/ConsoleLog.h"
#include "foundation/MutableData.h"
#include "kit/Application.h"
#include "kit/Event.h"
#include "kit/Window.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

using foundation::Ref;

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double ShownFontSize = 80.0;
constexpr double SmallestFieldFontSize = 12.0;
// A turn closer to level than this many degrees snaps to level.
constexpr double LevelSnapDegrees = 2.5;
// A handle drag this close to the centre (points) has no direction.
constexpr float SmallestHandleDistance = 0.01f;
// The widest and highest drawing rendered for (as a bitmap's side).
constexpr double LargestDrawingSide = 16384.0;
const char* const PlaceholderText = "Type Here";

// `offset` turned counter-clockwise by `degrees` (y up), added to `origin`.
kit::Point Turned(kit::Point origin, double dx, double dy, double degrees)
{
    // Plain rotation matrix in y-up space: an offset of (10, 0) turned by 90 degrees gives cos 0
    // and sin 1, so the result lies 10 points above the origin.
    double a = degrees * Pi / 180.0;
    double c = std::cos(a);
    double s = std::sin(a);
    return kit::PointMake(origin.x + dx * c - dy * s, origin.y + dx * s + dy * c);
}

bool IsReturnCharacter(char32_t c) { return c == kit::CarriageReturnCharacter || c == kit::EnterCharacter; }

} // namespace

const foundation::Class* PenolithTextEditorViewController::StaticClass()
{
    static const foundation::Class type("PenolithTextEditorViewController", foundation::Object::StaticClass(), {});
    return &type;
}

PenolithTextEditorViewController::PenolithTextEditorViewController() = default;

// The views are reference counted and may outlive the controller if someone else holds them, so
// their plain delegate pointers are cleared here; otherwise a late event would call a destroyed
// object.
PenolithTextEditorViewController::~PenolithTextEditorViewController()
{
    if (antView_)
        antView_->stopAnimating();
    if (view_)
        view_->setDelegate(nullptr);
    if (textField_)
        textField_->SetDelegate(nullptr);
}

Ref<PenolithTextEditorViewController> PenolithTextEditorViewController::make()
{
    return Ref<PenolithTextEditorViewController>::Adopt(new (std::nothrow) PenolithTextEditorViewController());
}

PenolithTextEditorBackgroundView* PenolithTextEditorViewController::view()
{
    if (!view_)
        viewDidLoad();
    return view_.Get();
}

kit::TextView* PenolithTextEditorViewController::textField()
{
    // Called for its side effect: the first call builds the views, so the field exists from here
    // on.
    view();
    return textField_.Get();
}

PenolithTextEditorHandleView* PenolithTextEditorViewController::handleView()
{
    view();
    return handleView_.Get();
}

void PenolithTextEditorViewController::viewDidLoad()
{
    // view_ is assigned before anything else, so a call to view() during the rest of the setup
    // returns it instead of building a second set.
    view_ = foundation::MakeRef<PenolithTextEditorBackgroundView>();
    view_->SetAutoresizingMask(kit::ViewWidthSizable | kit::ViewHeightSizable);
    view_->setDelegate(this);
    textField_ = foundation::MakeRef<kit::TextView>();
    textField_->SetDelegate(this);
    handleView_ = foundation::MakeRef<PenolithTextEditorHandleView>();
    view_->AddSubview(textField_.Get());
    view_->AddSubview(handleView_.Get());
    // Only a starting value: the centre is not recomputed when the root view is resized later, so
    // callers place the box with setCenter.
    kit::Rect bounds = view_->Bounds();
    center_ = kit::PointMake(kit::RectMidX(bounds), kit::RectMidY(bounds));
}

void PenolithTextEditorViewController::viewWillAppear()
{
    view();
    // Size and angle restart here, while the centre is left as it was. The field's font is set
    // from the same constant so the two agree before the layout below measures the text.
    fontSize_ = ShownFontSize;
    rotation_ = 0.0;
    textField_->SetTextColor(textColor_);
    textField_->SetFont(getFontWithSize(ShownFontSize));
    textField_->SetStringValue(PlaceholderText);
    // A fresh outline under the field and the handle.
    if (antView_) {
        antView_->stopAnimating();
        antView_->RemoveFromSuperview();
    }
    kit::Rect bounds = view_->Bounds();
    antView_ = PenolithMarchingAntsView::make(bounds);
    if (antView_) {
        antView_->setPathBounds(kit::RectMake(0, 0, bounds.size.width, bounds.size.height));
        antView_->setAnchorPoint(kit::PointMake(0.5, 0.5));
        // The children are copied with references held, because adding a view changes the child
        // list that the loop would otherwise be walking.
        std::vector<Ref<kit::View>> above(view_->Subviews());
        view_->AddSubview(antView_.Get());
        for (const Ref<kit::View>& child : above)
            view_->AddSubview(child.Get()); // moved back on top, handle last
    }
    // Runs after the outline is created, since this call gives it its path, and before the
    // animation starts.
    updateTextFieldFrame();
    if (antView_)
        antView_->startAnimating();
}

void PenolithTextEditorViewController::viewDidAppear() { startTextfieldEditing(); }

void PenolithTextEditorViewController::viewWillDisappear()
{
    if (antView_)
        antView_->stopAnimating();
}

void PenolithTextEditorViewController::setCenter(kit::Point center)
{
    center_ = center;
    updateTextFieldFrame();
}

void PenolithTextEditorViewController::setFontName(const std::string& name)
{
    fontName_ = name;
    // A field outside a window keeps its old font for now; viewWillAppear applies the stored name
    // when the editor is next shown.
    if (textField_ && textField_->GetWindow()) {
        textField_->SetFont(getFontWithSize(fontSize_));
        updateTextFieldFrame();
    }
}

void PenolithTextEditorViewController::setTextColor(kit::Color color)
{
    textColor_ = color;
    if (textField_)
        textField_->SetTextColor(color);
}

kit::Font PenolithTextEditorViewController::getFontWithSize(double size) const
{
    if (fontName_ == "systemFont")
        return kit::Font_System(size);
    return kit::Font_Named(fontName_, size);
}

void PenolithTextEditorViewController::updateTextFieldFrame()
{
    view();
    // The turn is taken off before measuring and placing, so the frame is set as an upright
    // rectangle; it is put back once the frame is in place.
    textField_->SetFrameCenterRotation(0.0);
    kit::Size natural = textField_->NaturalSize();
    // Natural size 200 x 90 around centre (400, 300) gives a width of 240 and a frame origin of
    // (280, 255). The extra fifth is split evenly between left and right because the origin is
    // derived from the centre.
    double width = 1.2 * natural.width;
    double height = natural.height;
    textField_->SetFrame(kit::RectMake(center_.x - width / 2, center_.y - height / 2, width, height));
    // Typing hides the turn without losing it: rotation_ keeps its value and shows again at the
    // first layout after the mode changes.
    bool typing = editMode_ == PenolithTextEditModeTyping;
    double shown = typing ? 0.0 : rotation_;
    textField_->SetFrameCenterRotation(shown);
    if (antView_) {
        // The box in the ants' path space: y runs down from the editor's top.
        QTransform place;
        place.translate(center_.x, view_->Bounds().size.height - center_.y);
        // The sign flips because a positive Qt rotation looks clockwise where y runs down, while
        // rotation_ counts counter-clockwise. The centre's y is mirrored above for the same
        // reason.
        place.rotate(-shown);
        QPainterPath box;
        box.addPolygon(place.map(QPolygonF(QRectF(-width / 2, -height / 2, width, height))));
        box.closeSubpath();
        antView_->setPath(PenolithBezierPath::Make(box).Get());
        antView_->SetNeedsDisplay(true);
    }
    // Uses the same half sizes and angle as the field, so the handle stays on its corner. With the
    // 240 x 90 box at (400, 300), level puts it at (520, 345) and a turn of 90 degrees at (355,
    // 420).
    handleView_->setCenter(Turned(center_, width / 2, height / 2, shown));
}

void PenolithTextEditorViewController::startTextfieldEditing()
{
    view();
    // The mode is not yet typing at the first layout, so the angle is zeroed to level the field
    // before it becomes editable and takes the keyboard. Once the mode is typing, the layout
    // ignores the angle and it can be restored, rounded to float precision.
    double kept = rotation_;
    rotation_ = 0.0;
    updateTextFieldFrame();
    editMode_ = PenolithTextEditModeTyping;
    textField_->SetEditable(true);
    if (kit::Window* window = textField_->GetWindow())
        window->MakeFirstResponder(textField_.Get());
    textField_->SelectAll();
    rotation_ = static_cast<float>(kept);
    updateTextFieldFrame();
    handleView_->SetHidden(true);
}

void PenolithTextEditorViewController::endTextfieldEditing()
{
    view();
    // The root view takes the keyboard so that Return and Escape reach
    // textEditorBackgroundKeyDown. The mode must be idle before the layout below, or the text
    // would stay level. Calling this when not typing is harmless: it ends in the same idle state.
    if (kit::Window* window = view_->GetWindow())
        window->MakeFirstResponder(view_.Get());
    textField_->SetEditable(false);
    editMode_ = PenolithTextEditModeIdle;
    updateTextFieldFrame();
    handleView_->SetHidden(false);
}

void PenolithTextEditorViewController::endTextEditing()
{
    // Holds the controller for the whole call, as the delegate may drop the last other reference
    // while it handles the message.
    Ref<PenolithTextEditorViewController> keep = foundation::RetainRef(this);
    endTextfieldEditing();
    if (delegate_)
        delegate_->textEditorViewControllerDidValidEdition(this);
}

void PenolithTextEditorViewController::cancelTextEditing()
{
    Ref<PenolithTextEditorViewController> keep = foundation::RetainRef(this);
    endTextfieldEditing();
    if (delegate_)
        delegate_->textEditorViewControllerDidCancelEdition(this);
}

// --- Events ----------------------------------------------------------------

kit::Point PenolithTextEditorViewController::locationInView(kit::Event* event) const
{
    return event ? view_->ConvertPointFromView(event->LocationInWindow(), nullptr) : kit::Point{};
}

kit::View* PenolithTextEditorViewController::viewHitAt(kit::Event* event) const
{
    if (!event)
        return nullptr;
    // HitTest takes its point in the superview's coordinates, not the view's own; without a
    // superview, window coordinates stand in.
    kit::View* superview = view_->Superview();
    kit::Point point = superview ? superview->ConvertPointFromView(event->LocationInWindow(), nullptr)
                                 : view_->ConvertPointToView(locationInView(event), nullptr);
    return view_->HitTest(point);
}

void PenolithTextEditorViewController::textEditorBackgroundMouseDown(PenolithTextEditorBackgroundView*,
                                                                     kit::Event* event)
{
    Ref<PenolithTextEditorViewController> keep = foundation::RetainRef(this);
    // The hit is taken before the mode changes, because ending typing turns the field and shows
    // the handle, which could put something else under the pointer.
    kit::View* hit = viewHitAt(event);
    // While typing, a press anywhere only stops typing. It takes a further press outside the text
    // to commit, so leaving the field does not end the edit at once.
    if (editMode_ == PenolithTextEditModeTyping) {
        endTextfieldEditing();
        return;
    }
    // The first click of a double click enters the moving mode and its release returns to idle,
    // which is why the second click can be recognised here.
    if (editMode_ == PenolithTextEditModeIdle && event && event->ClickCount() >= 2 && hit == textField_.Get()) {
        startTextfieldEditing();
        return;
    }
    endTextfieldEditing();
    // Taken after endTextfieldEditing and kept for the whole drag. Each drag event works from
    // these values and not from the previous event, so rounding does not build up.
    mouseDownPoint_ = locationInView(event);
    mouseDownCenter_ = center_;
    mouseDownFontSize_ = fontSize_;
    mouseDownRotation_ = rotation_;
    if (hit == handleView_.Get()) {
        editMode_ = PenolithTextEditModeHandle;
    } else if (hit == textField_.Get()) {
        editMode_ = PenolithTextEditModeMoving;
    } else {
        // An open colour picker gets the outside press first: it is accepted and the text stays
        // open. Only with no picker open does the press commit.
        const PenolithViewEnvironment& environment = PenolithView::environment();
        if (environment.colorPickerIsOpen && environment.colorPickerIsOpen()) {
            if (environment.acceptColorPicker)
                environment.acceptColorPicker();
        } else {
            endTextEditing();
        }
    }
}

void PenolithTextEditorViewController::textEditorBackgroundMouseUp(PenolithTextEditorBackgroundView*, kit::Event*)
{
    // Typing is left alone, so the release that follows a double click does not end the typing it
    // just started.
    if (editMode_ == PenolithTextEditModeMoving || editMode_ == PenolithTextEditModeHandle)
        editMode_ = PenolithTextEditModeIdle;
}

void PenolithTextEditorViewController::textEditorBackgroundMouseDragged(PenolithTextEditorBackgroundView*,
                                                                        kit::Event* event)
{
    kit::Point p = locationInView(event);
    if (editMode_ == PenolithTextEditModeMoving) {
        center_ = kit::PointMake(mouseDownCenter_.x + (p.x - mouseDownPoint_.x),
                                 mouseDownCenter_.y + (p.y - mouseDownPoint_.y));
    } else if (editMode_ == PenolithTextEditModeHandle) {
        float ex = static_cast<float>(p.x - center_.x);
        float ey = static_cast<float>(p.y - center_.y);
        float dx = static_cast<float>(mouseDownPoint_.x - center_.x);
        float dy = static_cast<float>(mouseDownPoint_.y - center_.y);
        // Both distances are from the box's centre, which stays fixed during a handle drag: e to
        // the pointer now, d to the pointer at the press. Too small a value would make the angle
        // meaningless or divide by almost zero, so such a drag keeps the last size and angle.
        float e = std::sqrt(ex * ex + ey * ey);
        float d = std::sqrt(dx * dx + dy * dy);
        if (e > SmallestHandleDistance && d > SmallestHandleDistance) {
            // Pressed at (100, 0) from the centre and dragged to (0, 200), the turn is 90 degrees
            // and an 80 point font becomes 80 * 200 / 100 = 160.
            float turn = std::atan2(ey, ex) - std::atan2(dy, dx);
            double degrees = static_cast<double>(turn) * 180.0 / Pi + mouseDownRotation_;
            rotation_ = std::fabs(degrees) < LevelSnapDegrees ? 0.0 : degrees;
            fontSize_ = static_cast<double>(e) * mouseDownFontSize_ / static_cast<double>(d);
            // The floor of 12 applies to the field's font alone; fontSize_ keeps the smaller
            // value.
            textField_->SetFont(getFontWithSize(std::max(SmallestFieldFontSize, fontSize_)));
        }
    } else {
        return;
    }
    updateTextFieldFrame();
}

void PenolithTextEditorViewController::textEditorBackgroundKeyDown(PenolithTextEditorBackgroundView*,
                                                                   kit::Event* event)
{
    // A missing event gives character 0, which matches neither key. Escape cancels in every mode,
    // but Return is ignored here while typing.
    char32_t character = event ? event->FirstCharacter() : 0;
    if (IsReturnCharacter(character) && editMode_ != PenolithTextEditModeTyping)
        endTextEditing();
    else if (character == kit::EscapeCharacter)
        cancelTextEditing();
}

void PenolithTextEditorViewController::textEditorBackgroundUndo(PenolithTextEditorBackgroundView*)
{
    cancelTextEditing();
}

void PenolithTextEditorViewController::textViewDidChange(kit::TextView*) { updateTextFieldFrame(); }

void PenolithTextEditorViewController::textViewDidEndEditing(kit::TextView*)
{
    // The mode is not changed here, so a box that was in typing mode stays level until
    // endTextfieldEditing sets it to idle.
    textField_->SetEditable(false);
    updateTextFieldFrame();
}

bool PenolithTextEditorViewController::textViewDoCommandBySelector(kit::TextView*, const std::string& selector)
{
    // Returning true marks the command as handled. Return therefore adds a line break while
    // typing, and does not commit.
    if (selector == "insertNewline:") {
        textField_->InsertText("\n");
        return true;
    }
    if (selector == "cancelOperation:") {
        cancelTextEditing();
        return true;
    }
    return false;
}

// --- The rendered text -------------------------------------------------------

Ref<foundation::Data> PenolithTextEditorViewController::getTextImageDataInView(PenolithView* canvas)
{
    view();
    if (!canvas)
        return nullptr;
    kit::Size drawable = canvas->drawableSize();
    kit::Rect frame = canvas->ConvertRectFromBacking(canvas->currentFrame());
    kit::Rect bounds = canvas->Bounds();
    // Partial pixels are dropped. The size test below is written as a negated range so that NaN,
    // which fails every comparison, is rejected before the conversion to int.
    double W = std::floor(drawable.width);
    double H = std::floor(drawable.height);
    // A drawing without pixels or on-screen width has no scale to render at.
    if (!(W >= 1 && H >= 1 && W <= LargestDrawingSide && H <= LargestDrawingSide) || !(frame.size.width > 0) ||
        !std::isfinite(frame.size.width)) {
        foundation::ConsoleLog("%s: no drawing to render the text for (%g x %g pixels, %g points wide)",
                               "-[PenolithTextEditorViewController getTextImageDataInView:]", drawable.width,
                               drawable.height, frame.size.width);
        return nullptr;
    }
    // Flips the drawing's top-based y into the editor's y-up space: with bounds 700 high and a
    // frame at y 20, 600 high, the bottom edge is at 700 - 620 = 80.
    kit::Rect area = kit::RectMake(frame.origin.x, bounds.size.height - (frame.origin.y + frame.size.height),
                                   frame.size.width, frame.size.height);
    // One scale taken from the width serves both axes: 2048 pixels across 1024 points gives k = 2.
    double k = W / area.size.width;
    int width = static_cast<int>(W);
    int height = static_cast<int>(H);
    size_t rowBytes = static_cast<size_t>(width) * 4;
    Ref<foundation::MutableData> pixels = foundation::MutableData::Make(rowBytes * static_cast<size_t>(height));
    if (!pixels || pixels->Length() != rowBytes * static_cast<size_t>(height))
        return nullptr;
    // Made zeroed: clear where no text is drawn.
    if (kit::Application_HasDisplay()) {
        // Rows go upwards from the drawing's bottom edge: the field's own
        // y-down space is turned up, turned about the box's centre, placed
        // in the drawing and scaled to its pixels.
        kit::Rect box = textField_->Frame();
        kit::Point middle = kit::PointMake(kit::RectMidX(box), kit::RectMidY(box));
        // Qt applies these factors from left to right, so the order matters: centre on the origin,
        // flip, turn, move into the drawing, scale. Turning after the move would swing the text
        // about the drawing's corner instead of its own centre.
        QTransform toDrawing = QTransform::fromTranslate(-box.size.width / 2, -box.size.height / 2) *
                               QTransform::fromScale(1, -1) *
                               QTransform().rotate(textField_->FrameCenterRotation()) *
                               QTransform::fromTranslate(middle.x - area.origin.x, middle.y - area.origin.y) *
                               QTransform::fromScale(k, k);
        // The image wraps the buffer without copying, so painting writes straight into pixels. The
        // painter and the image both end with this block, before the buffer is handed out.
        QImage image(pixels->MutableBytes(), width, height, static_cast<qsizetype>(rowBytes),
                     QImage::Format_RGBA8888_Premultiplied);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setTransform(toDrawing);
        textField_->DrawText(&painter);
    }
    return pixels;
}
