// The panels' and menus' own controls as a painter meets them: the menu items
// whose shortcut always takes Command+Shift (Control+Shift here), and the
// light check boxes of the pastel editor.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasStrokes.h"
#include "acceptance/ToolPaletteSteps.h"

#include "panels/tools/PenolithCheckBox.h"
#include "panels/tools/PenolithHoverButton.h"

#include "kit/Application.h"
#include "kit/View.h"
#include "kit/Window.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

using namespace acceptance;

namespace {

// The shortcut the front window's menu bar shows beside `menuTitle` >
// `itemTitle`, read from the opened drop-down (run on the program's
// thread); empty when there is no such item.
QString MenuShortcutNow(const QString& menuTitle, const QString& itemTitle)
{
    auto plain = [](QString text) { return text.remove('&'); };
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QMenuBar* bar = top->isVisible() ? top->findChild<QMenuBar*>() : nullptr;
        if (!bar)
            continue;
        for (QAction* entry : bar->actions()) {
            QMenu* menu = entry->menu();
            if (!menu || plain(entry->text()) != menuTitle)
                continue;
            emit menu->aboutToShow();
            QString shortcut;
            for (QAction* item : menu->actions()) {
                const QStringList parts = item->text().split('\t');
                if (parts.size() == 2 && plain(parts[0]) == itemTitle)
                    shortcut = parts[1];
            }
            emit menu->aboutToHide();
            return shortcut;
        }
    }
    return {};
}

// The shown check box titled `title` in any window, and that window's
// widget (run on the program's thread).
PenolithCheckBox* FindCheckBox(kit::View* view, const std::string& title)
{
    if (!view || view->IsHidden())
        return nullptr;
    if (auto* box = foundation::As<PenolithCheckBox>(view); box && box->Title() == title)
        return box;
    for (const foundation::Ref<kit::View>& sub : view->Subviews())
        if (PenolithCheckBox* found = FindCheckBox(sub.Get(), title))
            return found;
    return nullptr;
}

std::pair<PenolithCheckBox*, QWidget*> CheckBoxNow(const std::string& title)
{
    for (const foundation::Ref<kit::Window>& window : kit::Application_Windows())
        if (window->IsVisible())
            if (PenolithCheckBox* box = FindCheckBox(window->ContentView(), title))
                return {box, window->PeerWidget()};
    return {nullptr, nullptr};
}

QImage WindowPictureOfCheckBox(User& user, const std::string& title)
{
    return user.Observe<QImage>([title] {
        QWidget* widget = CheckBoxNow(title).second;
        return widget ? widget->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    });
}

// Where `view` sits in its window's picture (which counts downwards).
QRect WindowRectOf(kit::View* view)
{
    kit::Rect frame = view->Frame();
    kit::Rect inWindow = view->Superview() ? view->Superview()->ConvertRectToView(frame, nullptr) : frame;
    const double windowHeight = view->GetWindow()->ContentView()->Bounds().size.height;
    return QRect(int(inWindow.origin.x), int(windowHeight - inWindow.origin.y - inWindow.size.height),
                 int(inWindow.size.width), int(inWindow.size.height));
}

// The smallest rectangle holding every pixel that differs between `a` and `b`.
QRect ChangedArea(const QImage& a, const QImage& b)
{
    QRect area;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace

// Redo and Page Setup carry their Command+Shift shortcut on screen, and the
// keys redo a stroke.
class FixedModifierMenuItems : public AcceptanceTest {};

TEST_F(FixedModifierMenuItems, ShowAndAnswerControlShiftShortcuts)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        EXPECT_EQ(user.Observe<QString>([] { return MenuShortcutNow("Edit", "Redo"); }), "Ctrl+Shift+Z");
        EXPECT_EQ(user.Observe<QString>([] { return MenuShortcutNow("File", "Page Setup..."); }), "Ctrl+Shift+P");

        QImage paper = user.SettledCanvasImage();
        QImage stroked = Acceptance_DrawStroke(user, paper, Acceptance_Line(0.2, 0.4, 0.8, 0.45), "the stroke");
        ASSERT_FALSE(stroked.isNull());
        user.PressKeys(QKeySequence("Ctrl+Z"));
        ASSERT_TRUE(user.WaitForCanvasEqual(paper, "the stroke undone"));
        user.PressKeys(QKeySequence("Ctrl+Shift+Z"));
        ASSERT_TRUE(user.WaitForCanvasEqual(stroked, "the stroke redone by Control+Shift+Z"));
    });
}

