// The document's life in the running program: the first document, strokes
// on it, replacing it, closing it and quitting, with every answer of the
// save-changes prompt.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasStrokes.h"

#include <QKeySequence>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>
#include <thread>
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
        QImage edited = Acceptance_DrawStroke(user, paper, Acceptance_Line(0.3, firstBand, 0.7, firstBand),
                                              "the first stroke");
        ASSERT_FALSE(edited.isNull());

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

namespace {

bool IsSave(const PromptAnswer& answer) { return std::string(answer.button) == "Save"; }
bool IsCancel(const PromptAnswer& answer) { return std::string(answer.button) == "Cancel"; }

// A stroke in the first band of the new document; answers the canvas after.
QImage EditTheFirstDocument(User& user, QImage* paper = nullptr)
{
    if (!user.StartWithNewDocument())
        return QImage();
    QImage blank = user.SettledCanvasImage();
    if (paper)
        *paper = blank;
    return Acceptance_DrawStroke(user, blank, Acceptance_Line(0.3, firstBand, 0.7, firstBand), "the first stroke");
}

// Answers the save-changes prompt; Save goes on through the save panel.
void AnswerThePrompt(User& user, const PromptAnswer& answer, const std::string& saveAs)
{
    QString prompt = user.WaitForAlert();
    ASSERT_TRUE(prompt.contains("save", Qt::CaseInsensitive)) << prompt.toStdString();
    ASSERT_TRUE(user.AnswerAlert(answer.button));
    if (IsSave(answer))
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(saveAs)));
}

// A red picture to open, large enough for the scenarios' strokes to fall on
// it where it shows (at its actual size, in the middle of the canvas).
std::string WriteRedPicture()
{
    const std::string path = Acceptance_Folder() + "/red.png";
    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(qRgb(220, 20, 20));
    image.save(QString::fromStdString(path));
    return path;
}

int RedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            QRgb p = image.pixel(x, y);
            count += qRed(p) > 170 && qGreen(p) < 90 && qBlue(p) < 90 ? 1 : 0;
        }
    return count;
}

// The menu item ends an edited document after asking: Save and Don't Save
// end the program (its only window went), Cancel keeps the document, in
// which a stroke still draws; with `asksAgain` a second choice of the item
// asks again.
void EndAnEditedDocumentThrough(const std::string& item, PromptAnswer answer, const std::string& saved, bool asksAgain)
{
    int status = Acceptance_Run({}, [&](User& user) {
        QImage edited = EditTheFirstDocument(user);
        ASSERT_FALSE(edited.isNull());
        ASSERT_TRUE(user.ChooseMenuItem(item));
        ASSERT_NO_FATAL_FAILURE(AnswerThePrompt(user, answer, saved));
        if (!IsCancel(answer)) {
            EXPECT_TRUE(user.WaitForProgramEnd());
            return;
        }
        EXPECT_FALSE(user.AlertShown());
        EXPECT_TRUE(user.WaitForCanvasEqual(edited, "the edited document still on screen"));
        ASSERT_NO_FATAL_FAILURE(DrawInTheDocumentThatRemains(user));
        if (!asksAgain)
            return;
        ASSERT_TRUE(user.ChooseMenuItem(item));
        ASSERT_TRUE(user.AnswerAlert("Don't Save"));
        EXPECT_TRUE(user.WaitForProgramEnd());
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::filesystem::exists(saved), IsSave(answer));
}

} // namespace

// File > Close of an edited document asks; Save and Don't Save close it,
// which ends the program; Cancel keeps it.
TEST_P(EveryAnswer, CloseAnEditedDocument)
{
    EndAnEditedDocumentThrough("File/Close", GetParam(), Acceptance_Folder() + "/closed.pnt", false);
}

// One Quit ends the program, asking first about the unsaved changes; Cancel
// keeps the program and the document, and a second Quit still asks.
TEST_P(EveryAnswer, QuitWithAnEditedDocument)
{
    EndAnEditedDocumentThrough("File/Quit Penolith", GetParam(), Acceptance_Folder() + "/quit.pnt", true);
}

// File > Open over an edited document: the picture chosen in the open panel
// replaces the document after the prompt's Save or Don't Save; Cancel keeps
// the edited one. Either way the document on screen takes strokes.
TEST_P(EveryAnswer, OpenOverAnEditedDocument)
{
    const PromptAnswer answer = GetParam();
    const std::string saved = Acceptance_Folder() + "/replaced.pnt";
    const std::string picture = WriteRedPicture();
    Acceptance_Run({}, [&](User& user) {
        QImage edited = EditTheFirstDocument(user);
        ASSERT_FALSE(edited.isNull());
        EXPECT_EQ(RedPixels(edited), 0);
        ASSERT_TRUE(user.ChooseMenuItem("File/Open..."));
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(picture)));
        ASSERT_NO_FATAL_FAILURE(AnswerThePrompt(user, answer, saved));
        if (IsCancel(answer)) {
            EXPECT_TRUE(user.WaitForCanvasEqual(edited, "the edited document still on screen"));
        } else {
            ASSERT_TRUE(user.WaitUntil([&] { return RedPixels(user.CanvasImageNow()) > 1000; },
                                       "the opened picture on screen"));
            EXPECT_TRUE(user.WaitForCanvas());
        }
        ASSERT_NO_FATAL_FAILURE(DrawInTheDocumentThatRemains(user));
        EXPECT_EQ(user.DocumentWindowCount(), 1);
    });
    EXPECT_EQ(std::filesystem::exists(saved), IsSave(answer));
}

