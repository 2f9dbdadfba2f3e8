// The panels' light pop-up field as a painter meets it: the stylus
// preferences' preset and the new-document sheet's size and paper, read off
// the screen (a rounded light grey field with a dark chevron pair at its
// right and the choice in black), clicked open, and an item picked from the
// list that opens, which does what the item says.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasMeasures.h"
#include "acceptance/ToolPaletteSteps.h"

#include "documents/document/PenolithNewDocumentViewController.h"
#include "panels/tools/PenolithStylusPreferencesViewController.h"

#include "kit/Application.h"
#include "kit/PopUpButton.h"
#include "kit/TextField.h"
#include "kit/Window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>

using namespace acceptance;

namespace {

// On the program's thread: the content controller of class T of a shown
// window, or null.
template <typename T>
T* ShownController()
{
    for (const foundation::Ref<kit::Window>& window : kit::Application_Windows())
        if (window->IsVisible())
            if (T* controller = foundation::As<T>(window->ContentViewController()))
                return controller;
    return nullptr;
}

kit::View* StylusPresetPopUp()
{
    auto* panel = ShownController<PenolithStylusPreferencesViewController>();
    return panel ? panel->presetButton() : nullptr;
}

kit::View* SizePopUp()
{
    auto* sheet = ShownController<PenolithNewDocumentViewController>();
    return sheet ? sheet->presetsPopupButton.Get() : nullptr;
}

kit::View* PaperPopUp()
{
    auto* sheet = ShownController<PenolithNewDocumentViewController>();
    return sheet ? sheet->papersPopupButton.Get() : nullptr;
}

// What the screen shows where the pop-up is (the X server's pixels, as a
// screenshot takes them); null when it is not on screen.
QImage ScreenPictureNow(kit::View* popUp)
{
    QWidget* widget = popUp && popUp->Peer() ? popUp->Peer()->Widget() : nullptr;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!widget || !widget->isVisible() || !screen)
        return QImage();
    const QPoint corner = widget->mapToGlobal(QPoint(0, 0));
    return screen->grabWindow(0, corner.x(), corner.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

int Luminance(QRgb pixel) { return (qRed(pixel) * 30 + qGreen(pixel) * 59 + qBlue(pixel) * 11) / 100; }

bool IsField(QRgb pixel)
{
    return std::abs(qRed(pixel) - 230) <= 4 && std::abs(qGreen(pixel) - 230) <= 4 && std::abs(qBlue(pixel) - 230) <= 4;
}

// The darkest pixel in the columns [x0, x1) and rows [y0, y1).
int Darkest(const QImage& image, int x0, int x1, int y0, int y1)
{
    int darkest = 255;
    for (int y = std::max(0, y0); y < std::min(image.height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x)
            darkest = std::min(darkest, Luminance(image.pixel(x, y)));
    return darkest;
}

// The pop-up's picture as the light field draws it: the 22-point field at
// its top (rows 0 to 21 counted downwards) in white 230 wherever nothing is
// drawn on it, the two chevrons 14 points in from the right edge (the lower
// one pointing down 5.5 to 8 points above the field's bottom, the upper one
// pointing up 13 to 15.5 above it) in dark grey with field between them, and
// the title in black from 8 points in. Answers what differs, or empty.
std::string FieldLookProblem(const QImage& image)
{
    if (image.isNull() || image.width() < 60 || image.height() < 22)
        return "the pop-up is not on screen";
    const int w = image.width();
    for (QPoint at : {QPoint(4, 11), QPoint(w - 30, 11), QPoint(w - 4, 11), QPoint(w / 2 + 40, 3),
                      QPoint(w / 2 + 40, 19), QPoint(w - 12, 12)})
        if (!IsField(image.pixel(at)))
            return "no 230 field at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " (luminance " +
                   std::to_string(Luminance(image.pixel(at))) + ")";
    const int chevrons = w - 14;
    // The chevrons are sRGB (67, 75, 77) (luminance 72), one point wide:
    // their darkest pixels are that grey, neither black nor lighter.
    auto chevron = [](int darkest) { return darkest >= 55 && darkest <= 95; };
    if (!chevron(Darkest(image, chevrons, chevrons + 6, 13, 18)))
        return "no lower chevron (darkest " + std::to_string(Darkest(image, chevrons, chevrons + 6, 13, 18)) + ")";
    if (!chevron(Darkest(image, chevrons, chevrons + 6, 5, 10)))
        return "no upper chevron (darkest " + std::to_string(Darkest(image, chevrons, chevrons + 6, 5, 10)) + ")";
    // The title: black glyph pixels between the left inset and the chevrons.
    int black = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 8; x < chevrons - 8; ++x)
            if (Luminance(image.pixel(x, y)) < 90)
                ++black;
    if (black < 15 || Darkest(image, 8, chevrons - 8, 0, 22) > 40)
        return "no black title (" + std::to_string(black) + " dark pixels)";
    return std::string();
}

// Waits until the screen shows the pop-up `find` answers in the light
// field's look; answers the picture (null when it never did).
QImage WaitForFieldLook(User& user, const std::function<kit::View*()>& find, const std::string& what)
{
    QImage seen;
    std::string problem;
    const bool held = user.WaitUntil(
        [&] {
            seen = ScreenPictureNow(find());
            problem = FieldLookProblem(seen);
            return problem.empty();
        },
        what + " drawn as the light field", 30);
    EXPECT_TRUE(held) << problem;
    return held ? seen : QImage();
}

bool HoldsSoon(User& user, const std::function<bool()>& condition, double seconds);

// The list a clicked pop-up opened and its row titled `title`.
std::pair<QAbstractItemView*, QModelIndex> OpenListRow(const QString& title)
{
    QWidget* popup = QApplication::activePopupWidget();
    auto* list = popup && popup->isVisible() ? popup->findChild<QAbstractItemView*>() : nullptr;
    if (!list || !list->model())
        return {nullptr, QModelIndex()};
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        QModelIndex index = list->model()->index(row, 0);
        if (index.data().toString() == title)
            return {list, index};
    }
    return {list, QModelIndex()};
}

// Clicks the pop-up open and picks the item titled `title` from its list
// with the mouse. The list ignores a release that comes too soon after it
// opened (as for a person's slow click): a click that left the list open is
// made again.
bool PickFromPopUp(User& user, const std::function<kit::View*()>& find, const QString& title)
{
    if (!user.ClickView(find, "the pop-up button"))
        return false;
    if (!user.WaitUntil([&] { return OpenListRow(title).second.isValid(); },
                        "the pop-up's list with " + title.toStdString(), 20))
        return false;
    for (int attempt = 0; attempt < 20; ++attempt) {
        user.Post([title] {
            auto [list, index] = OpenListRow(title);
            if (!list || !index.isValid())
                return;
            const QPoint at = list->visualRect(index).center();
            QTest::mouseMove(list->viewport(), at);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        });
        if (HoldsSoon(user, [] { return QApplication::activePopupWidget() == nullptr; }, 0.5))
            return true;
    }
    ADD_FAILURE() << "the pop-up's list stayed open after clicks on " << title.toStdString();
    return false;
}

// Whether `condition` (on the program's thread) comes to hold within
// `seconds`, without failing the test when it does not.
bool HoldsSoon(User& user, const std::function<bool()>& condition, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(long(seconds * 1000));
    while (std::chrono::steady_clock::now() < deadline) {
        if (!user.ProgramRunning())
            return false;
        if (user.Observe<bool>(condition))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The text the field shows.
QString FieldText(kit::TextField* field)
{
    QWidget* widget = field && field->Peer() ? field->Peer()->Widget() : nullptr;
    auto* edit = qobject_cast<QLineEdit*>(widget);
    return edit ? edit->text() : QString();
}

// How many pixels of the title's part of the field differ between two
// pictures of the pop-up.
int TitleChange(const QImage& before, const QImage& after)
{
    const QRect title(8, 0, before.width() - 30, 22);
    return Acceptance_DifferentPixels(before.copy(title), after.copy(title));
}

// How much ink a pen stroke at even half pressure lays down across the
// middle of the row at `y`.
int HalfPressureStroke(User& user, double y)
{
    const QImage before = user.SettledCanvasImage();
    user.DrawTabletStroke(Acceptance_Line(0.25, y, 0.75, y, 50, 0.5));
    user.WaitForCanvasChange(before, "the pen's stroke", 5);
    const QImage after = user.SettledCanvasImage();
    const QRect band(QPoint(int(0.35 * after.width()), int((y - 0.06) * after.height())),
                     QPoint(int(0.65 * after.width()), int((y + 0.06) * after.height())));
    return Acceptance_InkLook(before, after, band).pixels;
}

class PopUpCells : public AcceptanceTest {};

} // namespace

// The stylus preferences' preset is the light field, and Firm touch picked
// from its list thins a half-pressure pen stroke.
TEST_F(PopUpCells, TheStylusPresetIsTheLightFieldAndFirmTouchThinsAHalfPressureStroke)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.ChooseMenuItem("Tools/Ink Pen"));
        Acceptance_CloseHelpIfShown(user);
        const int standard = HalfPressureStroke(user, 0.3);

        ASSERT_TRUE(user.ChooseMenuItem("Brush/Stylus Preferences..."));
        const QImage shown = WaitForFieldLook(user, StylusPresetPopUp, "the stylus preset");
        ASSERT_FALSE(shown.isNull());

        ASSERT_TRUE(PickFromPopUp(user, StylusPresetPopUp, "Firm touch"));
        QImage picked;
        EXPECT_TRUE(user.WaitUntil(
            [&] {
                picked = ScreenPictureNow(StylusPresetPopUp());
                return FieldLookProblem(picked).empty() && TitleChange(shown, picked) > 20;
            },
            "the field to show the picked preset in its light look", 30));
        // Its pressure labels show the preset's range.
        auto labels = [] {
            QStringList shown;
            kit::View* popUp = StylusPresetPopUp();
            QWidget* panel = popUp && popUp->Peer() ? popUp->Peer()->Widget()->window() : nullptr;
            if (panel)
                for (QLineEdit* label : panel->findChildren<QLineEdit*>())
                    if (label->isVisible() && label->text().endsWith('%'))
                        shown << label->text();
            shown.sort();
            return shown.join(" ");
        };
        EXPECT_TRUE(user.WaitUntil([&] { return labels() == "100% 30%"; }, "the labels to show 30% and 100%"))
            << labels().toStdString();

        ASSERT_TRUE(user.ClickButton("Close"));
        ASSERT_TRUE(user.WaitUntil([] { return StylusPresetPopUp() == nullptr; }, "the panel to close"));
        const int firm = HalfPressureStroke(user, 0.6);
        // Half pressure reaches two thirds of the pen's range under Standard
        // and about a seventh under Firm touch: the stroke lays down some
        // 0.4 of the ink (1 would be no change).
        EXPECT_LT(firm * 3, standard * 2) << "standard " << standard << " pixels, firm touch " << firm;
    });
}