// The pastel editor's switches show a light box at their right end that
// takes a check mark when clicked, and the switch's setting reaches the
// stroke: with Texture flipped the same pastel stroke draws differently.
class PastelEditorCheckBoxes : public AcceptanceTest {};

TEST_F(PastelEditorCheckBoxes, ShowTheirStateAndChangeTheStroke)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.ChooseMenuItem("Tools/Pastel"));
        Acceptance_CloseHelpIfShown(user);
        QImage paper = user.SettledCanvasImage();
        const std::vector<StrokePoint> stroke = Acceptance_Line(0.2, 0.5, 0.8, 0.5);
        QImage before = Acceptance_DrawStroke(user, paper, stroke, "the first pastel stroke");
        ASSERT_FALSE(before.isNull());
        user.PressKeys(QKeySequence("Ctrl+Z"));
        ASSERT_TRUE(user.WaitForCanvasEqual(paper, "the first stroke undone"));

        // The brush palette's settings button opens the pastel editor.
        ASSERT_TRUE(user.ClickButton(QString::fromUtf8("\xE2\x9A\x99")));
        ASSERT_TRUE(user.WaitUntil([] { return CheckBoxNow("Texture").first != nullptr; }, "the pastel editor"));
        QImage unclicked = WindowPictureOfCheckBox(user, "Texture");
        const QRect boxFrame = user.Observe<QRect>([] { return WindowRectOf(CheckBoxNow("Texture").first); });
        ASSERT_TRUE(user.ClickButton("Texture"));
        ASSERT_TRUE(user.WaitUntil(
            [&] {
                QWidget* widget = CheckBoxNow("Texture").second;
                return widget && ChangedArea(unclicked, widget->grab().toImage().convertToFormat(QImage::Format_RGB32))
                                     .isValid();
            },
            "the Texture box redrawn"));
        const QRect changed = ChangedArea(unclicked, WindowPictureOfCheckBox(user, "Texture"));
        // Only the box at the switch's right end changes, no larger than 15
        // points a side.
        EXPECT_LE(changed.width(), 16) << "changed " << changed.x() << "," << changed.y();
        EXPECT_LE(changed.height(), 16);
        EXPECT_GE(changed.left(), boxFrame.right() - 20) << "the box sits at the switch's right end";
        EXPECT_LE(changed.right(), boxFrame.right() + 1);

        user.DrawMouseStroke(stroke);
        QImage after = user.WaitForCanvasChange(paper, "the pastel stroke with Texture flipped");
        ASSERT_FALSE(after.isNull());
        after = user.SettledCanvasImage();
        EXPECT_GT(Acceptance_DifferentPixels(before, after), 100) << "the Texture switch changes the stroke";
    });
}

// The pastel editor's close button lights up under the pointer, goes back
// when the pointer leaves, and still closes the editor.
class PaletteCloseButton : public AcceptanceTest {};

namespace {

// The editor's close button: the hover button in the window of the editor's
// switches.
PenolithHoverButton* FindHoverButton(kit::View* view)
{
    if (!view || view->IsHidden())
        return nullptr;
    if (auto* button = foundation::As<PenolithHoverButton>(view))
        return button;
    for (const foundation::Ref<kit::View>& sub : view->Subviews())
        if (PenolithHoverButton* found = FindHoverButton(sub.Get()))
            return found;
    return nullptr;
}

PenolithHoverButton* EditorCloseButtonNow()
{
    PenolithCheckBox* box = CheckBoxNow("Texture").first;
    return box && box->GetWindow() ? FindHoverButton(box->GetWindow()->ContentView()) : nullptr;
}

// The pointer moved (no button down) to `point` of the editor's window.
void MovePointerInEditor(User& user, QPoint point)
{
    user.Post([point] {
        QWidget* widget = CheckBoxNow("Texture").second;
        if (widget && widget->windowHandle())
            QTest::mouseMove(widget->windowHandle(), point);
    });
    user.OnProgram([] {});
}

} // namespace

