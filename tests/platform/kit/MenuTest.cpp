/*
 * Exercises menus from the key press to the action: matching key equivalents, validating items,
 * finding the object that answers an action, and keeping the menu tree consistent. Actions are
 * plain strings such as "save:", looked up in the class tables that ActionTarget and OpeningView
 * declare, and both classes record what reaches them. The fixture makes an ActionTarget the
 * application's delegate, so an action that nobody nearer takes ends in its log. Menu, delegate,
 * responders and change handler are set through global calls, so they are cleared again after use.
 * The last tests cover pasteboard items and the search for an item by action.
 */
#include "kit/Application.h"
#include "kit/Event.h"
#include "kit/Menu.h"
#include "kit/MenuItem.h"
#include "kit/Pasteboard.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kit;
using foundation::Ref;

namespace {

// Answers the actions of its class table, noting each with the sender's
// title; validates "save:" as it is told.
class ActionTarget : public foundation::Object, public MenuItemValidation {
    FOUNDATION_CLASS(ActionTarget)

    void Save(foundation::Object* sender) { Note("save", sender); }
    void Open(foundation::Object* sender) { Note("open", sender); }
    bool ValidateMenuItem(MenuItem* item) override
    {
        validated.push_back(item->Action());
        // Only "save:" depends on the flag. Any other action is approved, so "open:" stays
        // available even while saveEnabled is false.
        return item->Action() != "save:" || saveEnabled;
    }
    void Note(const std::string& what, foundation::Object* sender)
    {
        // A sender that is not a menu item is logged without a title: "save" instead of "save from
        // Save".
        const MenuItem* item = foundation::As<MenuItem>(sender);
        log.push_back(what + (item ? " from " + item->Title() : ""));
    }

    std::vector<std::string> log;
    std::vector<std::string> validated;
    bool saveEnabled = true;
};

const foundation::Class* ActionTarget::StaticClass()
{
    // The strings must equal the items' action strings, colon included. "print:" is left out of
    // this table and of OpeningView's, which is why the tests use it as the action nobody answers.
    static const foundation::Class type("ActionTarget", foundation::Object::StaticClass(),
                                        {
                                            foundation::Method("save:", &ActionTarget::Save),
                                            foundation::Method("open:", &ActionTarget::Open),
                                        });
    return &type;
}

// A first responder that answers "open:" itself.
class OpeningView : public View {
    FOUNDATION_CLASS(OpeningView)
    explicit OpeningView(Rect frame) : View(frame) {}
    bool AcceptsFirstResponder() override { return true; }
    void Open(foundation::Object*) { ++opened; }
    // Notes the keys that arrive as ordinary presses. A key that a menu item has taken must not
    // show up here.
    void KeyDown(Event* event) override { keys.push_back(event->CharactersIgnoringModifiers()); }
    int opened = 0;
    std::vector<std::string> keys;
};

const foundation::Class* OpeningView::StaticClass()
{
    static const foundation::Class type("OpeningView", View::StaticClass(),
                                        {foundation::Method("open:", &OpeningView::Open)});
    return &type;
}

// Both character fields get the same string, so a press with Shift has to be passed as "S"
// together with the Shift flag; neither is derived from the other. The window matters only to
// tests that send the event through the application.
Ref<Event> Key(const std::string& characters, uint32_t flags, Window* window = nullptr)
{
    EventFields fields;
    fields.type = EventType::KeyDown;
    fields.characters = characters;
    fields.charactersIgnoringModifiers = characters;
    fields.modifierFlags = flags;
    return Event::Make(fields, window);
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        target = foundation::MakeRef<ActionTarget>();
        Application_SetDelegate(target.Get());
    }
    void TearDown() override
    {
        // These settings belong to the application, not to the fixture, and would carry over into
        // the next test. The supplementary responders may hold a lambda that refers to locals of
        // the test body, so it has to go too. The target member is still alive at this point.
        Application_SetMainMenu(nullptr);
        Application_SetDelegate(nullptr);
        Application_SetSupplementaryResponders(nullptr);
    }
    Ref<ActionTarget> target;
};

