/*
 * These tests open a document with the symmetry palette and check the links between palette,
 * document and document window. MakeWindowControllers builds the windows from factories registered
 * beforehand, so registration has to come first. The first test follows a button click from the
 * picker to its delegate, and the second drives the same palette through the hooks that a view
 * controller receives. Both end with Close, and the first still reads the picker after that.
 */
#include "PenolithDocumentTestSupport.h"

#include "documents/document/PenolithSymmetryPickerWindowController.h"
#include "shell/PenolithViewControllerHooks.h"

using foundation::Ref;
using P = PenolithDocumentPalette;

namespace {

// A document window controller that hears the symmetry picker.
class SymmetryListener : public kit::ViewController, public PenolithSymmetryPickerViewControllerDelegate {
public:
    // Counting the calls is enough, because the test asks whether a click arrives and not which
    // choice it carries.
    void pickerSymmetry(PenolithSymmetryPickerViewController*, SymmetryChoice*) override { ++picks; }
    int picks = 0;
};

} // namespace

TEST_F(PenolithDocumentTest, TheSymmetryPickerIsADocumentPaletteWithTheDocumentWindowAsDelegate)
{
    RegisterWindows({P::SymmetryPicker});
    // Made outside the factory so that the test can compare its address with the picker's delegate
    // and read its count afterwards.
    Ref<SymmetryListener> listener = foundation::MakeRef<SymmetryListener>();
    kit::Storyboard::RegisterWindowController("DocumentWindowController", "Document Window Controller", [&]() {
        auto controller = foundation::MakeRef<kit::WindowController>(
            foundation::MakeRef<kit::Window>(kit::RectMake(0, 0, 800, 600), kit::WindowStyleTitled).Get());
        controller->SetContentViewController(listener.Get());
        return controller;
    });
    PenolithSymmetryPickerWindowController_Register(PenolithSymmetryPickerServices{});
    Ref<PenolithDocument> document = MakeDocument();
    document->MakeWindowControllers();

    auto* controller = dynamic_cast<PenolithSymmetryPickerWindowController*>(document->symmetryPickerWindowController());
    ASSERT_TRUE(controller);
    // This extra reference keeps the picker alive past Close, where its represented object is read
    // once more.
    Ref<PenolithSymmetryPickerViewController> picker = foundation::RetainRef(controller->picker());
    EXPECT_EQ(picker->representedObject(), document.Get());
    // The listener has two bases, so the cast selects the delegate part whose address is compared.
    EXPECT_EQ(picker->delegate(), static_cast<PenolithSymmetryPickerViewControllerDelegate*>(listener.Get()));
    EXPECT_TRUE(document->paletteContent(P::SymmetryPicker));

    document->showSymmetryPalette(true);
    EXPECT_TRUE(picker->window()->IsVisible());
    ASSERT_FALSE(picker->choiceButtons().empty());
    // The count is read straight after, so delivery must happen within the click.
    picker->choiceButtons().front()->PerformClick();
    EXPECT_EQ(listener->picks, 1);
    document->showSymmetryPalette(false);
    EXPECT_FALSE(picker->window()->IsVisible());

    document->Close();
    EXPECT_EQ(picker->representedObject(), nullptr);
}

// The document window's controller shows, asks about and marks the symmetry
// palette through its hooks.
TEST_F(PenolithDocumentTest, TheWindowControllersSymmetryHooksReachThePalette)
{
    RegisterWindows({P::SymmetryPicker});
    PenolithSymmetryPickerWindowController_Register(PenolithSymmetryPickerServices{});
    Ref<PenolithDocument> document = MakeDocument();
    PenolithViewControllerHooks hooks;
    document->fillViewControllerHooks(&hooks);
    // An empty hook cannot be called, so all three are checked before use.
    ASSERT_TRUE(hooks.showSymmetryPalette && hooks.isSymmetryPaletteShown && hooks.selectSymmetryWithAxesNumber);
    // Before the windows are made: nothing to show or mark.
    hooks.selectSymmetryWithAxesNumber(2);
    EXPECT_FALSE(hooks.isSymmetryPaletteShown());

    document->MakeWindowControllers();
    auto* controller = dynamic_cast<PenolithSymmetryPickerWindowController*>(document->symmetryPickerWindowController());
    ASSERT_TRUE(controller);
    Ref<PenolithSymmetryPickerViewController> picker = foundation::RetainRef(controller->picker());
    hooks.showSymmetryPalette(true);
    EXPECT_TRUE(hooks.isSymmetryPaletteShown());
    EXPECT_TRUE(picker->window()->IsVisible());
    hooks.selectSymmetryWithAxesNumber(3);
    ASSERT_TRUE(picker->selectedSymmetry());
    EXPECT_EQ(picker->selectedSymmetry()->axes(), 3);
    hooks.showSymmetryPalette(false);
    EXPECT_FALSE(hooks.isSymmetryPaletteShown());
    EXPECT_FALSE(picker->window()->IsVisible());
    document->Close();
}
