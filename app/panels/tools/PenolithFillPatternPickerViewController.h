// PenolithFillPatternPickerViewController: the panel that slides out beside
// the tool palette for the shared fill and text button. Two tabs: the
// patterns of the fill tool (a paged grid of the catalogue's 65 patterns,
// PenolithFillPatternCatalogue.h, with the three mode buttons fill, draw and
// area) and the fonts of the text tool. Choosing a pattern writes its fill
// settings to the engine wrapper, tells the delegate and asks it to close
// the panel; switching tabs switches the tool between "fill" and "text".
//
// The view (made in LoadView, 490 by 462 points, the layout of its interface
// file): the tab buttons and the mode buttons (each above its highlight box)
// down the left, the title at the top and the two tab contents beside them,
// each a paging scroll view with its page dots. The pattern strip inside
// the pattern scroll view has pages 430 points wide holding 5 columns of 5
// rows of 60-point buttons; the button of column c and row r (row 0 on top,
// variant r + 1) stands at x = 75c + 35 + 55⌊c/5⌋, y = 75(4 − r) + 35.
// Column 0 shows the plain swatches, column 1 the gradients, the others the
// texture families' images ("images/<pattern name>.png"), each tinted with
// the brush colour except gradients 2 and 3, which show the mixer's own end
// colours. A pattern without its image still gets its (empty) button.
//
// Life: ViewDidLoad builds the catalogue, the pattern list and the font tab,
// selects area mode (2) and puts the marker on "plain.04". Whoever shows the
// view calls ViewWillAppear before it enters the window (the current
// pattern, "plain.04" the first time in the process, is applied again: the
// fill scale returns to 1.0; lists marked for refresh are rebuilt) and
// ViewDidAppear after (the "help.pattern" pages, once per user). The
// current pattern name is one for the process and is not stored.
//
// Modes: 0 fill (a tap fills the region), 1 draw (strokes paint with the
// pattern; the wrapper loads the pattern marker preset), 2 area (a drawn
// outline is filled). A mode button offers its help once per user
// ("help.fill", "help.draw", "help.area"), sets the mode and has the
// document window's controller reload its tool; the current mode's button
// turns white on the highlight colour (1, 0, 68/255), the others black on
// clear.
//
// What it asks of the rest: the engine wrapper (empty: the shared one), the
// colour mixer's colours (empty: the current document's mixer, black and
// no end colours without one), and through the shell's services the help
// panel ("showHelp") and the current document window's controller
// ("reloadTool"); a missing one does nothing.
//
// Ownership: the controller owns its view and controls; the delegate is
// borrowed (weak), and its owner clears it before going. Main thread only.
#pragma once

#include "panels/tools/PenolithFillPatternCatalogue.h"
#include "panels/tools/PenolithFillPatternPreview.h"
#include "panels/tools/PenolithScrollView.h"
#include "panels/tools/PenolithScrollViewDelegate.h"
#include "panels/color-layers/PenolithScrollViewButton.h"
#include "panels/tools/PenolithDotsView.h"
#include "panels/tools/PenolithFontChooser.h"

#include "foundation/Dictionary.h"
#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/Color.h"
#include "kit/TextField.h"
#include "kit/View.h"
#include "kit/ViewController.h"

#include <functional>
#include <optional>
#include <string>

class PenolithEngineWrapper;
class PenolithFillPatternPickerViewController;

extern const char* const PenolithFillPatternHelpPattern; // "help.pattern"
extern const char* const PenolithFillPatternHelpFill;    // "help.fill"
extern const char* const PenolithFillPatternHelpDraw;    // "help.draw"
extern const char* const PenolithFillPatternHelpArea;    // "help.area"
// The pattern chosen before any other, in every process.
extern const char* const PenolithFillPatternDefaultName; // "plain.04"

// A pattern button: a scroll-view button that knows its pattern's name.
class PenolithFillPatternButton : public PenolithScrollViewButton {
    FOUNDATION_CLASS(PenolithFillPatternButton)

    // Null when memory runs out.
    static foundation::Ref<PenolithFillPatternButton> make(kit::Rect frame = kit::Rect{});

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

protected:
    explicit PenolithFillPatternButton(kit::Rect frame) : PenolithScrollViewButton(frame) {}

private:
    std::string name_;
};

