/*
 * Runs menus, views and windows through the localizer against a small French table and checks
 * which texts change. The fixture writes the table into a temporary folder, makes that folder the
 * resources directory, prefers French, and installs hooks that tell the view walk what a text
 * field and a pop-up are. A test then builds a tree whose texts are partly keys of the table,
 * localizes its root and compares the titles. Directory, language and hooks are set outside the
 * fixture object, so teardown puts each back.
 */
#include "shell/PenolithLocalization.h"

#include "foundation/Bundle.h"
#include "foundation/Dictionary.h"
#include "foundation/LocalizedString.h"
#include "foundation/PropertyList.h"
#include "foundation/String.h"
#include "kit/Menu.h"
#include "kit/View.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <filesystem>

using foundation::Ref;

namespace {

// Stand-ins for a text field and a pop-up button, told apart by the hooks.
class Field : public kit::View {
public:
    explicit Field(std::string text) : text(std::move(text)) {}
    std::string text;
};

// The title is a table key but the menu's own title is not, so a title that still reads "Normal"
// after the walk shows it was left alone rather than merely not found.
class PopUp : public kit::View {
public:
    PopUp() : menu(kit::Menu::Make("popup")) {}
    std::string title = "Normal";
    Ref<kit::Menu> menu;
};

class PenolithLocalizationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the X's, so this must be a writable array, copied
        // only after the call.
        char pattern[] = "/tmp/penolith-localization-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        Ref<foundation::Dictionary> table = foundation::Dictionary::Make();
        // Only the first pair spells out its type; the rest take it from there. "Frobnicate" and
        // "More" are left out so that tests can see a missing key stay as it is.
        for (auto [key, value] : {std::pair{"File", "Fichier"}, {"Save...", "Enregistrer..."}, {"Layers", "Calques"},
                                  {"Normal", "Normale"}, {"Multiply", "Produit"}, {"Size", "Taille"},
                                  {"Hide palettes", "Masquer les palettes"}})
            table->SetObjectForKey(foundation::String::Make(value).Get(), key);
        std::filesystem::create_directories(folder + "/fr.lproj");
        ASSERT_TRUE(foundation::PropertyList_WriteXMLFile(table.Get(), (folder + "/fr.lproj/Localizable.strings").c_str(),
                                                          nullptr));
        foundation::Bundle_SetResourcesDirectory(folder);
        foundation::LocalizedString_SetPreferredLanguages({"fr"});

        PenolithLocalizeViewKinds kinds;
        // Returns whether the view was a text field. The count goes up on each visit, which is how
        // a test sees a field walked twice.
        kinds.textField = [this](kit::View* view, const PenolithTranslate& translate) {
            Field* field = dynamic_cast<Field*>(view);
            if (field) {
                field->text = translate(field->text);
                ++fieldLookups;
            }
            return field != nullptr;
        };
        kinds.popUpButtonMenu = [](kit::View* view) -> kit::Menu* {
            PopUp* popUp = dynamic_cast<PopUp*>(view);
            return popUp ? popUp->menu.Get() : nullptr;
        };
        // Reads the member at the time of the call, so a test can set it after setup.
        kinds.contentViewControllerView = [this](kit::Window*) { return controllerView; };
        PenolithLocalization_SetViewKinds(kinds);
    }
    void TearDown() override
    {
        // The hooks hold this fixture's pointer and must go before it does. The folder is removed
        // last, once nothing is set to look in it.
        PenolithLocalization_SetViewKinds({});
        foundation::LocalizedString_SetPreferredLanguages({});
        foundation::Bundle_SetResourcesDirectory("");
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    int fieldLookups = 0;
    kit::View* controllerView = nullptr;
};

} // namespace

