// The fill pattern picker's font tab: the text tool's fonts, a paged list
// in the font scroll view with a marker beside the chosen font, built and
// kept by the font chooser. The picker shows the chooser's pages in its font
// dots and tells its delegate each font chosen.
#include "panels/tools/PenolithFillPatternPickerViewController.h"

void PenolithFillPatternPickerViewController::initFontTabView()
{
    fontChooser_ = PenolithFontChooser::make();
    if (!fontChooser_ || !fontScrollView_)
        return;
    fontChooser_->setDidSelectFont([this](const std::string& fontName) {
        if (delegate_)
            delegate_->fillPatternPickerDidSelectFont(this, fontName);
    });
    fontChooser_->setConfigureDots([this](long pages) {
        if (!fontDotsView_)
            return;
        fontDotsView_->setSelectedColor(kit::Color_MakeWhite(0.0));
        fontDotsView_->setColor(kit::Color_MakeWhite(0.5));
        fontDotsView_->setCurrentIndex(0);
        fontDotsView_->setNumberOfDots(pages);
        fontDotsView_->SetNeedsDisplay(true);
    });
    fontChooser_->initFontTabView(fontScrollView_.Get(), fontSelectedView_.Get(), this);
}

void PenolithFillPatternPickerViewController::populateFontsScrollView(kit::View* strip)
{
    if (fontChooser_)
        fontChooser_->populateFontsScrollView(strip);
}

std::string PenolithFillPatternPickerViewController::selectedFontName() const
{
    return fontChooser_ ? fontChooser_->selectedFontName() : std::string();
}

std::string PenolithFillPatternPickerViewController::selectedFontFileName() const
{
    return fontChooser_ ? fontChooser_->selectedFontFileName() : std::string();
}

foundation::Array* PenolithFillPatternPickerViewController::fontsArray() const
{
    return fontChooser_ ? fontChooser_->fontsArray() : nullptr;
}

PenolithScrollViewButton* PenolithFillPatternPickerViewController::selectedFontButton() const
{
    return fontChooser_ ? fontChooser_->selectedFontButton() : nullptr;
}

kit::View* PenolithFillPatternPickerViewController::fontStrip() const
{
    return fontChooser_ ? fontChooser_->fontStrip() : nullptr;
}