class PenolithFillPatternPickerViewControllerDelegate {
public:
    virtual ~PenolithFillPatternPickerViewControllerDelegate() = default;
    // fillPatternPicker:didSelectPattern: with the pattern's first texture
    // entry (none for a gradient).
    virtual void fillPatternPickerDidSelectPattern(PenolithFillPatternPickerViewController* picker,
                                                   const std::optional<std::string>& firstTexture) = 0;
    // fillPatternPickerRequestsToClose:
    virtual void fillPatternPickerRequestsToClose(PenolithFillPatternPickerViewController* picker) = 0;
    // fillPatternPicker:DidSelectFont: (a delegate that does not answer it
    // keeps the default, which does nothing).
    virtual void fillPatternPickerDidSelectFont(PenolithFillPatternPickerViewController* picker,
                                                const std::string& fontName)
    {
    }
    // fillPatternPicker:DidSelectTool: with "fill" or "text".
    virtual void fillPatternPickerDidSelectTool(PenolithFillPatternPickerViewController* picker,
                                                const std::string& toolName) = 0;
};

struct PenolithFillPatternPickerServices {
    std::function<PenolithEngineWrapper*()> wrapper;
    // The brush colour (the mixer's interpolated colour), and the mixer's
    // two end colours.
    std::function<std::optional<kit::Color>()> brushColor;
    std::function<PenolithFillPatternMixerColors()> mixerColors;
};

class PenolithFillPatternPickerViewController : public kit::ViewController,
                                                 public PenolithScrollViewDelegate,
                                                 public PenolithDotsViewDelegate {
    FOUNDATION_CLASS(PenolithFillPatternPickerViewController)

    // The view's size, the height the window's controller shows it at.
    static constexpr double ViewWidth = 490.0;
    static constexpr double ViewHeight = 462.0;
    // The pattern grid.
    static constexpr double PageWidth = 430.0;
    static constexpr double ButtonSide = 60.0;
    static constexpr double MarkerSide = 50.0;
    static constexpr long ColumnsPerPage = 5;

    // Null when memory runs out.
    static foundation::Ref<PenolithFillPatternPickerViewController> make(
        PenolithFillPatternPickerServices services = PenolithFillPatternPickerServices{});
    ~PenolithFillPatternPickerViewController() override;

    PenolithFillPatternPickerViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithFillPatternPickerViewControllerDelegate* delegate) { delegate_ = delegate; }

    // The process's current pattern name (none until a picker first
    // appears); a test may put it back.
    static const std::optional<std::string>& currentPatternName();
    static void setCurrentPatternName(std::optional<std::string> name);

    // --- Life ---------------------------------------------------------------
    void LoadView() override;
    void ViewDidLoad() override;
    void ViewWillAppear() override;
    void ViewDidAppear() override;
    bool needsRefresh() const { return needsRefresh_; }
    void setNeedsRefresh(bool refresh);

    // --- Tabs and tools -----------------------------------------------------
    void toggleTab(kit::Button* sender);
    // "fill" or "text"; any other name changes nothing.
    void changeTool(const std::string& toolName);

    // --- Patterns -----------------------------------------------------------
    const PenolithFillPatternCatalogue& catalogue() const { return catalogue_; }
    foundation::Dictionary* fillParametersMap() const { return catalogue_.fillParametersMap.Get(); }
    foundation::Array* patternImagesRootNames() const { return catalogue_.patternImagesRootNames.Get(); }
    foundation::Array* patternImagesSuffixNames() const { return catalogue_.patternImagesSuffixNames.Get(); }
    // Resolves the name into the wrapper (reloading the tool in draw mode)
    // and answers the first texture entry (none for a gradient).
    std::optional<std::string> configureFillParametersInEngineWithName(const std::string& name);
    void populatePatternScrollView(kit::View* strip);
    void patternButtonClicked(PenolithFillPatternButton* button);
    void loadCurrentPattern();
    foundation::Ref<PenolithFillPatternButton> makeButton(kit::Image* image, const std::string& name,
                                                           kit::Point origin, bool useImageAsPattern = true);
    static kit::Point pointForColumn(long column, long row);
    // The strip inside the pattern scroll view; the pattern button of a name
    // (null when none).
    kit::View* patternStrip() const { return patternStrip_.Get(); }
    PenolithFillPatternButton* patternButtonNamed(const std::string& name) const;
    long numberOfPatternPages() const;

    // --- Modes --------------------------------------------------------------
    int patternMode() const { return patternMode_; }
    void didTapButton(kit::Button* sender);
    void computePatternModeBackground();
    // The highlight behind the current mode's button.
    static kit::Color highlightColor();
    // The mode of a mode button; -1 for another view.
    int modeOfButton(const kit::View* button) const;

    // --- Help ---------------------------------------------------------------
    void displayPatternHelpForType(const std::string& helpType);

    // --- Paging (both lists) --------------------------------------------------
    void scrollViewContentOffsetDidChange(PenolithScrollView* scrollView, kit::Point offset) override;
    void dotsViewSuggestsToSetCurrentIndex(PenolithDotsView* dotsView, long index) override;

    // --- The font tab (PenolithFillPatternPickerViewControllerFonts.cpp) ----
    // The tab is the font chooser's (PenolithFontChooser); the picker hands
    // it the tab's views and passes its choice on to the delegate.
    void initFontTabView();
    void populateFontsScrollView(kit::View* strip);
    PenolithFontChooser* fontChooser() const { return fontChooser_.Get(); }
    std::string selectedFontName() const;
    std::string selectedFontFileName() const;
    foundation::Array* fontsArray() const;
    PenolithScrollViewButton* selectedFontButton() const;
    kit::View* fontStrip() const;

    // --- Outlets --------------------------------------------------------------
    kit::Button* patternTabButton() const { return patternTabButton_.Get(); }
    kit::Button* fontTabButton() const { return fontTabButton_.Get(); }
    kit::View* patternTabView() const { return patternTabView_.Get(); }
    kit::View* fontTabView() const { return fontTabView_.Get(); }
    PenolithScrollView* patternScrollView() const { return patternScrollView_.Get(); }
    PenolithScrollView* fontScrollView() const { return fontScrollView_.Get(); }
    PenolithDotsView* patternDotsView() const { return patternDotsView_.Get(); }
    PenolithDotsView* fontDotsView() const { return fontDotsView_.Get(); }
    kit::View* patternSelectedView() const { return patternSelectedView_.Get(); }
    kit::View* fontSelectedView() const { return fontSelectedView_.Get(); }
    kit::TextField* titleLabel() const { return titleLabel_.Get(); }
    kit::Button* fillButton() const { return fillButton_.Get(); }
    kit::Button* drawButton() const { return drawButton_.Get(); }
    kit::Button* areaButton() const { return areaButton_.Get(); }
    kit::View* fillButtonBackgroundBox() const { return fillButtonBackgroundBox_.Get(); }
    kit::View* drawButtonBackgroundBox() const { return drawButtonBackgroundBox_.Get(); }
    kit::View* areaButtonBackgroundBox() const { return areaButtonBackgroundBox_.Get(); }

