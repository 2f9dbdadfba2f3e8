// Document packages in the open and save panels on screen: a folder named
// like a document is opened, not entered, whichever way the person opens it,
// and a save panel never proposes a place inside one.
#include "DisplayTest.h"

#include "kit/OpenPanel.h"
#include "kit/PackageFileDialog.h"
#include "kit/SavePanel.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

using namespace kit;
using foundation::Ref;

// The window system's key path (shortcuts, then the focus widget), as the
// toolkit's own tests use it.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString& text = QString(), bool autorepeat = false, ushort count = 1);

namespace {

// A folder with a drawing package (its inner files as a saved drawing has
// them), a plain folder and a picture.
class PackagePanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("penolith-packages-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "harbour.pnt" / "layers");
        std::ofstream(folder / "harbour.pnt" / "Document.plist") << "<plist/>";
        std::filesystem::create_directories(folder / "sketches");
        std::ofstream(folder / "photo.png") << "not really";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Path(const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};

QFileDialog* ShownFileDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Runs `act` on the dialog once it is on screen and lists `folder`'s
// package and plain folder, while the panel runs modally; a dialog that
// never gets there is cancelled after a minute, so the test fails instead
// of hanging.
void WhenListed(const std::string& folder, std::function<void(QFileDialog*)> act)
{
    auto* timer = new QTimer();
    timer->setInterval(20);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, folder, act, waited]() {
        QFileDialog* dialog = ShownFileDialog();
        auto* list = dialog ? dialog->findChild<QListView*>("listView") : nullptr;
        const bool listed = list && list->model() && list->model()->rowCount(list->rootIndex()) >= 2 &&
                            dialog->directory().absolutePath().toStdString() == folder;
        if (!listed && ++*waited <= 3000)
            return;
        timer->stop();
        timer->deleteLater();
        if (listed) {
            act(dialog);
            return;
        }
        ADD_FAILURE() << "the file dialog never listed " << folder;
        if (dialog)
            dialog->reject();
    });
    timer->start();
}

QModelIndex EntryNamed(QListView* list, const QString& name)
{
    QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
        QModelIndex index = model->index(row, 0, list->rootIndex());
        if (index.data().toString() == name)
            return index;
    }
    return {};
}