constexpr uint32_t Cmd = EventModifierFlagCommand;
constexpr uint32_t Shift = EventModifierFlagShift;

} // namespace

TEST_F(MenuTest, KeyEquivalentsMatchTheKeyAndExactlyTheModifiers)
{
    struct Case {
        const char* equivalent;
        uint32_t mask;
        const char* pressed;
        uint32_t flags;
        bool matches;
    };
    // In the third row a lower-case key matches a pressed "S", so the modifiers and not the
    // letter's case decide. In the fourth, "S" with Command alone asks for Command and Shift,
    // which is what is pressed. The tab row shows that an equivalent can do without modifiers.
    const Case cases[] = {
        {"s", Cmd, "s", Cmd, true},
        {"s", Cmd, "S", Cmd | Shift, false},        // Shift makes another shortcut
        {"s", Cmd | Shift, "S", Cmd | Shift, true}, // the mask set at start-up for "Save As"
        {"S", Cmd, "S", Cmd | Shift, true},         // an upper-case key implies Shift
        {"s", Cmd, "s", 0, false},
        {"s", Cmd, "s", Cmd | EventModifierFlagCapsLock, true}, // Caps Lock is no modifier here
        {"z", Cmd, "s", Cmd, false},
        {"\t", 0, "\t", 0, true},
    };
    for (const Case& c : cases) {
        Ref<MenuItem> item = MenuItem::Make("Item", "save:", c.equivalent);
        item->SetKeyEquivalentModifierMask(c.mask);
        EXPECT_EQ(item->MatchesKeyEquivalent(Key(c.pressed, c.flags).Get()), c.matches)
            << c.equivalent << " / " << c.pressed << " " << c.flags;
    }
}

TEST_F(MenuTest, AKeyEquivalentInASubmenuSendsItsActionAfterValidation)
{
    Ref<Menu> main = Menu::Make("Main");
    Ref<Menu> file = Menu::Make("File");
    main->AddItemWithTitle("File")->SetSubmenu(file.Get());
    // No modifier mask is set on these items, yet they answer to Command below: that is the
    // default for a key equivalent.
    file->AddItemWithTitle("Open", "open:", "o");
    file->AddItemWithTitle("Save", "save:", "s");

    EXPECT_TRUE(main->PerformKeyEquivalent(Key("s", Cmd).Get()));
    EXPECT_EQ(target->log, std::vector<std::string>{"save from Save"});

    target->saveEnabled = false;
    // The key still matches, but validation now refuses the action. The call reports the key as
    // not handled, leaves the item disabled and sends nothing, so the log keeps its one entry.
    EXPECT_FALSE(main->PerformKeyEquivalent(Key("s", Cmd).Get()));
    EXPECT_FALSE(file->ItemWithTitle("Save")->IsEnabled());
    EXPECT_EQ(target->log.size(), 1u);
}

TEST_F(MenuTest, UpdateEnablesExactlyTheItemsSomeoneTakes)
{
    Ref<Menu> menu = Menu::Make("File");
    MenuItem* open = menu->AddItemWithTitle("Open", "open:");
    MenuItem* save = menu->AddItemWithTitle("Save", "save:");
    MenuItem* print = menu->AddItemWithTitle("Print", "print:");
    MenuItem* holder = menu->AddItemWithTitle("Recent");
    // The submenu is created in place, so after this statement only the item can keep it alive.
    holder->SetSubmenu(Menu::Make("Recent").Get());
    MenuItem* label = menu->AddItemWithTitle("Label");
    target->saveEnabled = false;

    menu->Update();
    EXPECT_TRUE(open->IsEnabled());
    EXPECT_FALSE(save->IsEnabled());
    EXPECT_FALSE(print->IsEnabled()); // nobody answers it
    // The holder has no action and is enabled for its submenu alone; the label has neither and
    // goes off.
    EXPECT_TRUE(holder->IsEnabled());
    EXPECT_FALSE(label->IsEnabled());

    // With automatic enabling off, Update() leaves the state set by hand, though still nobody
    // answers "print:".
    menu->SetAutoenablesItems(false);
    print->SetEnabled(true);
    menu->Update();
    EXPECT_TRUE(print->IsEnabled());
}