TEST_F(PenolithLocalizationTest, AMenuTreeIsTranslatedWhereTheTableHasEntries)
{
    Ref<kit::Menu> main = kit::Menu::Make("Main Menu");
    Ref<kit::Menu> file = kit::Menu::Make("File");
    main->AddItemWithTitle("File")->SetSubmenu(file.Get());
    file->AddItemWithTitle("Save...", "saveDocument:");
    // The separator takes index 1, so the entries after it are checked at 2 and 3.
    file->AddItem(kit::MenuItem::SeparatorItem().Get());
    file->AddItemWithTitle("Frobnicate", "frobnicate:");
    Ref<kit::Menu> sizes = kit::Menu::Make("Size");
    file->AddItemWithTitle("Size")->SetSubmenu(sizes.Get());
    sizes->AddItemWithTitle("Layers");

    LocalizeMenu(main.Get());
    EXPECT_EQ(main->Title(), "Main Menu");
    EXPECT_EQ(main->ItemAtIndex(0)->Title(), "Fichier");
    EXPECT_EQ(file->Title(), "Fichier");
    EXPECT_EQ(file->ItemAtIndex(0)->Title(), "Enregistrer...");
    EXPECT_EQ(file->ItemAtIndex(2)->Title(), "Frobnicate");
    EXPECT_EQ(file->ItemAtIndex(3)->Title(), "Taille");
    EXPECT_EQ(sizes->Title(), "Taille");
    EXPECT_EQ(sizes->ItemAtIndex(0)->Title(), "Calques");

    // A second pass changes nothing that is not itself a key.
    LocalizeMenu(main.Get());
    EXPECT_EQ(file->ItemAtIndex(0)->Title(), "Enregistrer...");
}

TEST_F(PenolithLocalizationTest, APopUpsItemsAndSubmenusAreTranslatedButNotItsOwnTitle)
{
    Ref<kit::View> content = foundation::MakeRef<kit::View>(kit::RectMake(0, 0, 100, 100));
    Ref<PopUp> popUp = foundation::MakeRef<PopUp>();
    popUp->menu->AddItemWithTitle("Normal");
    // The item "More" has no entry but its submenu does: the walk has to go down even where the
    // item itself stays unchanged.
    Ref<kit::Menu> more = kit::Menu::Make("Layers");
    popUp->menu->AddItemWithTitle("More")->SetSubmenu(more.Get());
    more->AddItemWithTitle("Multiply");
    Ref<Field> inside = foundation::MakeRef<Field>("Layers");
    popUp->AddSubview(inside.Get()); // subviews of any kind are walked
    content->AddSubview(popUp.Get());

    LocalizeView(content.Get());
    EXPECT_EQ(popUp->menu->ItemAtIndex(0)->Title(), "Normale");
    EXPECT_EQ(popUp->menu->ItemAtIndex(1)->Title(), "More");
    EXPECT_EQ(more->Title(), "Calques");
    EXPECT_EQ(more->ItemAtIndex(0)->Title(), "Produit");
    EXPECT_EQ(popUp->title, "Normal");
    EXPECT_EQ(popUp->menu->Title(), "popup");
    EXPECT_EQ(inside->text, "Calques");
}

TEST_F(PenolithLocalizationTest, AWindowsSharedContentViewIsWalkedTwiceAndEndsTranslated)
{
    Ref<kit::Window> window = foundation::MakeRef<kit::Window>(kit::RectMake(0, 0, 200, 100), kit::WindowStyleTitled);
    window->SetTitle("Layers");
    Ref<Field> field = foundation::MakeRef<Field>("Hide palettes");
    window->ContentView()->AddSubview(field.Get());
    // The hook now gives the same view as the window's content, so the field is reached by two
    // routes. The second lookup asks for the French text, which is no key, and gets it back
    // unchanged.
    controllerView = window->ContentView();

    LocalizeWindow(window.Get());
    EXPECT_EQ(window->Title(), "Calques");
    EXPECT_EQ(field->text, "Masquer les palettes");
    EXPECT_EQ(fieldLookups, 2);

    controllerView = nullptr;
    // A null window, view or menu is accepted and does nothing.
    LocalizeWindow(nullptr);
    LocalizeView(nullptr);
    LocalizeMenu(nullptr);
}
