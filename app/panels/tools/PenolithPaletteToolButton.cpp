/*
 * Builds a tool button from its settings and keeps its tool tip and picture in step with its
 * state. Setters that affect the look end in showPicture, which picks the image from the control
 * state and the two retained pictures; changing the tool name recomputes the tip.
 */
#include "panels/tools/PenolithPaletteToolButton.h"

#include "panels/tools/PenolithToolTitle.h"

#include "foundation/LocalizedString.h"

#include <new>

const foundation::Class* PenolithPaletteToolButton::StaticClass()
{
    static const foundation::Class type("PenolithPaletteToolButton", kit::Button::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithPaletteToolButton> PenolithPaletteToolButton::make(
    const PenolithPaletteToolButtonSettings& settings, kit::Rect frame)
{
    foundation::Ref<PenolithPaletteToolButton> button =
        foundation::Ref<PenolithPaletteToolButton>::Adopt(new (std::nothrow) PenolithPaletteToolButton(frame));
    if (!button)
        return nullptr;
    // Goes through the setter so that the tool tip is filled in along with the name.
    button->setToolName(settings.toolName);
    button->SetTag(settings.tag);
    button->nbOfBrushTips_ = settings.nbOfBrushTips;
    button->defaultBrushSize_ = settings.defaultBrushSize;
    button->alphaMapping_ = settings.alphaMapping;
    button->canErase_ = settings.canErase;
    button->SetBordered(false);
    return button;
}

void PenolithPaletteToolButton::setToolName(std::string name)
{
    toolName_ = std::move(name);
    const std::string title = PenolithToolTitle(toolName_);
    // A tool without a title gets an empty tip and skips the localization lookup.
    SetToolTip(title.empty() ? std::string() : foundation::LocalizedString(title));
}

void PenolithPaletteToolButton::setOffImage(kit::Image* image)
{
    offImage_ = foundation::RetainRef(image);
    showPicture();
}

void PenolithPaletteToolButton::setAlternateImage(kit::Image* image)
{
    alternateImage_ = foundation::RetainRef(image);
    showPicture();
}

void PenolithPaletteToolButton::setSelected(bool selected)
{
    // The state must change before showPicture, which reads it through isSelected.
    SetState(selected ? kit::ControlState::On : kit::ControlState::Off);
    showPicture();
}

void PenolithPaletteToolButton::showPicture()
{
    // The off picture also serves while selected if there is no alternate one. If both are null,
    // the button's image is cleared.
    kit::Image* picture = isSelected() && alternateImage_ ? alternateImage_.Get() : offImage_.Get();
    if (picture != GetImage())
        SetImage(picture);
}
