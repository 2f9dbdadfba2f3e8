// The document window's toolbar in the running program: its eraser item
// chooses the eraser (a stroke takes the ink away), its pencil item the
// pencil (a stroke lays ink), and its selected look follows the tool
// however it was chosen (the item, the tool palette, the Tools menu), as
// the toolbar shows it on the screen.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasMeasures.h"
#include "acceptance/ToolPaletteSteps.h"

#include "shell/PenolithViewController.h"

#include "kit/Window.h"

#include <QAbstractButton>
#include <QWidget>

#include <string>
#include <vector>

using namespace acceptance;

namespace {

// On the program's thread: the toolbar item labelled `label` in the front
// document window, or null.
QAbstractButton* ToolbarItemNow(const QString& label)
{
    PenolithViewController* controller = Acceptance_FrontViewController();
    kit::Window* window = controller && controller->IsViewLoaded() ? controller->GetView()->GetWindow() : nullptr;
    QWidget* top = window ? window->PeerWidget() : nullptr;
    if (!top)
        return nullptr;
    for (QAbstractButton* button : top->findChildren<QAbstractButton*>())
        if (button->text() == label && button->isVisible())
            return button;
    return nullptr;
}

// On the program's thread: the share of the item's pixels that differ from
// the bar's ground (its corner). An item shows its picture and label on the
// ground (about a fifth), the selected one sits on a grey rounded ground
// (four fifths); -1 without the item.
double MarkedShareNow(const QString& label)
{
    QAbstractButton* item = ToolbarItemNow(label);
    if (!item)
        return -1;
    const QImage look = item->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (look.isNull())
        return -1;
    const QRgb ground = look.pixel(0, 0);
    int marked = 0;
    for (int y = 0; y < look.height(); ++y)
        for (int x = 0; x < look.width(); ++x)
            marked += look.pixel(x, y) != ground ? 1 : 0;
    return static_cast<double>(marked) / (look.width() * look.height());
}

// Which of the two items shows selected ("Pencil", "Eraser", or "" for
// none); "?" while an item is missing or both look alike selected.
QString SelectedItemNow()
{
    const double pencil = MarkedShareNow("Pencil");
    const double eraser = MarkedShareNow("Eraser");
    if (pencil < 0 || eraser < 0)
        return "?";
    // Far from both looks (a fifth and four fifths).
    const double selected = 0.5;
    if (pencil > selected && eraser > selected)
        return "?";
    return pencil > selected ? "Pencil" : eraser > selected ? "Eraser" : "";
}

bool WaitForSelectedItem(User& user, const QString& label, const std::string& why)
{
    QString seen;
    const bool shown = user.WaitUntil(
        [&] {
            seen = SelectedItemNow();
            return seen == label;
        },
        "the toolbar showing " + (label.isEmpty() ? std::string("no item") : label.toStdString()) + " selected " + why,
        30);
    if (!shown)
        ADD_FAILURE() << "the toolbar shows " << (seen.isEmpty() ? "no item" : seen.toStdString()) << " selected";
    return shown;
}

QRect Box(const QImage& canvas, double x0, double y0, double x1, double y1)
{
    return QRect(QPoint(static_cast<int>(x0 * canvas.width()), static_cast<int>(y0 * canvas.height())),
                 QPoint(static_cast<int>(x1 * canvas.width()), static_cast<int>(y1 * canvas.height())));
}

// A zigzag over the band around y from x0 to x1, `half` high each side.
std::vector<StrokePoint> Zigzag(double x0, double x1, double y, double half)
{
    std::vector<StrokePoint> points;
    const int teeth = 24;
    for (int i = 0; i <= teeth; ++i)
        points.push_back({x0 + (x1 - x0) * i / teeth, i % 2 ? y + half : y - half});
    for (int i = teeth; i >= 0; --i)
        points.push_back({x0 + (x1 - x0) * i / teeth, i % 2 ? y - half / 3 : y + half / 3});
    return points;
}

class DocumentToolbar : public AcceptanceTest {};

TEST_F(DocumentToolbar, ItsItemsChooseTheEraserAndThePencilAndItsSelectionFollowsTheTool)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        // The new document starts with the pencil.
        ASSERT_TRUE(WaitForSelectedItem(user, "Pencil", "at the start"));

