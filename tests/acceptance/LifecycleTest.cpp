// The document's life in the running program: the first document, strokes
// on it, replacing it, closing it and quitting, with every answer of the
// save-changes prompt.
#include "acceptance/AcceptanceTest.h"

using namespace acceptance;

using Lifecycle = AcceptanceTest;

TEST_F(Lifecycle, TheFirstDocumentTakesAMouseStrokeAndAPenStroke)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        QImage paper = user.SettledCanvasImage();
        user.DrawMouseStroke(Acceptance_Line(0.3, 0.4, 0.7, 0.4));
        QImage mouse = user.WaitForCanvasChange(paper, "the mouse stroke on the canvas");
        ASSERT_FALSE(mouse.isNull());
        mouse = user.SettledCanvasImage();
        // Pressure rising along the pen's stroke.
        std::vector<StrokePoint> pen = Acceptance_Line(0.3, 0.6, 0.7, 0.6);
        for (size_t i = 0; i < pen.size(); ++i)
            pen[i].pressure = 0.2 + 0.8 * static_cast<double>(i) / pen.size();
        user.DrawTabletStroke(pen);
        QImage both = user.WaitForCanvasChange(mouse, "the pen stroke on the canvas");
        ASSERT_FALSE(both.isNull());
        // Each stroke marked its own band of the canvas and nothing else.
        const int h = both.height();
        auto band = [&](const QImage& a, const QImage& b, double y) {
            QImage one = a.copy(0, static_cast<int>(y * h) - 12, a.width(), 24);
            QImage two = b.copy(0, static_cast<int>(y * h) - 12, b.width(), 24);
            return Acceptance_DifferentPixels(one, two);
        };
        EXPECT_GT(band(paper, mouse, 0.4), 100);
        EXPECT_EQ(band(paper, mouse, 0.6), 0);
        EXPECT_GT(band(mouse, both, 0.6), 100);
        EXPECT_EQ(band(mouse, both, 0.4), 0);
    });
}
