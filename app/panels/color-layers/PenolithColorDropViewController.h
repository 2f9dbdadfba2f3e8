// PenolithColorDropViewController: the content of the colour drop, the
// small floating window beside the colour palette that shows the brush
// colour when it is not one of the palette's, pointing at the place where it
// would go. Its one control, `addColorButton`, is the drop shape (a disc
// with a point towards the palette and a white plus), drawn from the
// colour; a click tells the delegate to add the colour.
//
// The window controller comes from the storyboard
// "PenolithColorDropWindowController", identifier "Color Drop Window
// Controller": a borderless panel exactly the button's size. Appearing makes
// it a floating panel with a clear background.
//
// Ownership: the controller owns its button; the delegate is borrowed (the
// palette controller, which clears it before it goes). Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/Color.h"
#include "kit/Image.h"
#include "kit/ViewController.h"
#include "kit/WindowController.h"

class PenolithColorDropViewController;

class PenolithColorDropViewControllerDelegate {
public:
    virtual ~PenolithColorDropViewControllerDelegate() = default;
    // colorDropDidAddColor: (optional: the default does nothing).
    virtual void colorDropDidAddColor(PenolithColorDropViewController* drop) { (void)drop; }
};

class PenolithColorDropViewController final : public kit::ViewController {
    FOUNDATION_CLASS(PenolithColorDropViewController)

    static constexpr double ButtonWidth = 36.0;
    static constexpr double ButtonHeight = 28.0;

    static const char* StoryboardName();             // "PenolithColorDropWindowController"
    static const char* WindowControllerIdentifier(); // "Color Drop Window Controller"
    static void registerStoryboard();

    // Null when memory runs out.
    static foundation::Ref<PenolithColorDropViewController> make();

    kit::Color color() const { return color_; }
    // Keeps the colour and draws the button's picture from it.
    void setColor(kit::Color color);
    PenolithColorDropViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithColorDropViewControllerDelegate* delegate) { delegate_ = delegate; }
    kit::Button* addColorButton() { return GetView() ? addColorButton_.Get() : nullptr; }

    // The add button's action.
    void add();

    // The drop picture for a button `width` by `height` points: a disc in
    // (1, 1, height - 2, height - 2) joined to a triangle pointing right to
    // (width - 1, height / 2), filled with `color`, with a white plus.
    static foundation::Ref<kit::Image> dropImage(kit::Color color, double width, double height);

    void LoadView() override;
    void ViewWillAppear() override;

private:
    PenolithColorDropViewController() = default;

    kit::Color color_ = kit::Color_MakeWhite(0.0);
    PenolithColorDropViewControllerDelegate* delegate_ = nullptr;
    foundation::Ref<kit::Button> addColorButton_;
};