TEST_F(MenuTest, TheResponderChainRunsFromTheFirstResponderToTheTail)
{
    Ref<Window> window = foundation::MakeRef<Window>(RectMake(0, 0, 200, 100), WindowStyleTitled);
    Ref<OpeningView> view = foundation::MakeRef<OpeningView>(RectMake(0, 0, 50, 50));
    window->ContentView()->AddSubview(view.Get());
    window->MakeKeyAndOrderFront();
    ASSERT_TRUE(window->MakeFirstResponder(view.Get()));

    // Both the view and the delegate answer "open:", and the view wins because the search starts
    // at the first responder. It has no "save:", so that search goes on to the delegate.
    EXPECT_EQ(Application_TargetForAction("open:", nullptr, nullptr), view.Get());
    EXPECT_EQ(Application_TargetForAction("save:", nullptr, nullptr), target.Get());
    EXPECT_EQ(Application_TargetForAction("print:", nullptr, nullptr), nullptr);
    // An explicit target that does not answer takes nothing.
    EXPECT_EQ(Application_TargetForAction("save:", view.Get(), nullptr), nullptr);

    Ref<ActionTarget> document = foundation::MakeRef<ActionTarget>();
    // The delegate is listed here as well, after the document. The document winning shows that the
    // list is searched in order and before the delegate itself.
    Application_SetSupplementaryResponders([&]() {
        return std::vector<Ref<foundation::Object>>{document, foundation::RetainRef<foundation::Object>(target.Get())};
    });
    EXPECT_EQ(Application_TargetForAction("save:", nullptr, nullptr), document.Get());
    window->OrderOut();
}

TEST_F(MenuTest, TheWindowOffersKeysToTheMainMenuAfterItsViews)
{
    Ref<Window> window = foundation::MakeRef<Window>(RectMake(0, 0, 200, 100), WindowStyleTitled);
    Ref<OpeningView> view = foundation::MakeRef<OpeningView>(RectMake(0, 0, 50, 50));
    window->ContentView()->AddSubview(view.Get());
    window->MakeKeyAndOrderFront();
    window->MakeFirstResponder(view.Get());
    Ref<Menu> main = Menu::Make("Main");
    Ref<Menu> file = Menu::Make("File");
    main->AddItemWithTitle("File")->SetSubmenu(file.Get());
    file->AddItemWithTitle("Save", "save:", "s");
    Application_SetMainMenu(main.Get());

    // Command-S is taken by the menu and must not reach the view as a key press. Command-E matches
    // no item, so it is delivered to the first responder, and "e" is the only key the view notes.
    Application_SendEvent(Key("s", Cmd, window.Get()).Get());
    Application_SendEvent(Key("e", Cmd, window.Get()).Get());
    EXPECT_EQ(target->log, std::vector<std::string>{"save from Save"});
    EXPECT_EQ(view->keys, std::vector<std::string>{"e"});
    window->OrderOut();
}

TEST_F(MenuTest, RemovingAndInsertingKeepBackPointersRight)
{
    Ref<Menu> menu = Menu::Make("Edit");
    Ref<MenuItem> a = MenuItem::Make("A");
    Ref<MenuItem> b = MenuItem::Make("B");
    EXPECT_TRUE(menu->AddItem(a.Get()));
    // Inserting B at 0 moves A from index 0 to 1. The refused second AddItem below must leave A
    // there, still the last item.
    EXPECT_TRUE(menu->InsertItemAtIndex(b.Get(), 0));
    EXPECT_FALSE(menu->AddItem(a.Get())); // already in a menu
    EXPECT_EQ(menu->IndexOfItem(a.Get()), 1);
    EXPECT_EQ(menu->LastItem(), a.Get());
    menu->RemoveItem(a.Get());
    EXPECT_EQ(a->GetMenu(), nullptr);
    EXPECT_EQ(menu->NumberOfItems(), 1);
    // The menu holds one item, so index 5 is out of range; the call is ignored and the count stays
    // at 1.
    menu->RemoveItemAtIndex(5); // nothing there
    EXPECT_EQ(menu->NumberOfItems(), 1);
}

