// File > Open of a file that cannot be read: the document on screen stays as
// it was, an alert names the file and the reason, and the program goes on
// (the document takes strokes, and New replaces it as usual).
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasStrokes.h"

#include <QFile>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

using namespace acceptance;

namespace {

struct BadFile {
    const char* name;     // the scenario's name
    const char* fileName; // as written into the scenario's folder
};

void PrintTo(const BadFile& file, std::ostream* out) { *out << file.fileName; }

const BadFile badFiles[] = {
    {"TruncatedPNG", "truncated.png"},
    {"RandomBytesAsZippedDocument", "noise.pntz"},
    {"TextAsPSD", "letter.psd"},
};

void WriteBadFile(const std::string& path, const std::string& fileName)
{
    if (fileName == "truncated.png") {
        // A real picture, cut off in the middle of its image data.
        QImage image(400, 300, QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        image.save(QString::fromStdString(path));
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    } else if (fileName == "noise.pntz") {
        std::mt19937 random(7);
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 20000; ++i)
            out.put(static_cast<char>(random() & 0xff));
    } else {
        std::ofstream out(path);
        out << "Dear painter,\nthis is a letter, not a picture.\n";
    }
}

class AnUnreadableFile : public AcceptanceTest, public ::testing::WithParamInterface<BadFile> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Open, AnUnreadableFile, ::testing::ValuesIn(badFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_P(AnUnreadableFile, LeavesTheCurrentDocumentAndShowsAnAlertNamingIt)
{
    const BadFile bad = GetParam();
    const std::string path = Acceptance_Folder() + "/" + bad.fileName;
    WriteBadFile(path, bad.fileName);
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        QImage paper = user.SettledCanvasImage();
        QImage edited = Acceptance_DrawStroke(user, paper, Acceptance_Line(0.3, 0.4, 0.7, 0.4), "the first stroke");
        ASSERT_FALSE(edited.isNull());

        ASSERT_TRUE(user.ChooseMenuItem("File/Open..."));
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(path)));
        // The edited document asks first; Don't Save lets the open go on.
        QString prompt = user.WaitForAlert();
        ASSERT_TRUE(prompt.contains("save", Qt::CaseInsensitive)) << prompt.toStdString();
        ASSERT_TRUE(user.AnswerAlert("Don't Save"));

        QString alert;
        ASSERT_TRUE(user.WaitUntil(
            [&] {
                alert = user.AlertTextNow();
                return alert.contains(bad.fileName);
            },
            "an alert naming the file"));
        EXPECT_TRUE(alert.contains("could not be opened")) << alert.toStdString();
        // The reason follows the message.
        EXPECT_GT(alert.section('\n', 1).trimmed().size(), 5) << alert.toStdString();
        ASSERT_TRUE(user.AnswerAlert("OK"));
        ASSERT_TRUE(user.WaitUntil([&] { return !user.AlertShownNow(); }, "the alert to close"));

        EXPECT_EQ(user.DocumentWindowCount(), 1);
        EXPECT_TRUE(user.WaitForCanvasEqual(edited, "the edited document still on screen"));
        EXPECT_TRUE(user.WaitUntil([&] { return user.DocumentWindowTitleNow() == "Untitled*"; },
                                   "the edited document's title"));
        ASSERT_FALSE(Acceptance_DrawStroke(user, edited, Acceptance_Line(0.3, 0.6, 0.7, 0.6),
                                           "a stroke after the failed open").isNull());

        // New after the failed open: the prompt, then a fresh document that
        // takes strokes.
        ASSERT_TRUE(user.ChooseMenuItem("File/New"));
        ASSERT_TRUE(user.AnswerAlert("Don't Save"));
        ASSERT_TRUE(user.AcceptNewDocumentSheet());
        ASSERT_TRUE(user.WaitForCanvasEqual(paper, "the new document's blank paper"));
        ASSERT_FALSE(Acceptance_DrawStroke(user, paper, Acceptance_Line(0.3, 0.5, 0.7, 0.5),
                                           "a stroke in the new document").isNull());
    });
}
