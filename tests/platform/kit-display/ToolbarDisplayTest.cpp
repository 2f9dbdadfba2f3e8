// A window's toolbar on screen: its items as buttons above the content (in
// the menu bar's row when the window has one, the content keeping its
// height), a
// click that selects a selectable item and sends the item's action to its
// target, the selected look, hiding and showing the strip without touching
// the content size, and clicks dropped while a sheet is attached.
#include "DisplayTest.h"

#include "kit/Application.h"
#include "kit/Menu.h"
#include "kit/MenuItem.h"
#include "kit/Toolbar.h"
#include "kit/Window.h"
#include "kit/WindowController.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWidget>

#include <string>
#include <vector>

using namespace kit;
using foundation::MakeRef;
using foundation::Ref;

namespace {

// Receives "choose:" and notes the identifier of the sending item, so a test sees which items sent
// their action and in what order. The method table in StaticClass ties that name to Choose.
class ToolTarget : public foundation::Object {
    FOUNDATION_CLASS(ToolTarget)
    void Choose(foundation::Object* sender)
    {
        // A sender that is not a toolbar item gives null here and is noted as "?", so a wrong
        // sender shows up in the list instead of crashing the test.
        auto* item = foundation::As<ToolbarItem>(sender);
        chosen.push_back(item ? item->ItemIdentifier() : "?");
    }
    std::vector<std::string> chosen;
};

// The window's controller, on the responder chain of its key window.
class ChainController : public WindowController {
    FOUNDATION_CLASS(ChainController)
    explicit ChainController(Window* window) : WindowController(window) {}
    // Notes senders as ToolTarget does, but in a list of its own, so a test can tell an action
    // that came along the chain from one sent to a target.
    void Choose(foundation::Object* sender)
    {
        auto* item = foundation::As<ToolbarItem>(sender);
        chosen.push_back(item ? item->ItemIdentifier() : "?");
    }
    std::vector<std::string> chosen;
};

} // namespace

const foundation::Class* ChainController::StaticClass()
{
    // Built at the first call and kept for the rest of the run, so later calls return the same
    // pointer. The parent named here has to match the C++ base class.
    static const foundation::Class type("ToolbarChainController", WindowController::StaticClass(),
                                        {foundation::Method("choose:", &ChainController::Choose)});
    return &type;
}

const foundation::Class* ToolTarget::StaticClass()
{
    // The name "choose:" must equal the action given in MakeItem, or the items' actions would not
    // find this method.
    static const foundation::Class type("ToolTarget", foundation::Object::StaticClass(),
                                        {foundation::Method("choose:", &ToolTarget::Choose)});
    return &type;
}

