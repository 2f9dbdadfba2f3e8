// The document's life in the running program: the first document, strokes
// on it, replacing it, closing it and quitting, with every answer of the
// save-changes prompt.
#include "acceptance/AcceptanceTest.h"

#include <filesystem>
#include <string>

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

namespace {

// An answer of the save-changes prompt, and the name its scenario carries.
struct PromptAnswer {
    const char* button;
    const char* name;
};

const PromptAnswer promptAnswers[] = {{"Save", "Save"}, {"Don't Save", "DontSave"}, {"Cancel", "Cancel"}};

void PrintTo(const PromptAnswer& answer, std::ostream* out) { *out << answer.button; }

std::string AnswerName(const ::testing::TestParamInfo<PromptAnswer>& info) { return info.param.name; }

class EveryAnswer : public AcceptanceTest, public ::testing::WithParamInterface<PromptAnswer> {};

// The two bands the scenarios draw in, as fractions of the canvas height.
constexpr double firstBand = 0.4;
constexpr double secondBand = 0.6;

int BandDifference(const QImage& a, const QImage& b, double y)
{
    const int h = a.height();
    return Acceptance_DifferentPixels(a.copy(0, static_cast<int>(y * h) - 12, a.width(), 24),
                                      b.copy(0, static_cast<int>(y * h) - 12, b.width(), 24));
}

// Draws in the second band of the document on screen and checks that the
// stroke shows there and nowhere else.
void DrawInTheDocumentThatRemains(User& user)
{
    QImage before = user.SettledCanvasImage();
    user.DrawMouseStroke(Acceptance_Line(0.3, secondBand, 0.7, secondBand));
    QImage after = user.WaitForCanvasChange(before, "the stroke in the document that remains");
    ASSERT_FALSE(after.isNull());
    after = user.SettledCanvasImage();
    EXPECT_GT(BandDifference(before, after, secondBand), 100);
    EXPECT_EQ(BandDifference(before, after, firstBand), 0);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Prompt, EveryAnswer, ::testing::ValuesIn(promptAnswers), AnswerName);

// File > New over an edited document asks whether to save it; each answer
// leaves the right document on screen, and it takes strokes.
TEST_P(EveryAnswer, NewOverAnEditedDocument)
{
    const PromptAnswer answer = GetParam();
    const std::string saved = Acceptance_Folder() + "/first.pnt";
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        QImage paper = user.SettledCanvasImage();
        user.DrawMouseStroke(Acceptance_Line(0.3, firstBand, 0.7, firstBand));
        ASSERT_FALSE(user.WaitForCanvasChange(paper, "the first stroke").isNull());
        QImage edited = user.SettledCanvasImage();

        ASSERT_TRUE(user.ChooseMenuItem("File/New"));
        QString prompt = user.WaitForAlert();
        ASSERT_FALSE(prompt.isEmpty());
        ASSERT_TRUE(user.AnswerAlert(answer.button));
        if (std::string(answer.button) == "Save")
            ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(saved)));
        if (std::string(answer.button) == "Cancel") {
            // The edited document stays, as it was.
            EXPECT_FALSE(user.AlertShown());
            EXPECT_TRUE(user.WaitForCanvasEqual(edited, "the edited document still on screen"));
        } else {
            ASSERT_TRUE(user.AcceptNewDocumentSheet());
            ASSERT_TRUE(user.WaitForCanvas());
            EXPECT_TRUE(user.WaitForCanvasEqual(paper, "the new document's blank paper on screen"));
        }
        ASSERT_NO_FATAL_FAILURE(DrawInTheDocumentThatRemains(user));
        EXPECT_EQ(user.DocumentWindowCount(), 1);
    });
    EXPECT_EQ(std::filesystem::exists(saved), std::string(answer.button) == "Save");
}
