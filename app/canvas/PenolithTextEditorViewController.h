// PenolithTextEditorViewController: the text editor over the canvas: an
// editable text box inside a dashed outline, with a handle at its corner.
// The person types into the box, drags the text to move it, drags the
// handle to turn the text and scale its font, commits the text (a press
// outside it, or Return while not typing) or cancels it (Escape, Undo).
//
// Views: the root view (`view`, a PenolithTextEditorBackgroundView, made at
// the first call) covers the canvas and coincides with it; inside it the
// text field (kit::TextView), the outline (PenolithTextEditorBoxView) and
// the handle, on top. The controller is the delegate of the root view and
// of the field.
//
// Box layout (updateTextFieldFrame): the field is 1.2 times as wide as its
// text's natural width and as high, centred on `center`; while not typing
// it is turned by `rotation` about its centre, and the outline and the
// handle (at the field's corner diagonally opposite its origin) turn with
// it; while typing all three are shown level.
//
// Edit modes: 0 idle, 1 moving the text, 2 turning and scaling with the
// handle, 3 typing. Showing the editor (viewWillAppear, viewDidAppear)
// starts afresh at 80 points, level, with the text "Type Here" selected for
// typing; the font name, font file name and colour are kept from before.
// Keys: Return and Escape are told apart by their characters (13 or 3, 27).
//
// Committing tells the delegate textEditorViewControllerDidValidEdition,
// cancelling textEditorViewControllerDidCancelEdition; the delegate (the
// document window's controller) removes the editor. getTextImageDataInView
// renders the text as the drawing's pixels.
//
// Ownership: the controller owns its views; the delegate is borrowed. The
// controller's owner calls viewWillAppear before adding `view` to the
// window, viewDidAppear after, and viewWillDisappear before removing it.
// Main thread only.
#pragma once

#include "canvas/PenolithTextEditorBackgroundView.h"

#include "foundation/Data.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Font.h"
#include "kit/Geometry.h"
#include "kit/TextView.h"

#include <string>

class PenolithTextEditorBoxView;
class PenolithTextEditorHandleView;
class PenolithTextEditorViewController;
class PenolithView;

class PenolithTextEditorViewControllerDelegate {
public:
    virtual ~PenolithTextEditorViewControllerDelegate() = default;
    virtual void textEditorViewControllerDidValidEdition(PenolithTextEditorViewController* editor) {}
    virtual void textEditorViewControllerDidCancelEdition(PenolithTextEditorViewController* editor) {}
};

enum PenolithTextEditMode {
    PenolithTextEditModeIdle = 0,
    PenolithTextEditModeMoving = 1,
    PenolithTextEditModeHandle = 2,
    PenolithTextEditModeTyping = 3,
};

class PenolithTextEditorViewController final : public foundation::Object,
                                               public PenolithTextEditorBackgroundViewDelegate,
                                               public kit::TextViewDelegate {
    FOUNDATION_CLASS(PenolithTextEditorViewController)

    // fontName "Standard", black text. Null when memory runs out.
    static foundation::Ref<PenolithTextEditorViewController> make();
    ~PenolithTextEditorViewController() override;

    // The root view, made (viewDidLoad) at the first call.
    PenolithTextEditorBackgroundView* view();
    kit::TextView* textField();
    PenolithTextEditorHandleView* handleView();
    PenolithTextEditorBoxView* boxView();

    void viewWillAppear();
    void viewDidAppear();
    void viewWillDisappear() {}

    PenolithTextEditorViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithTextEditorViewControllerDelegate* delegate) { delegate_ = delegate; }

    kit::Point center() const { return center_; }
    void setCenter(kit::Point center);
    const std::string& fontName() const { return fontName_; }
    // "systemFont" is the system font; a name of no installed font is too.
    void setFontName(const std::string& name);
    // Kept for the caller; rendering follows the font name.
    const std::string& fontFileName() const { return fontFileName_; }
    void setFontFileName(const std::string& name) { fontFileName_ = name; }
    kit::Color textColor() const { return textColor_; }
    void setTextColor(kit::Color color);
    double fontSize() const { return fontSize_; }
    // Degrees, counter-clockwise.
    double rotation() const { return rotation_; }
    int editMode() const { return editMode_; }

    kit::Font getFontWithSize(double size) const;
    void updateTextFieldFrame();
    void startTextfieldEditing();
    void endTextfieldEditing();
    // Ends typing, then tells the delegate the text is valid / cancelled.
    void endTextEditing();
    void cancelTextEditing();

    // The text rendered at the drawing's resolution, for the engine's render
    // layer: the canvas's drawable width W by height H, 4 bytes a pixel (R,
    // G, B, A, colour premultiplied), rows of 4W bytes, the first row the
    // bottom edge of the drawing; transparent zeros wherever there is no
    // text. The text keeps its place, font, colour, line breaks and turn,
    // scaled by k = W / (drawing width in points). Null when the canvas has
    // no drawing to render for (no size, no frame, or a side above 16384).
    foundation::Ref<foundation::Data> getTextImageDataInView(PenolithView* canvas);

    // Root view events.
    void textEditorBackgroundMouseDown(PenolithTextEditorBackgroundView* view, kit::Event* event) override;
    void textEditorBackgroundMouseUp(PenolithTextEditorBackgroundView* view, kit::Event* event) override;
    void textEditorBackgroundMouseDragged(PenolithTextEditorBackgroundView* view, kit::Event* event) override;
    void textEditorBackgroundKeyDown(PenolithTextEditorBackgroundView* view, kit::Event* event) override;
    void textEditorBackgroundUndo(PenolithTextEditorBackgroundView* view) override;

    // Text field events.
    void textViewDidChange(kit::TextView* view) override;
    void textViewDidEndEditing(kit::TextView* view) override;
    bool textViewDoCommandBySelector(kit::TextView* view, const std::string& selector) override;

private:
    PenolithTextEditorViewController();
    void viewDidLoad();
    kit::Point locationInView(kit::Event* event) const;
    kit::View* viewHitAt(kit::Event* event) const;

    foundation::Ref<PenolithTextEditorBackgroundView> view_;
    foundation::Ref<kit::TextView> textField_;
    foundation::Ref<PenolithTextEditorHandleView> handleView_;
    foundation::Ref<PenolithTextEditorBoxView> boxView_;
    PenolithTextEditorViewControllerDelegate* delegate_ = nullptr;
    std::string fontName_ = "Standard";
    std::string fontFileName_;
    kit::Color textColor_ = kit::Color_MakeSRGB(0, 0, 0);
    kit::Point center_;
    double fontSize_ = 80.0;
    double rotation_ = 0.0;
    int editMode_ = PenolithTextEditModeIdle;
    kit::Point mouseDownPoint_;
    kit::Point mouseDownCenter_;
    double mouseDownFontSize_ = 0.0;
    double mouseDownRotation_ = 0.0;
};
