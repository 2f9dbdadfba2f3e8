// PenolithFontChooser: the font tab of the fill pattern picker, the text
// tool's side of the shared fill and text panel: a paged list of the 22
// typefaces of the text tool, each row showing its title in its own face,
// with a marker beside the chosen one.
//
// The picker owns one chooser and hands it the tab's views: the font scroll
// view (a PenolithScrollView with paging) and the marker view (null: the
// chooser makes a small dot). `initFontTabView` builds the records, selects
// font 0 ("AmaticSC-Regular"), makes the font strip (pages x W by H, W and
// H the scroll view's bounds size) inside the scroll view and fills it.
// `populateFontsScrollView` rebuilds every row of the strip; the picker
// calls it again whenever it rebuilds its lists (a colour change).
//
// Layout: 7 fonts a page; row step S = (whole points of H) / 7 in integer
// division; font i on page p = i / 7, row k = i mod 7 from the top, its
// button at x = p W, y = H - (k + 1) S + 1, W wide, S - 1 high; under each a
// separator line (x + 40, y - 1, W - 70, 1), black at alpha 0.2.
//
// A font click stores the row's "fontName" and "fontFileName", moves the
// marker beside the row (x = right edge - marker width - 40, centred on the
// row, one point up), keeps the button as `selectedFontButton` and tells
// `didSelectFont` (the picker passes it on to its delegate as
// fillPatternPicker:DidSelectFont:). The choice lives as long as the
// chooser: it is not stored in the user defaults.
//
// A font the platform does not know is shown in the system font and can be
// chosen all the same; its name is passed on unchanged. The typefaces come
// from the bundle's "fonts" folder (PenolithFontChooser_RegisterBundleFonts,
// once at start-up); a file that is missing leaves its font to the system
// font.
//
// Ownership: the chooser owns the strip, its rows and the marker; the
// scroll view and its delegate are borrowed (the picker owns both and
// clears the delegate before it goes). Main thread only.
#pragma once

#include "panels/color-layers/PenolithScrollViewButton.h"
#include "panels/tools/PenolithScrollView.h"
#include "panels/tools/PenolithScrollViewDelegate.h"

#include "foundation/Array.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Font.h"
#include "kit/Geometry.h"
#include "kit/Image.h"
#include "kit/View.h"

#include <functional>
#include <string>

extern const char* const PenolithFontNameKey;     // "fontName"
extern const char* const PenolithFontFileNameKey; // "fontFileName"
extern const char* const PenolithFontTitleKey;    // "fontTitle"
// The font name that stands for the platform's system font.
extern const char* const PenolithSystemFontName;  // "systemFont"

// The 22 font records in list order: dictionaries of three strings under
// the keys above.
foundation::Ref<foundation::Array> PenolithFontChooser_FontRecords();
// Makes each font file of the records found in the bundle's "fonts" folder
// known to the platform under its font name; answers how many were. Needs a
// display; without one it registers nothing.
int PenolithFontChooser_RegisterBundleFonts();

class PenolithFontChooser final : public foundation::Object {
    FOUNDATION_CLASS(PenolithFontChooser)

    static constexpr long FontsPerPage = 7;
    static constexpr double FontSize = 40.0;

    // Null when memory runs out.
    static foundation::Ref<PenolithFontChooser> make();
    ~PenolithFontChooser() override;

    // The tab's set-up (see above); `scrollDelegate` (the picker, for the
    // shared paging) becomes the scroll view's delegate when given.
    void initFontTabView(PenolithScrollView* fontScrollView, kit::View* fontSelectedView = nullptr,
                         PenolithScrollViewDelegate* scrollDelegate = nullptr);
    // Rebuilds every row of the strip; the chosen font keeps its marker.
    void populateFontsScrollView(kit::View* strip);
    void fontButtonClicked(kit::Button* button);

    // A transparent picture of `size` with the title in the font and colour,
    // its text box at (30, 10) from the bottom left, as large as the text.
    static foundation::Ref<kit::Image> imageWithAttributedString(const std::string& title, const kit::Font& font,
                                                                  kit::Color color, kit::Size size);
    // The typeface of a row: the system font for "systemFont" and for a
    // name the platform does not know, else the named font; size 40.
    static kit::Font fontForName(const std::string& name);

    foundation::Array* fontsArray() const { return fontsArray_.Get(); }
    const std::string& selectedFontName() const { return selectedFontName_; }
    const std::string& selectedFontFileName() const { return selectedFontFileName_; }
    PenolithScrollViewButton* selectedFontButton() const { return selectedFontButton_.Get(); }
    PenolithScrollView* fontScrollView() const { return fontScrollView_; }
    kit::View* fontStrip() const { return strip_.Get(); }
    kit::View* fontSelectedView() const { return fontSelectedView_.Get(); }
    long numberOfPages() const;
    // The row buttons of the strip, in list order.
    const std::vector<foundation::Ref<PenolithScrollViewButton>>& fontButtons() const { return fontButtons_; }

    // Told the chosen font's name after every click.
    void setDidSelectFont(std::function<void(const std::string& fontName)> handler) { didSelectFont = std::move(handler); }
    // Told the number of pages when the tab is set up (the picker's dots
    // view: black selected, grey others, index 0).
    void setConfigureDots(std::function<void(long pages)> handler) { configureDots = std::move(handler); }

private:
    PenolithFontChooser() = default;
    void placeMarkerBeside(kit::View* button);

    foundation::Ref<foundation::Array> fontsArray_;
    std::string selectedFontName_;
    std::string selectedFontFileName_;
    foundation::Ref<PenolithScrollViewButton> selectedFontButton_;
    PenolithScrollView* fontScrollView_ = nullptr; // borrowed
    foundation::Ref<kit::View> strip_;
    foundation::Ref<kit::View> fontSelectedView_;
    std::vector<foundation::Ref<PenolithScrollViewButton>> fontButtons_;
    std::function<void(const std::string&)> didSelectFont;
    std::function<void(long)> configureDots;
};