void TypeNameAndPressReturn(QFileDialog* dialog, const QString& name)
{
    auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->setText(name);
    qt_handleKeyEvent(dialog->windowHandle(), QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    qt_handleKeyEvent(dialog->windowHandle(), QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
}

void DoubleClickEntry(QFileDialog* dialog, const QString& name)
{
    auto* list = dialog->findChild<QListView*>("listView");
    QModelIndex entry = EntryNamed(list, name);
    ASSERT_TRUE(entry.isValid()) << name.toStdString();
    // The list lays its entries out lazily: on a busy machine the entry may
    // have no place yet when the listing arrives.
    list->doItemsLayout();
    ASSERT_TRUE(list->visualRect(entry).isValid()) << name.toStdString();
    QPoint at = list->visualRect(entry).center();
    QPoint global = list->viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    QApplication::sendEvent(list->viewport(), &release);
    QApplication::sendEvent(list->viewport(), &twice);
    QApplication::sendEvent(list->viewport(), &release);
}

TEST_F(PackagePanelTest, TheOpenPanelOpensAPackageInsteadOfGoingIntoIt)
{
    REQUIRE_DISPLAY();
    struct Case {
        const char* how;
        std::function<void(QFileDialog*)> act;
    };
    const Case cases[] = {
        {"its name typed and Return", [](QFileDialog* d) { TypeNameAndPressReturn(d, "harbour.pnt"); }},
        {"a double click", [](QFileDialog* d) { DoubleClickEntry(d, "harbour.pnt"); }},
        {"selected and Open", [](QFileDialog* d) {
             auto* list = d->findChild<QListView*>("listView");
             list->setCurrentIndex(EntryNamed(list, "harbour.pnt"));
             QMetaObject::invokeMethod(d, "accept");
         }},
    };
    for (const Case& c : cases) {
        Ref<OpenPanel> panel = OpenPanel::Make();
        panel->SetAllowedFileTypes({"pnt", "pntz", "png"});
        panel->SetDirectoryPath(folder.string());
        WhenListed(folder.string(), c.act);
        ASSERT_EQ(panel->RunModal(), ModalResponseOK) << c.how;
        EXPECT_EQ(panel->Path(), Path("harbour.pnt")) << c.how;
    }
}

TEST_F(PackagePanelTest, APlainFolderIsStillEnteredAndAPackageLooksLikeAFile)
{
    REQUIRE_DISPLAY();
    Ref<OpenPanel> panel = OpenPanel::Make();
    panel->SetAllowedFileTypes({"pnt"});
    panel->SetDirectoryPath(folder.string());
    bool packageShownAsFile = false;
    bool folderShownAsFolder = false;
    std::string after;
    WhenListed(folder.string(), [&](QFileDialog* dialog) {
        QFileIconProvider plain;
        const QString fileIcon = plain.icon(QFileIconProvider::File).name();
        const QString folderIcon = plain.icon(QFileIconProvider::Folder).name();
        auto* list = dialog->findChild<QListView*>("listView");
        const QIcon package = qvariant_cast<QIcon>(EntryNamed(list, "harbour.pnt").data(Qt::DecorationRole));
        const QIcon sketches = qvariant_cast<QIcon>(EntryNamed(list, "sketches").data(Qt::DecorationRole));
        packageShownAsFile = package.name() == fileIcon && package.cacheKey() != sketches.cacheKey();
        folderShownAsFolder = sketches.name() == folderIcon;
        DoubleClickEntry(dialog, "sketches");
        QTimer::singleShot(50, [dialog, &after]() {
            after = dialog->directory().absolutePath().toStdString();
            dialog->reject();
        });
    });
    EXPECT_EQ(panel->RunModal(), ModalResponseCancel);
    EXPECT_EQ(after, Path("sketches"));
    EXPECT_TRUE(folderShownAsFolder);
    EXPECT_TRUE(packageShownAsFile);
}

TEST_F(PackagePanelTest, ASavePanelNeverProposesAPlaceInsideAPackage)
{
    REQUIRE_DISPLAY();
    // Asked to start inside the package (where a panel that had gone into
    // it would remember being): it starts next to it, and the default answer
    // is the package itself, never a drawing inside the drawing.
    Ref<SavePanel> panel = SavePanel::Make();
    panel->SetAllowedFileTypes({"pnt"});
    panel->SetDirectoryPath(Path("harbour.pnt/layers"));
    panel->SetNameFieldStringValue("harbour.pnt");
    std::string shownIn;
    WhenListed(folder.string(), [&](QFileDialog* dialog) {
        shownIn = dialog->directory().absolutePath().toStdString();
        QMetaObject::invokeMethod(dialog, "accept");
    });
    ASSERT_EQ(panel->RunModal(), ModalResponseOK);
    EXPECT_EQ(shownIn, folder.string());
    EXPECT_EQ(panel->Path(), Path("harbour.pnt"));

    // A double click on a package names it, without going in or saving yet.
    Ref<SavePanel> second = SavePanel::Make();
    second->SetAllowedFileTypes({"pnt"});
    second->SetDirectoryPath(folder.string());
    second->SetNameFieldStringValue("Untitled.pnt");
    QString named;
    WhenListed(folder.string(), [&](QFileDialog* dialog) {
        // The name field keeps the keyboard, as in a window that is active
        // while the person double-clicks.
        dialog->activateWindow();
        dialog->findChild<QLineEdit*>("fileNameEdit")->setFocus();
        DoubleClickEntry(dialog, "harbour.pnt");
        // Read once the double click has named the package (or after a
        // generous while, to report what the field shows then).
        auto* poll = new QTimer(dialog);
        auto tries = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, [dialog, poll, tries, &named, &shownIn]() {
            QString text = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            if (text != "harbour.pnt" && ++*tries < 250)
                return;
            poll->stop();
            shownIn = dialog->directory().absolutePath().toStdString();
            named = text;
            dialog->reject();
        });
        poll->start(20);
    });
    EXPECT_EQ(second->RunModal(), ModalResponseCancel);
    EXPECT_EQ(shownIn, folder.string());
    EXPECT_EQ(named, "harbour.pnt");
}

TEST(PackagePaths, APathInsideAPackageLeadsToTheFolderHoldingTheOutermostOne)
{
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("penolith-package-paths-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "a.PNT" / "b.pnt" / "c");
    std::filesystem::create_directories(root / "plain" / "x.png");
    std::ofstream(root / "file.pnt") << "a file, not a package";
    const std::vector<std::string> types = {"pnt"};
    struct Case {
        std::filesystem::path path;
        std::filesystem::path outside;
    };
    const Case cases[] = {
        {root / "a.PNT" / "b.pnt" / "c", root},
        {root / "a.PNT", root},
        {root / "plain" / "x.png", root / "plain" / "x.png"},
        {root / "file.pnt", root / "file.pnt"},
        {root, root},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackageFileDialog_OutsidePackages(c.path.string(), types), c.outside.string()) << c.path;
    EXPECT_TRUE(PackageFileDialog_IsPackage((root / "a.PNT").string() + "/", types));
    EXPECT_FALSE(PackageFileDialog_IsPackage((root / "file.pnt").string(), types));
    EXPECT_FALSE(PackageFileDialog_IsPackage((root / "plain").string(), types));
    std::filesystem::remove_all(root);
}

} // namespace
