// The File menu's Revert to Saved and Import Photo in the running program:
// reverting asks first and brings back the pixels last saved, with the
// strokes drawn since gone; an imported photo lands on the canvas as a
// floating piece of the picture's own size and colours.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasMeasures.h"
#include "acceptance/CanvasStrokes.h"

#include <QColor>

#include <filesystem>
#include <string>

using namespace acceptance;

namespace {

using FileMenu = AcceptanceTest;

QImage Stroke(User& user, double y0, double y1)
{
    return Acceptance_DrawStroke(user, user.SettledCanvasImage(), Acceptance_Line(0.2, y0, 0.8, y1), "the stroke");
}

} // namespace

TEST_F(FileMenu, RevertToSavedAsksAndBringsBackTheSavedPixels)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        // Nothing saved yet: nothing to revert to.
        EXPECT_FALSE(user.MenuItemEnabled("File/Revert to Saved"));
        const QImage saved = Stroke(user, 0.4, 0.4);
        ASSERT_FALSE(saved.isNull());
        const std::string package = Acceptance_Folder() + "/Harbour.pnt";
        ASSERT_TRUE(user.ChooseMenuItem("File/Save..."));
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(package)));
        ASSERT_TRUE(user.WaitUntil([&] { return std::filesystem::exists(package + "/Properties.plist"); },
                                   "the saved package"));
        ASSERT_TRUE(user.WaitUntil([&] { return !user.DocumentWindowTitleNow().contains('*'); }, "the saved title"));
        EXPECT_FALSE(user.MenuItemEnabled("File/Revert to Saved")) << "saved and unchanged: nothing to revert";

        const QImage edited = Stroke(user, 0.7, 0.2);
        ASSERT_FALSE(edited.isNull());
        ASSERT_GT(Acceptance_FarPixels(saved, edited, 12), 200);
        ASSERT_TRUE(user.MenuItemEnabled("File/Revert to Saved"));

        // Cancel keeps the new stroke.
        ASSERT_TRUE(user.ChooseMenuItem("File/Revert to Saved"));
        QString question = user.WaitForAlert();
        EXPECT_TRUE(question.contains("Harbour")) << question.toStdString();
        ASSERT_TRUE(user.AnswerAlert("Cancel"));
        EXPECT_LT(Acceptance_FarPixels(edited, user.SettledCanvasImage(), 12), 20) << "Cancel reverted";

        ASSERT_TRUE(user.ChooseMenuItem("File/Revert to Saved"));
        ASSERT_FALSE(user.WaitForAlert().isEmpty());
        ASSERT_TRUE(user.AnswerAlert("Revert"));
        EXPECT_TRUE(user.WaitUntil([&] { return Acceptance_FarPixels(saved, user.CanvasImageNow(), 12) < 50; },
                                   "the saved pixels back"));
        EXPECT_EQ(user.DocumentWindowCount(), 1);
        EXPECT_TRUE(user.DocumentWindowTitle().contains("Harbour"));
        EXPECT_FALSE(user.MenuItemEnabled("File/Revert to Saved")) << "reverted: unchanged again";
        // The reverted drawing goes on taking strokes.
        EXPECT_FALSE(Stroke(user, 0.8, 0.8).isNull());
    });
}

// A saved file that no longer reads: the drawing stays as it is and the
// person is told, rather than losing both.
TEST_F(FileMenu, RevertToAFileThatNoLongerReadsKeepsTheDrawing)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_FALSE(Stroke(user, 0.4, 0.4).isNull());
        const std::string package = Acceptance_Folder() + "/Harbour.pnt";
        ASSERT_TRUE(user.ChooseMenuItem("File/Save..."));
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(package)));
        ASSERT_TRUE(user.WaitUntil([&] { return std::filesystem::exists(package + "/Properties.plist"); },
                                   "the saved package"));
        const QImage edited = Stroke(user, 0.7, 0.2);
        ASSERT_FALSE(edited.isNull());
        std::filesystem::remove_all(package);
        ASSERT_TRUE(user.ChooseMenuItem("File/Revert to Saved"));
        ASSERT_TRUE(user.AnswerAlert("Revert"));
        EXPECT_FALSE(user.WaitForAlert().isEmpty()) << "no word of the failed revert";
        ASSERT_TRUE(user.AnswerAlert("OK"));
        EXPECT_EQ(user.DocumentWindowCount(), 1);
        EXPECT_LT(Acceptance_FarPixels(edited, user.SettledCanvasImage(), 12), 20) << "the drawing changed";
        EXPECT_TRUE(user.DocumentWindowTitle().contains("Harbour"));
        EXPECT_FALSE(Stroke(user, 0.8, 0.8).isNull());
    });
}

namespace {

// The bounds of the canvas pixels close to `colour`.
QRect AreaOfColour(const QImage& image, QColor colour)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) +
                    std::abs(p.blue() - colour.blue()) < 30)
                area |= QRect(x, y, 1, 1);
        }
    return area;
}

} // namespace

TEST_F(FileMenu, ImportPhotoPlacesThePicturesPixelsOnTheCanvas)
{
    // A photo of 120 by 60 pixels: a red field with a blue square in its
    // right half, inside a transparent margin that the import trims.
    const std::string photo = Acceptance_Folder() + "/Photo.png";
    ASSERT_EQ(Acceptance_Python("from PIL import Image, ImageDraw; i = Image.new(\"RGBA\", (160, 100), (0, 0, 0, 0)); "
                                "d = ImageDraw.Draw(i); d.rectangle((20, 20, 139, 79), fill=(220, 30, 30, 255)); "
                                "d.rectangle((100, 30, 129, 59), fill=(30, 40, 220, 255)); i.save(\"" +
                                photo + "\"); print(\"made\")"),
              "made");
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        const QImage paper = user.SettledCanvasImage();
        ASSERT_TRUE(user.ChooseMenuItem("File/Import Photo..."));
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(photo)));
        QImage shown = user.WaitForCanvasChange(paper, "the imported photo", 500);
        ASSERT_FALSE(shown.isNull());
        shown = user.SettledCanvasImage();
        const QRect red = AreaOfColour(shown, QColor(220, 30, 30));
        const QRect blue = AreaOfColour(shown, QColor(30, 40, 220));
        ASSERT_FALSE(red.isEmpty());
        ASSERT_FALSE(blue.isEmpty());
        // Twice as wide as high, the blue square inside the red field's
        // right half, as in the photo, whatever the canvas's scale.
        EXPECT_NEAR(double(red.width()) / red.height(), 2.0, 0.15);
        EXPECT_NEAR(double(blue.width()) / red.width(), 0.25, 0.05);
        EXPECT_TRUE(red.contains(blue));
        EXPECT_GT(blue.center().x(), red.center().x());
        // It sits in the middle of the canvas.
        EXPECT_NEAR(red.center().x(), shown.width() / 2, shown.width() / 10);
        EXPECT_NEAR(red.center().y(), shown.height() / 2, shown.height() / 10);
    });
}