TEST_F(PaletteCloseButton, ShowsItsHoverPictureUnderThePointer)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.ChooseMenuItem("Tools/Pastel"));
        Acceptance_CloseHelpIfShown(user);
        ASSERT_TRUE(user.ClickButton(QString::fromUtf8("\xE2\x9A\x99")));
        ASSERT_TRUE(user.WaitUntil([] { return EditorCloseButtonNow() != nullptr; }, "the pastel editor"));
        const QRect button = user.Observe<QRect>([] { return WindowRectOf(EditorCloseButtonNow()); });
        auto buttonPicture = [&user, button] {
            return user.Observe<QImage>([button] {
                QWidget* widget = CheckBoxNow("Texture").second;
                return widget ? widget->grab(button).toImage().convertToFormat(QImage::Format_ARGB32) : QImage();
            });
        };
        // The pointer starts away from the button, inside the window.
        MovePointerInEditor(user, button.center() + QPoint(120, 60));
        const QImage away = buttonPicture();
        ASSERT_FALSE(away.isNull());

        MovePointerInEditor(user, button.center());
        ASSERT_TRUE(user.WaitUntil(
            [&] {
                QWidget* widget = CheckBoxNow("Texture").second;
                return widget && Acceptance_DifferentPixels(
                                     away, widget->grab(button).toImage().convertToFormat(QImage::Format_ARGB32)) > 20;
            },
            "the hover picture under the pointer"));
        // Under the pointer the cross sits on an opaque light disc, over the
        // palette's see-through backing.
        const QImage hover = buttonPicture();
        const QPoint inDisc(4, hover.height() / 2);
        EXPECT_EQ(qAlpha(hover.pixel(inDisc)), 255);
        EXPECT_GT(qGray(hover.pixel(inDisc)), 180);
        EXPECT_LT(qAlpha(away.pixel(inDisc)), 200);

        MovePointerInEditor(user, button.center() + QPoint(120, 60));
        ASSERT_TRUE(user.WaitUntil(
            [&] {
                QWidget* widget = CheckBoxNow("Texture").second;
                return widget && Acceptance_DifferentPixels(
                                     away, widget->grab(button).toImage().convertToFormat(QImage::Format_ARGB32)) == 0;
            },
            "the plain picture once the pointer left"));

        ASSERT_TRUE(user.ClickView([] { return EditorCloseButtonNow(); }, "the editor's close button"));
        EXPECT_TRUE(user.WaitUntil([] { return CheckBoxNow("Texture").first == nullptr; }, "the editor closed"));
    });
}

// The pastel editor sits on the palettes' rounded translucent backing: a
// light tint inside, nothing in the rounded-off corners.
class PaletteBackground : public AcceptanceTest {};

TEST_F(PaletteBackground, IsRoundedAndTranslucentInThePastelEditor)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.ChooseMenuItem("Tools/Pastel"));
        Acceptance_CloseHelpIfShown(user);
        ASSERT_TRUE(user.ClickButton(QString::fromUtf8("\xE2\x9A\x99")));
        ASSERT_TRUE(user.WaitUntil([] { return CheckBoxNow("Texture").first != nullptr; }, "the pastel editor"));
        QImage picture;
        ASSERT_TRUE(user.WaitUntil(
            [&] {
                QWidget* widget = CheckBoxNow("Texture").second;
                if (!widget)
                    return false;
                picture = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
                return !picture.isNull() && qAlpha(picture.pixel(picture.width() / 2, picture.height() - 12)) > 0;
            },
            "the editor's backing drawn"));
        // White at 40 % in the middle and along the edges, bare in the
        // rounded-off corners.
        for (QPoint tinted : {QPoint(picture.width() / 2, picture.height() - 12), QPoint(picture.width() / 2, 1),
                              QPoint(1, picture.height() / 2), QPoint(picture.width() - 2, picture.height() / 2)}) {
            const QColor seen = QColor::fromRgba(picture.pixel(tinted));
            EXPECT_NEAR(seen.alpha(), 102, 3) << "tint at " << tinted.x() << "," << tinted.y();
            EXPECT_EQ(seen.red(), 255);
        }
        for (QPoint corner : {QPoint(2, 2), QPoint(picture.width() - 3, 2), QPoint(2, picture.height() - 3),
                              QPoint(picture.width() - 3, picture.height() - 3)})
            EXPECT_EQ(qAlpha(picture.pixel(corner)), 0) << "corner " << corner.x() << "," << corner.y();
    });
}