namespace {

// A plain 40 x 40 picture in one colour, which covers the same area in each item's button.
Ref<Image> SolidImage(QColor color)
{
    QImage pixels(40, 40, QImage::Format_RGBA8888_Premultiplied);
    pixels.fill(color);
    return Image::Make(pixels);
}

// Makes an item that sends "choose:". A null target is allowed: the action then goes along the
// responder chain.
Ref<ToolbarItem> MakeItem(const std::string& identifier, const std::string& label, ToolTarget* target)
{
    Ref<ToolbarItem> item = ToolbarItem::Make(identifier);
    item->SetLabel(label);
    item->SetImage(SolidImage(Qt::darkGray).Get());
    item->SetTarget(target);
    item->SetAction("choose:");
    return item;
}

// Finds a button by its label at any depth below the window's widget, so also inside the menu bar.
// Hidden buttons are passed over, so null means that the item is not to be seen, and a test looks
// again after each change.
QAbstractButton* ItemButton(Window* window, const QString& label)
{
    for (QAbstractButton* button : window->PeerWidget()->findChildren<QAbstractButton*>())
        if (button->text() == label && button->isVisible())
            return button;
    return nullptr;
}

// Presses and releases at the widget's centre. The widget must not be null, so tests check the
// result of ItemButton first or use a label known to be shown.
void Click(QWidget* widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The share of the button's pixels that differ from the window's ground:
// the picture and the label alone, or the whole rounded ground when it is
// the selected item.
double MarkedShare(QWidget* button)
{
    // RGB32 has no transparency, so a pixel can be compared directly with the opaque palette
    // colour below.
    const QImage image = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb ground = button->palette().color(QPalette::Window).rgb();
    int marked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            marked += image.pixel(x, y) != ground ? 1 : 0;
    // A share and not a count, so that buttons of different widths compare: 500 marked pixels in a
    // 50 x 40 button give 0.25.
    return static_cast<double>(marked) / (image.width() * image.height());
}

// A shown window with three items. The members are made in the order written, so the target and
// toolbar exist before the constructor's body uses them.
struct ToolbarWindow {
    Ref<ToolTarget> target = MakeRef<ToolTarget>();
    Ref<Window> window = MakeRef<Window>(RectMake(80, 80, 300, 200), WindowStyleTitled | WindowStyleResizable);
    Ref<Toolbar> toolbar = Toolbar::Make("tools");

    ToolbarWindow()
    {
        // Pen goes in at 0 and eraser at 1; clear then goes in at 0 and pushes both along, which
        // gives the order clear, pen, eraser.
        toolbar->InsertItem(MakeItem("pen", "Pen", target.Get()).Get(), 0);
        toolbar->InsertItem(MakeItem("eraser", "Eraser", target.Get()).Get(), 1);
        // Before both: a command that keeps no selection.
        toolbar->InsertItem(MakeItem("clear", "Clear", target.Get()).Get(), 0);
        // Clear is left out, so a click on it sends its action but selects nothing.
        toolbar->SetSelectableItemIdentifiers({"pen", "eraser"});
        window->SetToolbar(toolbar.Get());
        window->OrderFront();
    }
    // Takes the window off the screen even when an assertion ends the test early.
    ~ToolbarWindow() { window->OrderOut(); }
};

TEST(ToolbarOnScreen, ItsItemsStandInOrderInAStripAboveTheContent)
{
    REQUIRE_DISPLAY();
    ToolbarWindow shown;
    Window* window = shown.window.Get();
    ASSERT_NE(window->PeerWidget(), nullptr);
    QAbstractButton* clear = ItemButton(window, "Clear");
    QAbstractButton* pen = ItemButton(window, "Pen");
    QAbstractButton* eraser = ItemButton(window, "Eraser");
    ASSERT_TRUE(clear && pen && eraser);
    EXPECT_LT(clear->x(), pen->x());
    EXPECT_LT(pen->x(), eraser->x());
    // A button that takes no focus leaves the keyboard with the view being worked in.
    EXPECT_EQ(pen->focusPolicy(), Qt::NoFocus);
    // The content keeps the frame's size, below the strip.
    QWidget* content = window->ContentPeerWidget();
    // With a strip the content has a widget of its own inside the window's, so the two heights
    // below can differ.
    ASSERT_NE(content, window->PeerWidget());
    EXPECT_EQ(content->height(), 200);
    EXPECT_GE(content->y(), pen->y() + pen->height());
    // The strip is added on top of the content: with the content starting at 60, the widget would
    // be 260 high while the frame still says 200.
    EXPECT_EQ(window->PeerWidget()->height(), content->y() + 200);
    EXPECT_DOUBLE_EQ(window->Frame().size.height, 200);
}

TEST(ToolbarOnScreen, AClickSelectsASelectableItemAndSendsItsActionToTheTarget)
{
    REQUIRE_DISPLAY();
    ToolbarWindow shown;
    Window* window = shown.window.Get();
    QAbstractButton* pen = ItemButton(window, "Pen");
    QAbstractButton* eraser = ItemButton(window, "Eraser");
    ASSERT_TRUE(pen && eraser);
    EXPECT_EQ(shown.toolbar->SelectedItemIdentifier(), "");
    // Measured before any click, so the limits below are relative to this button's picture and
    // label and do not depend on the font.
    const double unselected = MarkedShare(eraser);

    Click(eraser);
    EXPECT_EQ(shown.target->chosen, std::vector<std::string>{"eraser"});
    EXPECT_EQ(shown.toolbar->SelectedItemIdentifier(), "eraser");
    // Its rounded ground marks it; the other item shows its picture alone.
    EXPECT_GT(MarkedShare(eraser), unselected + 0.3);
    // Pen is held against eraser's measure; the margin of 0.1 allows for their different labels.
    EXPECT_LT(MarkedShare(pen), unselected + 0.1);

    // A command item sends its action and leaves the selection.
    Click(ItemButton(window, "Clear"));
    EXPECT_EQ(shown.target->chosen, (std::vector<std::string>{"eraser", "clear"}));
    EXPECT_EQ(shown.toolbar->SelectedItemIdentifier(), "eraser");

    // The selection set by code is drawn as well; none draws none.
    shown.toolbar->SetSelectedItemIdentifier("pen");
    // Setting the selection by code moves the mark, so the item selected before must lose it as
    // well.
    EXPECT_GT(MarkedShare(pen), unselected + 0.3);
    EXPECT_LT(MarkedShare(eraser), unselected + 0.1);
    shown.toolbar->SetSelectedItemIdentifier("");
    EXPECT_LT(MarkedShare(pen), unselected + 0.1);
}

TEST(ToolbarOnScreen, AnItemWithoutTargetSendsItsActionAlongTheResponderChain)
{
    REQUIRE_DISPLAY();
    ToolbarWindow shown;
    // The controller is tied to the window and is not set as the item's target, so the action can
    // reach it along the chain alone.
    Ref<ChainController> controller = MakeRef<ChainController>(shown.window.Get());
    shown.window->MakeKeyAndOrderFront();
    Ref<ToolbarItem> item = MakeItem("chain", "Chain", nullptr);
    // Index 99 is beyond the three items, and the item lands at the end, right of eraser.
    shown.toolbar->InsertItem(item.Get(), 99);
    QAbstractButton* chain = ItemButton(shown.window.Get(), "Chain");
    ASSERT_NE(chain, nullptr);
    EXPECT_GT(chain->x(), ItemButton(shown.window.Get(), "Eraser")->x());
    Click(chain);
    EXPECT_EQ(controller->chosen, std::vector<std::string>{"chain"});
    EXPECT_TRUE(shown.target->chosen.empty());
    // Relabelled, the button shows the new label.
    item->SetLabel("Linked");
    // The new label is found and the old one is not, so the button was relabelled and no second
    // one was added.
    EXPECT_NE(ItemButton(shown.window.Get(), "Linked"), nullptr);
    EXPECT_EQ(ItemButton(shown.window.Get(), "Chain"), nullptr);
    // Breaks the window's tie to the controller before the locals are destroyed.
    shown.window->SetWindowController(nullptr);
}

TEST(ToolbarOnScreen, HidingTheStripKeepsTheContentSizeAndTheWindowShrinks)
{
    REQUIRE_DISPLAY();
    ToolbarWindow shown;
    Window* window = shown.window.Get();
    QWidget* top = window->PeerWidget();
    // Taken before the strip is hidden, to check later that showing it again gives back the same
    // height.
    const int withStrip = top->height();
    window->ToggleToolbarShown();
    EXPECT_FALSE(shown.toolbar->IsVisible());
    // There is no menu bar in this test, so without the strip the content starts at the very top.
    EXPECT_EQ(window->ContentPeerWidget()->y(), 0);
    EXPECT_EQ(window->ContentPeerWidget()->height(), 200);
    EXPECT_EQ(ItemButton(window, "Pen"), nullptr);
    EXPECT_DOUBLE_EQ(window->Frame().size.height, 200);
    // The window system may carry out the resize of a top-level window later, so its height is
    // waited for, while the content is checked at once.
    EXPECT_TRUE(DisplayTest_ProcessUntil([&] { return top->height() == 200; }));
    window->ToggleToolbarShown();
    EXPECT_NE(ItemButton(window, "Pen"), nullptr);
    EXPECT_TRUE(DisplayTest_ProcessUntil([&] { return top->height() == withStrip; }));
    EXPECT_EQ(window->ContentPeerWidget()->height(), 200);
}

TEST(ToolbarOnScreen, ClicksAreDroppedWhileASheetIsAttached)
{
    REQUIRE_DISPLAY();
    ToolbarWindow shown;
    Ref<Window> sheet = MakeRef<Window>(RectMake(0, 0, 120, 60), WindowStyleTitled);
    shown.window->BeginSheet(sheet.Get(), nullptr);
    // The event is handed straight to the button, so the click does arrive there; it must neither
    // send the action nor change the selection.
    Click(ItemButton(shown.window.Get(), "Eraser"));
    EXPECT_TRUE(shown.target->chosen.empty());
    EXPECT_EQ(shown.toolbar->SelectedItemIdentifier(), "");
    shown.window->EndSheet(sheet.Get(), ModalResponseOK);
    // The same click works once the sheet has ended, which shows that the sheet was what held it
    // back.
    Click(ItemButton(shown.window.Get(), "Eraser"));
    EXPECT_EQ(shown.target->chosen, std::vector<std::string>{"eraser"});
}

TEST(ToolbarOnScreen, AToolbarSetWhileOnScreenIsShownAndTheViewsStay)
{
    REQUIRE_DISPLAY();
    Ref<Window> window = MakeRef<Window>(RectMake(90, 90, 240, 160), WindowStyleTitled);
    Ref<View> box = MakeRef<View>(RectMake(10, 10, 50, 40));
    window->ContentView()->AddSubview(box.Get());
    window->OrderFront();
    Ref<Toolbar> toolbar = Toolbar::Make("late");
    toolbar->InsertItem(MakeItem("pen", "Pen", nullptr).Get(), 0);
    // Set after the window is on screen, so the strip has to be added to widgets that already
    // exist.
    window->SetToolbar(toolbar.Get());
    ASSERT_NE(window->PeerWidget(), nullptr);
    EXPECT_NE(ItemButton(window.Get(), "Pen"), nullptr);
    ASSERT_NE(box->Peer(), nullptr);
    // The content's widget is asked for again here, after the change, and the view's own widget
    // must lie inside it.
    EXPECT_TRUE(window->ContentPeerWidget()->isAncestorOf(box->Peer()->Widget()));
    EXPECT_EQ(window->ContentPeerWidget()->height(), 160);
    // A toolbar is carried by one window at a time.
    Ref<Window> other = MakeRef<Window>(RectMake(0, 0, 100, 100), WindowStyleTitled);
    other->SetToolbar(toolbar.Get());
    // The second window is refused and has no toolbar; the toolbar is not moved over to it.
    EXPECT_EQ(other->GetToolbar(), nullptr);
    window->OrderOut();
}

// Sets a main menu for as long as it lives. The menu belongs to the whole application, so it has
// to be cleared again: other tests expect the content to start at the top of a window without a
// bar.
class MainMenuScope {
public:
    MainMenuScope()
    {
        Ref<Menu> main = Menu::Make("Main");
        Ref<Menu> file = Menu::Make("File");
        file->AddItemWithTitle("Close", "noAction:");
        // The item returned for "File" is the one that gets the submenu.
        main->AddItemWithTitle("File")->SetSubmenu(file.Get());
        Application_SetMainMenu(main.Get());
    }
    ~MainMenuScope() { Application_SetMainMenu(nullptr); }
};

TEST(ToolbarOnScreen, InAWindowWithAMenuBarTheItemsShareTheBarsRowAndTheContentKeepsItsPlace)
{
    REQUIRE_DISPLAY();
    // Comes before the windows, so that both are made with the bar in place.
    MainMenuScope menu;
    Ref<Window> plain = MakeRef<Window>(RectMake(60, 60, 300, 200), WindowStyleTitled);
    plain->OrderFront();
    ASSERT_NE(plain->PeerWidget(), nullptr);
    // The content's start in a window without a toolbar is the height the bar takes up, and the
    // reference for the checks below.
    const int barAlone = plain->ContentPeerWidget()->y();
    // Without a bar this would be 0 and the comparisons below would prove nothing.
    ASSERT_GT(barAlone, 0);
    plain->OrderOut();

    ToolbarWindow shown;
    Window* window = shown.window.Get();
    QMenuBar* bar = window->PeerWidget()->findChild<QMenuBar*>();
    QAbstractButton* eraser = ItemButton(window, "Eraser");
    ASSERT_TRUE(bar && eraser);
    EXPECT_TRUE(bar->isAncestorOf(eraser));
    EXPECT_LE(eraser->height(), bar->height());
    // The bar keeps its height: the content starts where it did without.
    EXPECT_EQ(window->ContentPeerWidget()->y(), barAlone);
    EXPECT_EQ(window->ContentPeerWidget()->height(), 200);
    EXPECT_EQ(window->PeerWidget()->height(), barAlone + 200);
    // The items at the bar's right end, in their order.
    EXPECT_GT(eraser->mapTo(bar, QPoint(0, 0)).x(), bar->width() / 2);
    EXPECT_LT(ItemButton(window, "Pen")->x(), eraser->x());

    const double unselected = MarkedShare(eraser);
    Click(eraser);
    EXPECT_EQ(shown.target->chosen, std::vector<std::string>{"eraser"});
    EXPECT_GT(MarkedShare(eraser), unselected + 0.3);

    window->ToggleToolbarShown();
    EXPECT_EQ(ItemButton(window, "Eraser"), nullptr);
    // Hiding the items leaves the bar standing, so the content stays at the bar's height and does
    // not move up to 0.
    EXPECT_EQ(window->ContentPeerWidget()->y(), barAlone);
    window->ToggleToolbarShown();
    EXPECT_NE(ItemButton(window, "Eraser"), nullptr);
}

} // namespace
