// The program's launch path on screen with the real engine (under
// xvfb-run): the shell installs the modules, the shared document controller
// runs its new-document sheet for the first document, and once the sheet is
// answered with OK the untitled document's window shows the shared canvas
// with its paper; a mouse drag across it paints.
// The engine's GL header (libepoxy) must come before any of Qt's.
#include "support/WrapperEngineTest.h"

#include "platform/kit-display/DisplayTest.h"

#include "NewDocumentSheetAnswer.h"

#include "documents/document/PenolithDocument.h"
#include "shell/PenolithAppDelegate.h"
#include "shell/PenolithShell.h"
#include "shell/PenolithViewController.h"

#include "PenolithEngine.h"

#include "foundation/UserDefaults.h"
#include "kit/DocumentController.h"
#include "kit/Image.h"
#include "kit/Pasteboard.h"
#include "kit/PasteboardImage.h"
#include "kit/Window.h"
#include "kit/WindowController.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QOpenGLWidget>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const bool shaderCacheDisabled = setenv("MESA_SHADER_CACHE_DISABLE", "true", 0) == 0;

// The paper is light and grained; the canvas's background (216 grey) is
// flat.
bool IsLight(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200; }
bool IsMarked(QRgb paper, QRgb pixel)
{
    return qRed(paper) - qRed(pixel) > 60 || qGreen(paper) - qGreen(pixel) > 60 || qBlue(paper) - qBlue(pixel) > 60;
}

class LaunchDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!DisplayTest_Ready())
            return;
        char pattern[] = "/tmp/penolith-launch-display-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        foundation::UserDefaults::UseStandardFile(folder + "/defaults.plist");
    }
    void TearDown() override
    {
        if (!DisplayTest_Ready())
            return;
        PenolithShell_Shutdown();
        foundation::UserDefaults::UseStandardFile("");
        std::filesystem::remove_all(folder);
    }

    std::string folder;
};

PenolithViewController* DocumentWindowController(kit::Document* document)
{
    if (!document || document->WindowControllers().empty())
        return nullptr;
    return PenolithViewController_OfWindowController(document->WindowControllers().front().Get());
}

} // namespace

TEST_F(LaunchDisplayTest, TheFirstDocumentShowsTheCanvasWithItsPaperAndTakesAStroke)
{
    REQUIRE_DISPLAY();
    bool answered = false;
    foundation::Ref<kit::Timer> answer = NewDocumentSheetAnswer_Schedule(1, &answered);
    PenolithShell* shell = PenolithShell_Launch();
    ASSERT_NE(shell, nullptr);

    kit::DocumentController* controller = kit::DocumentController::Shared();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return DocumentWindowController(controller->CurrentDocument()); }));
    EXPECT_TRUE(answered);
    EXPECT_EQ(shell->startWindow, nullptr);
    auto* document = foundation::As<PenolithDocument>(controller->CurrentDocument());
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->isNewDocument());
    PenolithViewController* viewController = DocumentWindowController(document);
    kit::Window* window = document->WindowControllers().front()->GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsVisible());

    // The window carries the menu bar, and its File menu reaches the
    // document: Save is enabled.
    QMenuBar* bar = window->PeerWidget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu* file = nullptr;
    for (QAction* action : bar->actions())
        if (action->text().remove('&') == "File") // "&File": its mnemonic
            file = action->menu();
    ASSERT_NE(file, nullptr);
    emit file->aboutToShow();
    bool saveEnabled = false;
    for (QAction* action : file->actions())
        if (action->text().startsWith("Save..."))
            saveEnabled = action->isEnabled();
    EXPECT_TRUE(saveEnabled);

    // The document's group of the window controller's hooks is filled: the
    // canvas reached the document when the window came on screen.
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return viewController->penolithView() != nullptr; }));
    PenolithView* canvas = viewController->penolithView();
    EXPECT_EQ(canvas->GetWindow(), window);
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return document->penolithView() == canvas; }));
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return canvas->isReady() && canvas->Context(); }));
    DisplayTest_ProcessUntil([&] { return !PEFlushAllEvents(); });

    auto* widget = static_cast<QOpenGLWidget*>(canvas->Peer()->Widget());
    canvas->performDrawRect();
    QImage before = widget->grabFramebuffer();
    ASSERT_FALSE(before.isNull());
    const int cx = before.width() / 2;
    const int cy = before.height() / 2;
    int light = 0;
    bool grained = false;
    for (int x = cx - 40; x <= cx + 40; ++x) {
        light += IsLight(before.pixel(x, cy)) ? 1 : 0;
        grained = grained || before.pixel(x, cy) != before.pixel(cx, cy);
    }
    EXPECT_EQ(light, 81) << std::hex << before.pixel(cx, cy);
    EXPECT_TRUE(grained) << std::hex << before.pixel(cx, cy);

    // A drag through the middle of the canvas leaves a mark on the paper
    // along it.
    auto mouse = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
        QCoreApplication::processEvents();
    };
    const double scale = widget->devicePixelRatioF();
    const QPointF centre(cx / scale, cy / scale);
    mouse(QEvent::MouseButtonPress, centre - QPointF(60, 0), Qt::LeftButton);
    for (int step = -59; step <= 60; step += 3)
        mouse(QEvent::MouseMove, centre + QPointF(step, 0), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, centre + QPointF(60, 0), Qt::NoButton);
    // The stroke reaches the screen once the engine has run its events.
    QImage after;
    auto marked = [&] {
        PEFlushAllEvents();
        canvas->performDrawRect();
        after = widget->grabFramebuffer();
        int count = 0;
        for (int x = cx - 64; x <= cx + 64; ++x)
            for (int y = cy - 4; y <= cy + 4; ++y)
                count += IsMarked(before.pixel(x, y), after.pixel(x, y)) ? 1 : 0;
        return count > 0;
    };
    EXPECT_TRUE(DisplayTest_ProcessUntil(marked));
    // The stroke is a change of the document.
    EXPECT_TRUE(document->IsDocumentEdited());
    if (const char* shot = std::getenv("PENOLITH_LAUNCH_SHOT"))
        after.save(shot);
}

