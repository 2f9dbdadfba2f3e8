// PenolithRulerPatternPickerViewController: the ruler button's panel, where
// the person chooses the drawing aid the ruler turns on: "Symmetry", "Line"
// (straight lines) or "Grid" (strokes locked to the grid directions), plus
// "Help". A column of four PenolithRulerButton rows (tags 0 to 3, top
// first), each an icon and a title, with a highlight behind the chosen one.
// Every click goes to the delegate with the clicked RulerChoice.
//
// The view (the interface file's part: a background box, the inner view and
// the column inside it, placed by a leading-inset constraint of 46 points)
// is made on first use; viewDidLoad then builds the choices, the buttons and
// the highlight. `selectedSetting` starts as "Line", changes only through
// clicks on a setting (Help leaves it) and is not stored. viewDidAppear (the
// document window's controller sends it each time it shows the panel) puts
// the highlight back behind the selected setting.
//
// Size: `innerWidth` (the leading inset + 154) by `innerHeight` (50 points
// per choice: 200).
//
// Ownership: the controller owns its views, the choices and the buttons;
// `selectedSetting` points into the choices; the delegate is borrowed
// (weak). Main thread only.
#pragma once

#include "panels/tools/PenolithLayoutConstraint.h"
#include "panels/tools/PenolithRulerButton.h"
#include "panels/tools/RulerChoice.h"

#include "foundation/Ref.h"
#include "kit/ImageView.h"
#include "kit/View.h"
#include "kit/ViewController.h"

#include <vector>

class PenolithRulerPatternPickerViewController;

class PenolithRulerPatternPickerViewControllerDelegate {
public:
    virtual ~PenolithRulerPatternPickerViewControllerDelegate() = default;
    // picker:setting:
    virtual void pickerSetting(PenolithRulerPatternPickerViewController* picker, RulerChoice* setting) = 0;
};

class PenolithRulerPatternPickerViewController final : public kit::ViewController {
    FOUNDATION_CLASS(PenolithRulerPatternPickerViewController)

    // init (the view is loaded on first use). Null when memory runs out.
    static foundation::Ref<PenolithRulerPatternPickerViewController> make();
    ~PenolithRulerPatternPickerViewController() override;

    PenolithRulerPatternPickerViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithRulerPatternPickerViewControllerDelegate* delegate) { delegate_ = delegate; }

    const std::vector<foundation::Ref<RulerChoice>>& rulerChoice() const { return rulerChoice_; }
    const std::vector<foundation::Ref<PenolithRulerButton>>& choiceButtons() const { return choiceButtons_; }
    RulerChoice* selectedSetting() const { return selectedSetting_; }
    kit::ImageView* selectedBackgroundView() const { return selectedBackgroundView_.Get(); }
    kit::View* innerView() const { return innerView_.Get(); }
    kit::View* rulerButtonsStackView() const { return stackView_.Get(); }
    PenolithLayoutConstraint* rulerButtonsStackViewLeadingAnchor() const { return leadingAnchor_.Get(); }
    kit::View* backgroundBox() const { return backgroundBox_.Get(); }

    void LoadView() override;
    void ViewDidLoad() override;
    void ViewDidAppear() override;

    void loadSettings();
    void setupButtons();
    void setupSelectedBackground();
    void setupDefaultSelected();
    void moveSelectedBackgroundBelowButton(kit::Button* button);
    // The action of every row.
    void settingSelected(kit::Button* sender);

    double innerHeight() const;
    double innerWidth() const;

private:
    PenolithRulerPatternPickerViewController() = default;

    PenolithRulerPatternPickerViewControllerDelegate* delegate_ = nullptr;
    std::vector<foundation::Ref<RulerChoice>> rulerChoice_;
    std::vector<foundation::Ref<PenolithRulerButton>> choiceButtons_;
    RulerChoice* selectedSetting_ = nullptr; // one of rulerChoice_
    foundation::Ref<kit::ImageView> selectedBackgroundView_;
    foundation::Ref<kit::View> backgroundBox_;
    foundation::Ref<kit::View> innerView_;
    foundation::Ref<kit::View> stackView_;
    foundation::Ref<PenolithLayoutConstraint> leadingAnchor_;
};
