// The fill pattern picker's font tab: the text tool's fonts, a paged list
// in the font scroll view with a marker beside the chosen font. The chosen
// font starts as the first of the list and lives as long as the picker.
#include "panels/tools/PenolithFillPatternPickerViewController.h"

#include "foundation/Array.h"

namespace {

const char* const FirstFontName = "AmaticSC-Regular";
const char* const FirstFontFileName = "AmaticSC-Regular.ttf";

} // namespace

void PenolithFillPatternPickerViewController::initFontTabView()
{
    fontsArray_ = foundation::Array::Make();
    selectedFontName_ = FirstFontName;
    selectedFontFileName_ = FirstFontFileName;
    if (!fontScrollView_)
        return;
    fontDotsView_->setSelectedColor(kit::Color_MakeWhite(0.0));
    fontDotsView_->setColor(kit::Color_MakeWhite(0.5));
    fontDotsView_->setCurrentIndex(0);
    fontDotsView_->setNumberOfDots(0);
    fontDotsView_->SetNeedsDisplay(true);
    const kit::Size size = fontScrollView_->Bounds().size;
    fontStrip_ = foundation::MakeRef<kit::View>(kit::RectMake(0, 0, size.width, size.height));
    fontScrollView_->AddSubview(fontStrip_.Get());
    fontScrollView_->setDelegate(this);
    fontScrollView_->setContentSize(fontStrip_->Bounds().size);
    fontScrollView_->setPagingEnabled(true);
    populateFontsScrollView(fontStrip_.Get());
}

void PenolithFillPatternPickerViewController::populateFontsScrollView(kit::View* strip)
{
    if (!strip)
        return;
    std::vector<foundation::Ref<kit::View>> subviews = strip->Subviews();
    for (const foundation::Ref<kit::View>& subview : subviews)
        subview->RemoveFromSuperview();
    if (fontSelectedView_) {
        fontSelectedView_->RemoveFromSuperview();
        strip->AddSubview(fontSelectedView_.Get());
    }
    selectedFontButton_ = nullptr;
}

void PenolithFillPatternPickerViewController::fontButtonClicked(PenolithScrollViewButton*)
{
    if (delegate_)
        delegate_->fillPatternPickerDidSelectFont(this, selectedFontName_);
}