TEST_F(MenuTest, TopLevelChangesOfTheMainMenuAreAnnounced)
{
    std::vector<Menu*> announced;
    Menu::SetChangeHandler([&](Menu* menu) { announced.push_back(menu); });
    Ref<Menu> main = Menu::Make("Main");
    Ref<Menu> file = Menu::Make("File");
    MenuItem* holder = main->AddItemWithTitle("File");
    holder->SetSubmenu(file.Get());
    // Building the menus may itself announce changes, so the checks compare with the count taken
    // here instead of with zero.
    size_t before = announced.size();
    file->AddItemWithTitle("Open", "open:"); // inside a drop-down: read when it opens
    EXPECT_EQ(announced.size(), before);
    holder->SetTitle("Fichier");
    EXPECT_EQ(announced.size(), before + 1);
    // The handler refers to the local vector and would outlive it, so it is removed before the
    // test returns.
    Menu::SetChangeHandler(nullptr);
}

TEST_F(MenuTest, PasteboardTypesAndFileLinks)
{
    EXPECT_EQ(Pasteboard_ImageTypeForPathExtension("PNG"), PasteboardTypePNG);
    EXPECT_EQ(Pasteboard_ImageTypeForPathExtension("jpeg"), PasteboardTypeJPEG);
    EXPECT_EQ(Pasteboard_ImageTypeForPathExtension("txt"), "");
    EXPECT_TRUE(Pasteboard_TypeIsImage(PasteboardTypeTIFF));
    EXPECT_FALSE(Pasteboard_TypeIsImage(PasteboardTypeFileURL));
    // The escape %20 is decoded to a space, giving a path that can be opened as it is.
    EXPECT_EQ(Pasteboard_PathOfFileURL("file:///tmp/a%20b.png"), "/tmp/a b.png");
    EXPECT_EQ(Pasteboard_PathOfFileURL("https://example.org/a.png"), "");

    Ref<PasteboardItem> item = PasteboardItem::Make();
    item->SetStringForType("file:///tmp/x.png", PasteboardTypeFileURL);
    item->SetStringForType("x", PasteboardTypeString);
    std::string text;
    EXPECT_TRUE(item->StringForType(PasteboardTypeString, &text));
    EXPECT_EQ(text, "x");
    // The link names a .png file, but only the types the item itself carries count, and a file
    // link is not an image type.
    EXPECT_FALSE(item->HasImageType());
    EXPECT_EQ(item->AvailableType({PasteboardTypePNG, PasteboardTypeFileURL}), PasteboardTypeFileURL);

    // The general pasteboard is shared, so its counter may start anywhere; only that it grows is
    // checked.
    long count = Pasteboard::General()->ChangeCount();
    Pasteboard::General()->WriteItems({item});
    EXPECT_EQ(Pasteboard::General()->Items().size(), 1u);
    EXPECT_GT(Pasteboard::General()->ChangeCount(), count);
    Pasteboard::General()->ClearContents();
    EXPECT_TRUE(Pasteboard::General()->Items().empty());
}

TEST(MenuItemWithAction, FindsTheFirstItemDepthFirstOrNone)
{
    Ref<Menu> main = Menu::Make("Main");
    Ref<Menu> window = Menu::Make("Window");
    MenuItem* windowItem = main->AddItemWithTitle("Window");
    MenuItem* nested = window->AddItemWithTitle("Layers", "layers:");
    MenuItem* later = main->AddItemWithTitle("Layers too", "layers:");
    windowItem->SetSubmenu(window.Get());
    EXPECT_EQ(main->ItemWithActionInTree("layers:"), nested);
    // The nested item is found first because its submenu hangs on an earlier item than "Layers
    // too". After removal the plain pointer is no longer used, as the menu has let go of the item.
    window->RemoveItem(nested);
    EXPECT_EQ(main->ItemWithActionInTree("layers:"), later);
    EXPECT_EQ(main->ItemWithActionInTree("colors:"), nullptr);
}