TEST_F(LaunchDisplayTest, AFileNamedAtLaunchOpensInPlaceOfTheNewDocumentSheet)
{
    REQUIRE_DISPLAY();
    const std::string path = folder + "/named.png";
    QImage image(48, 32, QImage::Format_ARGB32);
    image.fill(qRgb(200, 30, 30));
    ASSERT_TRUE(image.save(QString::fromStdString(path)));
    bool answered = false;
    foundation::Ref<kit::Timer> answer = NewDocumentSheetAnswer_Schedule(1, &answered);
    ASSERT_NE(PenolithShell_Launch({path}), nullptr);

    kit::DocumentController* controller = kit::DocumentController::Shared();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return DocumentWindowController(controller->CurrentDocument()); }));
    auto* document = foundation::As<PenolithDocument>(controller->CurrentDocument());
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(document->isNewDocument());
    EXPECT_EQ(controller->Documents().size(), 1u);
    EXPECT_FALSE(answered) << "the new-document sheet ran although a file was named";
    answer->Invalidate();
}

TEST_F(LaunchDisplayTest, AFileThatDoesNotOpenLeavesTheNewDocumentSheet)
{
    REQUIRE_DISPLAY();
    bool answered = false;
    foundation::Ref<kit::Timer> answer = NewDocumentSheetAnswer_Schedule(1, &answered);
    ASSERT_NE(PenolithShell_Launch({folder + "/missing.pnt"}), nullptr);

    kit::DocumentController* controller = kit::DocumentController::Shared();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return DocumentWindowController(controller->CurrentDocument()); }));
    EXPECT_TRUE(answered);
    auto* document = foundation::As<PenolithDocument>(controller->CurrentDocument());
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->isNewDocument());
}

TEST_F(LaunchDisplayTest, APastedPictureBecomesAStickerThatCopyAndCutPutBack)
{
    REQUIRE_DISPLAY();
    bool answered = false;
    foundation::Ref<kit::Timer> answer = NewDocumentSheetAnswer_Schedule(1, &answered);
    ASSERT_NE(PenolithShell_Launch(), nullptr);
    kit::DocumentController* controller = kit::DocumentController::Shared();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return DocumentWindowController(controller->CurrentDocument()); }));
    PenolithViewController* viewController = DocumentWindowController(controller->CurrentDocument());
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] {
        PenolithView* canvas = viewController->penolithView();
        return canvas && canvas->isReady() && canvas->Context();
    }));
    PenolithView* canvas = viewController->penolithView();
    DisplayTest_ProcessUntil([&] { return !PEFlushAllEvents(); });
    PenolithAppDelegate* delegate = PenolithAppDelegate::shared();
    ASSERT_NE(delegate, nullptr);

    // The Edit menu's paste: the picture on the desktop's clipboard.
    QImage picture(24, 16, QImage::Format_RGBA8888);
    picture.fill(QColor(0, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    foundation::Ref<kit::PasteboardItem> item = kit::PasteboardItem::Make();
    item->SetDataForType(foundation::Data::Make(bytes.constData(), static_cast<size_t>(bytes.size())).Get(),
                         kit::PasteboardTypePNG);
    // The display's clipboard is shared by the test programs running on it:
    // this is the only one that reads it back.
    kit::Pasteboard::General()->WriteItems({item});
    ASSERT_TRUE(delegate->canPaste());
    EXPECT_FALSE(delegate->canCopy());
    delegate->paste(nullptr);
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] {
        canvas->performDrawRect();
        return PEStickerExists();
    }));
    EXPECT_TRUE(delegate->canCopy());

    // Copy: the sticker's picture is on the clipboard after a frame. (What
    // this process wrote is read: other test programs share the display.)
    // Cut: the same, and the sticker goes.
    for (const char* command : {"copy", "cut"}) {
        kit::Pasteboard::General()->ClearContents();
        const long before = kit::Pasteboard::General()->ChangeCount();
        if (std::string(command) == "copy")
            delegate->copy(nullptr);
        else
            delegate->cut(nullptr);
        foundation::Ref<kit::Image> copied;
        ASSERT_TRUE(DisplayTest_ProcessUntil([&] {
            canvas->performDrawRect();
            for (const foundation::Ref<kit::PasteboardItem>& offered : kit::Pasteboard::General()->WrittenItems())
                if (foundation::Data* data = offered->ImageData())
                    copied = kit::Pasteboard_ReadImageData(data, kit::PasteboardImageLimits{}, nullptr);
            return copied != nullptr;
        })) << command;
        EXPECT_GT(kit::Pasteboard::General()->ChangeCount(), before) << command;
        EXPECT_EQ(copied->Pixels().width(), 24) << command;
        EXPECT_EQ(copied->Pixels().height(), 16) << command;
        QColor middle = copied->Pixels().pixelColor(12, 8);
        EXPECT_GE(middle.blue(), 250) << command;
        EXPECT_LE(middle.red(), 5) << command;
        EXPECT_GE(middle.alpha(), 250) << command;
        EXPECT_EQ(PEStickerExists(), std::string(command) == "copy") << command;
    }
    kit::Pasteboard::General()->ClearContents();
}