// Opening a picture while an untouched document is open replaces it at once
// (nothing to ask), and the opened picture takes strokes.
TEST_F(Lifecycle, OpenOverACleanDocumentThenDraw)
{
    const std::string picture = WriteRedPicture();
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.ChooseMenuItem("File/Open..."));
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(picture)));
        ASSERT_TRUE(user.WaitUntil([&] { return RedPixels(user.CanvasImageNow()) > 1000; },
                                   "the opened picture on screen"));
        EXPECT_TRUE(user.WaitForCanvas());
        EXPECT_FALSE(user.AlertShown());
        ASSERT_NO_FATAL_FAILURE(DrawInTheDocumentThatRemains(user));
    });
}

// The window title names the document and marks its unsaved changes, for
// the window manager too.
TEST_F(Lifecycle, TheWindowTitleShowsTheDocumentsNameAndEditedState)
{
    const std::string saved = Acceptance_Folder() + "/titled.pnt";
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        EXPECT_TRUE(user.WaitUntil([&] { return user.DocumentWindowTitleNow() == "Untitled"; }, "the title Untitled"));
        EXPECT_EQ(user.DocumentWindowSystemTitle().toStdString(), "Untitled \u2014 Penolith");
        QImage blank = user.SettledCanvasImage();
        ASSERT_FALSE(Acceptance_DrawStroke(user, blank, Acceptance_Line(0.3, firstBand, 0.7, firstBand),
                                           "the stroke").isNull());
        EXPECT_TRUE(user.WaitUntil([&] { return user.DocumentWindowTitleNow() == "Untitled*"; }, "the title Untitled*"));
        EXPECT_EQ(user.DocumentWindowSystemTitle().toStdString(), "Untitled* \u2014 Penolith");
        ASSERT_TRUE(user.ChooseMenuItem("File/Save..."));
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(saved)));
        ASSERT_TRUE(user.WaitUntil([&] { return std::filesystem::exists(saved); }, "the saved file"));
        EXPECT_TRUE(user.WaitUntil([&] { return user.DocumentWindowTitleNow() == "titled.pnt"; }, "the title titled.pnt"));
    });
}

namespace {

// The processor time the program's thread (the process's main thread) has
// used, in seconds.
double MainThreadProcessorTime()
{
    std::ifstream stat("/proc/self/task/" + std::to_string(::getpid()) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t end = text.rfind(')');
    if (end == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    long user = 0, system = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            user = std::stol(field);
        if (i == 15) {
            system = std::stol(field);
            break;
        }
    }
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

} // namespace

// SIGTERM (a session ending) is a Quit: the save-changes prompt comes up,
// the program waits for the answer without spinning, and Don't Save ends it.
TEST_F(Lifecycle, TerminateAsksAboutUnsavedChangesAndWaitsIdle)
{
    int status = Acceptance_Run({}, [&](User& user) {
        ASSERT_FALSE(EditTheFirstDocument(user).isNull());
        user.SendTerminate();
        QString prompt = user.WaitForAlert();
        ASSERT_TRUE(prompt.contains("save", Qt::CaseInsensitive)) << prompt.toStdString();
        // A second signal while the prompt is up asks nothing more.
        user.SendTerminate();
        // Two seconds of the prompt waiting: the program's thread sleeps
        // through nearly all of it (a spinning loop would use it all).
        const double before = MainThreadProcessorTime();
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(2))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const double used = MainThreadProcessorTime() - before;
        EXPECT_LT(used, 0.6) << "the program's thread used " << used << " s of 2 s while the prompt waited";
        EXPECT_TRUE(user.ProgramRunning());
        ASSERT_TRUE(user.AnswerAlert("Don't Save"));
        EXPECT_TRUE(user.WaitForProgramEnd());
    });
    EXPECT_EQ(status, 0);
}

// The keys of the File menu: Ctrl+S saves (through the save panel the first
// time), Ctrl+W closes the document window, Ctrl+Q quits, as the items do.
TEST_F(Lifecycle, CtrlSSavesAndCtrlQQuits)
{
    const std::string saved = Acceptance_Folder() + "/keys.pnt";
    int status = Acceptance_Run({}, [&](User& user) {
        ASSERT_FALSE(EditTheFirstDocument(user).isNull());
        user.PressKeys(QKeySequence("Ctrl+S"));
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(saved)));
        ASSERT_TRUE(user.WaitUntil([&] { return std::filesystem::exists(saved); }, "the file Ctrl+S saved"));
        ASSERT_TRUE(user.WaitUntil([&] { return user.DocumentWindowTitleNow() == "keys.pnt"; }, "the saved title"));
        // Saved: Ctrl+Q asks nothing and ends the program.
        user.PressKeys(QKeySequence("Ctrl+Q"));
        EXPECT_TRUE(user.WaitForProgramEnd());
    });
    EXPECT_EQ(status, 0);
}

TEST_F(Lifecycle, CtrlWClosesTheEditedDocumentAfterAsking)
{
    int status = Acceptance_Run({}, [&](User& user) {
        QImage edited = EditTheFirstDocument(user);
        ASSERT_FALSE(edited.isNull());
        user.PressKeys(QKeySequence("Ctrl+W"));
        ASSERT_TRUE(user.AnswerAlert("Cancel"));
        EXPECT_TRUE(user.WaitForCanvasEqual(edited, "the document kept"));
        user.PressKeys(QKeySequence("Ctrl+W"));
        ASSERT_TRUE(user.AnswerAlert("Don't Save"));
        EXPECT_TRUE(user.WaitForProgramEnd());
    });
    EXPECT_EQ(status, 0);
}
