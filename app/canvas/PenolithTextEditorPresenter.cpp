/*
 * Opens the text editor over the canvas, feeds it colour and font, and on confirmation has the
 * engine draw its text into the canvas. The editor is made on first use and reused afterwards;
 * being open means that its view is in a window. Confirming and cancelling both end in
 * removeEditor, which takes the view away but keeps the editor.
 */
#include "canvas/PenolithTextEditorPresenter.h"

#include "canvas/PenolithView.h"

#include "PenolithEngine.h"

#include "foundation/ConsoleLog.h"
#include "kit/Window.h"

PenolithTextEditorPresenter::PenolithTextEditorPresenter(PenolithView* canvas, PenolithTextEditorPresenterHooks hooks)
    : canvas(canvas), hooks(std::move(hooks))
{
}

PenolithTextEditorPresenter::~PenolithTextEditorPresenter()
{
    if (!editor_)
        return;
    // The delegate is cleared after the removal, so the editor holds no pointer to this presenter
    // should it live on elsewhere.
    removeEditor();
    editor_->setDelegate(nullptr);
}

bool PenolithTextEditorPresenter::isEditorOpen() const { return editor_ && editor_->view()->GetWindow(); }

void PenolithTextEditorPresenter::showTextEditorAt(kit::Point point)
{
    if (!editor_) {
        editor_ = PenolithTextEditorViewController::make();
        if (!editor_)
            return;
        editor_->setDelegate(this);
    }
    if (hooks.textColor)
        editor_->setTextColor(hooks.textColor());
    if (hooks.selectedFont) {
        std::pair<std::string, std::string> font = hooks.selectedFont();
        editor_->setFontName(font.first);
        editor_->setFontFileName(font.second);
    }
    // An open editor has just received the current colour and font, but it stays where it is and
    // the point is ignored.
    if (isEditorOpen())
        return;
    kit::View* container = canvas ? canvas->Superview() : nullptr;
    if (!container || !canvas->GetWindow()) {
        foundation::ConsoleLog("%s: the canvas is in no window", "-[PenolithViewController showTextEditorViewControllerAt:]");
        return;
    }
    PenolithTextEditorBackgroundView* view = editor_->view();
    // The view takes the canvas's frame because it becomes its sibling in the same container.
    view->SetFrame(canvas->Frame());
    editor_->viewWillAppear();
    container->AddSubview(view);
    editor_->setCenter(point);
    editor_->viewDidAppear();
}

void PenolithTextEditorPresenter::fontWasSelected(const std::string& fontName, const std::string& fontFileName)
{
    if (isEditorOpen()) {
        editor_->setFontName(fontName);
        editor_->setFontFileName(fontFileName);
        return;
    }
    if (!canvas)
        return;
    if (!editor_) {
        editor_ = PenolithTextEditorViewController::make();
        if (!editor_)
            return;
        editor_->setDelegate(this);
    }
    // showTextEditorAt sets the font again when hooks.selectedFont is present, so these values
    // last only without that hook.
    editor_->setFontName(fontName);
    editor_->setFontFileName(fontFileName);
    kit::Rect bounds = canvas->Bounds();
    showTextEditorAt(kit::PointMake(kit::RectMidX(bounds), kit::RectMidY(bounds)));
}

void PenolithTextEditorPresenter::textEditorViewControllerDidValidEdition(PenolithTextEditorViewController* editor)
{
    if (!editor || !canvas)
        return;
    // Taken while the editor is still in the window. Null skips the drawing, yet the editor closes
    // all the same.
    foundation::Ref<foundation::Data> pixels = editor->getTextImageDataInView(canvas);
    if (pixels) {
        canvas->PerformWithContext([&pixels] {
            // Full opacity is set before the layer is loaded and applied.
            PESetStrokeOpacity(1.0f);
            PESetRenderLayerWithRawData(pixels.Get(), false, nullptr, 0, 0);
            PEApplyRenderLayer();
        });
        canvas->SetNeedsDisplay(true);
        canvas->markLayerDirty();
    }
    removeEditor();
}

void PenolithTextEditorPresenter::textEditorViewControllerDidCancelEdition(PenolithTextEditorViewController*)
{
    removeEditor();
}

void PenolithTextEditorPresenter::removeEditor()
{
    // Makes a second removal do nothing.
    if (!isEditorOpen())
        return;
    editor_->viewWillDisappear();
    editor_->view()->RemoveFromSuperview();
    // Gives the keyboard back to the canvas once the editor's view is gone.
    if (canvas && canvas->GetWindow())
        canvas->GetWindow()->MakeFirstResponder(canvas);
}