        const QImage paper = user.SettledCanvasImage();
        user.DrawMouseStroke(Acceptance_Line(0.25, 0.4, 0.65, 0.4));
        ASSERT_FALSE(user.WaitForCanvasChange(paper, "the pencil's line").isNull());
        const QImage inked = user.SettledCanvasImage();
        const QRect erasedBox = Box(paper, 0.38, 0.37, 0.52, 0.43);
        const int inkBefore = Acceptance_InkLook(paper, inked, erasedBox).pixels;
        ASSERT_GT(inkBefore, 100) << "the pencil's line left too little ink to erase";

        // The toolbar's eraser item: the palette shows the eraser chosen,
        // the toolbar its own item selected, and a stroke takes ink away.
        ASSERT_TRUE(user.ClickButton("Eraser"));
        Acceptance_CloseHelpIfShown(user);
        ASSERT_TRUE(user.WaitUntil(
            [] { return Acceptance_SelectedTools() == std::vector<std::string>{"eraser"}; },
            "the eraser chosen in the tool palette"));
        EXPECT_TRUE(WaitForSelectedItem(user, "Eraser", "after its click"));
        user.DrawMouseStroke(Zigzag(0.36, 0.54, 0.4, 0.025));
        ASSERT_FALSE(user.WaitForCanvasChange(inked, "the eraser's stroke").isNull());
        const QImage erased = user.SettledCanvasImage();
        EXPECT_LT(Acceptance_InkLook(paper, erased, erasedBox).pixels, inkBefore / 4)
            << "the eraser left the ink where it went";
        // Beside the eraser's path the line stays.
        EXPECT_GT(Acceptance_InkLook(paper, erased, Box(paper, 0.27, 0.37, 0.33, 0.43)).pixels, 20);

        // The pencil item: the pencil again, and a stroke lays ink.
        ASSERT_TRUE(user.ClickButton("Pencil"));
        Acceptance_CloseHelpIfShown(user);
        ASSERT_TRUE(user.WaitUntil(
            [] { return Acceptance_SelectedTools() == std::vector<std::string>{"pencil"}; },
            "the pencil chosen in the tool palette"));
        EXPECT_TRUE(WaitForSelectedItem(user, "Pencil", "after its click"));
        user.DrawMouseStroke(Acceptance_Line(0.3, 0.65, 0.6, 0.65));
        ASSERT_FALSE(user.WaitForCanvasChange(erased, "the pencil's second line").isNull());
        EXPECT_GT(Acceptance_InkLook(erased, user.SettledCanvasImage(), Box(paper, 0.3, 0.61, 0.6, 0.69)).pixels, 100)
            << "the pencil chosen from the toolbar laid no ink";

        // Chosen elsewhere, the tool moves the toolbar's selection: the
        // palette's eraser, the Tools menu's smudge (no item stands for it),
        // the Tools menu's marker (a drawing tool: the pencil item).
        ASSERT_TRUE(Acceptance_ClickToolButton(user, "eraser"));
        EXPECT_TRUE(WaitForSelectedItem(user, "Eraser", "after the palette's eraser"));
        ASSERT_TRUE(user.ChooseMenuItem("Tools/Smudge"));
        Acceptance_CloseHelpIfShown(user);
        EXPECT_TRUE(WaitForSelectedItem(user, "", "after the menu's smudge"));
        ASSERT_TRUE(user.ChooseMenuItem("Tools/Marker"));
        Acceptance_CloseHelpIfShown(user);
        EXPECT_TRUE(WaitForSelectedItem(user, "Pencil", "after the menu's marker"));
    });
}

} // namespace