// The new-document sheet's size and paper are the light field; Square
// picked from the size list fills in its size, Plain picked from the paper
// list gives the new document a paper without grain.
TEST_F(PopUpCells, TheNewDocumentSheetsSizeAndPaperAreTheLightFieldAndTheirPicksTakeEffect)
{
    Acceptance_Run({}, [&](User& user) {
        const QImage size = WaitForFieldLook(user, SizePopUp, "the sheet's size");
        const QImage paper = WaitForFieldLook(user, PaperPopUp, "the sheet's paper");
        ASSERT_FALSE(size.isNull());
        ASSERT_FALSE(paper.isNull());

        ASSERT_TRUE(PickFromPopUp(user, SizePopUp, QString::fromUtf8("Square 2048 × 2048")));
        auto shownSize = [] {
            auto* sheet = ShownController<PenolithNewDocumentViewController>();
            return sheet ? FieldText(sheet->widthField.Get()) + "x" + FieldText(sheet->heightField.Get()) : QString();
        };
        EXPECT_TRUE(user.WaitUntil([&] { return shownSize() == "2048x2048"; }, "the square's size in the fields"))
            << shownSize().toStdString();
        EXPECT_TRUE(user.WaitUntil(
            [&] {
                QImage now = ScreenPictureNow(SizePopUp());
                return FieldLookProblem(now).empty() && TitleChange(size, now) > 20;
            },
            "the size field to show the square in its light look", 30));

        ASSERT_TRUE(PickFromPopUp(user, PaperPopUp, "Plain"));
        EXPECT_TRUE(user.WaitUntil(
            [&] {
                QImage now = ScreenPictureNow(PaperPopUp());
                return FieldLookProblem(now).empty() && TitleChange(paper, now) > 20;
            },
            "the paper field to show Plain in its light look", 30));

        ASSERT_TRUE(user.AcceptNewDocumentSheet());
        ASSERT_TRUE(user.CloseWelcomeCards());
        ASSERT_TRUE(user.WaitForCanvas());
        // Plain paper is nearly even where the sheet's first paper, Small
        // Grain, varies: its luminance spreads by about 5 levels (standard
        // deviation), the plain one's by about 1.3.
        const QImage canvas = user.SettledCanvasImage();
        double sum = 0, squares = 0;
        int count = 0;
        for (int y = canvas.height() / 3; y < 2 * canvas.height() / 3; y += 3)
            for (int x = canvas.width() / 3; x < 2 * canvas.width() / 3; x += 3) {
                const double luminance = Luminance(canvas.pixel(x, y));
                sum += luminance;
                squares += luminance * luminance;
                ++count;
            }
        ASSERT_GT(count, 100);
        const double mean = sum / count;
        const double spread = std::sqrt(std::max(0.0, squares / count - mean * mean));
        EXPECT_LT(spread, 3.0) << "the paper's luminance spreads by " << spread << " around " << mean;
    });
}