protected:
    explicit PenolithFillPatternPickerViewController(PenolithFillPatternPickerServices services);

private:
    PenolithEngineWrapper* engineWrapper() const;
    std::optional<kit::Color> brushColor() const;
    PenolithFillPatternMixerColors mixerColors() const;
    void showHelp(const std::string& helpType);
    void reloadCurrentTool();
    foundation::Ref<kit::Button> makeModeButton(kit::Rect frame, const char* imageName,
                                                 foundation::Ref<kit::View>* box);

    PenolithFillPatternPickerServices services_;
    PenolithFillPatternPickerViewControllerDelegate* delegate_ = nullptr;
    PenolithFillPatternCatalogue catalogue_;
    int patternMode_ = 0;
    bool needsRefresh_ = false;

    foundation::Ref<kit::Button> patternTabButton_;
    foundation::Ref<kit::Button> fontTabButton_;
    foundation::Ref<kit::View> patternTabView_;
    foundation::Ref<kit::View> fontTabView_;
    foundation::Ref<PenolithScrollView> patternScrollView_;
    foundation::Ref<PenolithScrollView> fontScrollView_;
    foundation::Ref<PenolithDotsView> patternDotsView_;
    foundation::Ref<PenolithDotsView> fontDotsView_;
    foundation::Ref<kit::View> patternSelectedView_;
    foundation::Ref<kit::View> fontSelectedView_;
    foundation::Ref<kit::TextField> titleLabel_;
    foundation::Ref<kit::Button> fillButton_;
    foundation::Ref<kit::Button> drawButton_;
    foundation::Ref<kit::Button> areaButton_;
    foundation::Ref<kit::View> fillButtonBackgroundBox_;
    foundation::Ref<kit::View> drawButtonBackgroundBox_;
    foundation::Ref<kit::View> areaButtonBackgroundBox_;
    foundation::Ref<kit::View> patternStrip_;

    // The font tab.
    foundation::Ref<PenolithFontChooser> fontChooser_;
};
