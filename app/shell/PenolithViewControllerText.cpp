// PenolithViewController: the text editor over the canvas, opened by the
// text tool and the fill pattern picker's font tab (PenolithTextEditorPresenter
// lands the committed text in the engine).
#include "shell/PenolithViewController.h"

#include "panels/color-layers/PenolithMixColorView.h"

// The first source that has a colour wins: the mixer, then the text colour hook, then the editor's
// own colour, and black at the end.
kit::Color PenolithViewController::textEditorColor() const
{
    PenolithMixColorView* mix = hooks_.mixColorView ? hooks_.mixColorView() : nullptr;
    // The mixer may have no interpolated colour; the pointer is then null and the next source is
    // asked.
    if (mix && mix->interpolatedColor())
        return *mix->interpolatedColor();
    if (hooks_.textColor)
        return hooks_.textColor();
    PenolithTextEditorViewController* editor = textEditorViewController();
    return editor ? editor->textColor() : kit::Color_MakeSRGB(0, 0, 0);
}

// The pair is the font's name and its file name, in that order. The sources are asked from the
// hook down to the editor, and two empty strings mean that none had a font.
std::pair<std::string, std::string> PenolithViewController::textEditorFont() const
{
    if (hooks_.selectedFont)
        return hooks_.selectedFont();
    // The typeface chosen in the fill pattern picker's font tab.
    if (PenolithFillPatternPickerViewController* picker = existingFillPatternViewController();
        picker && picker->fontChooser())
        return {picker->selectedFontName(), picker->selectedFontFileName()};
    if (chosenFont_)
        return *chosenFont_;
    PenolithTextEditorViewController* editor = textEditorViewController();
    return editor ? std::make_pair(editor->fontName(), editor->fontFileName()) : std::make_pair(std::string(), std::string());
}

PenolithTextEditorViewController* PenolithViewController::textEditorViewController() const
{
    // Reads the member directly, so asking for the editor does not create a presenter. The result
    // may be null.
    return textEditorPresenter_ ? textEditorPresenter_->editor() : nullptr;
}

void PenolithViewController::showTextEditorViewControllerAt(kit::Point point)
{
    // The picker makes room for the text.
    if (hooks_.closeFillPatternPicker && hooks_.isFillPatternPickerOnScreen && hooks_.isFillPatternPickerOnScreen())
        hooks_.closeFillPatternPicker();
    if (PenolithTextEditorPresenter* presenter = textEditorPresenter())
        presenter->showTextEditorAt(point);
}

void PenolithViewController::fillPatternPickerDidSelectFont(foundation::Object*, const std::string& fontName)
{
    // With the hook present it is the hook that knows the font, so the name is remembered only
    // without it, with an empty file name.
    if (!hooks_.selectedFont)
        chosenFont_ = std::make_pair(fontName, std::string());
    // The font is asked for again instead of using fontName directly, because a higher source may
    // also supply the file name.
    const std::pair<std::string, std::string> font = textEditorFont();
    PenolithTextEditorPresenter* presenter = textEditorPresenter();
    if (presenter && presenter->isEditorOpen()) {
        presenter->editor()->setFontName(font.first);
        presenter->editor()->setFontFileName(font.second);
        return;
    }
    if (!IsViewLoaded())
        return;
    // With no open editor, one opens in the middle of the view: a view of 800 by 600 gives the
    // point 400, 300.
    kit::Rect frame = GetView()->Frame();
    showTextEditorViewControllerAt(kit::PointMake(frame.size.width / 2.0, frame.size.height / 2.0));
}
