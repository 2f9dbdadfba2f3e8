// The File menu's saving, exporting and printing in the running program:
// every Export As item and Export... write files that other programs open,
// Save As writes each type the name asks for, Save of an opened picture
// asks for a native package and leaves the picture alone, Page Setup and
// Print open their dialogs, and a drawing printed to a PDF file comes back
// from pdftoppm placed on the page as it should be.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasStrokes.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <fstream>
#include <iterator>
#include <string>

using namespace acceptance;

namespace {

using FileScenarios = AcceptanceTest;

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Polls `holds` from the scenario's thread (it may ask the program through
// the user's observations) until it holds or `seconds` pass.
bool Eventually(const std::function<bool()>& holds, const std::string& what, double seconds = 60)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (holds())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "waited in vain for " << what;
    return false;
}

bool Exists(User& user, const std::string& path, const std::string& what)
{
    return user.WaitUntil([path] { return std::filesystem::exists(path); }, what);
}

// A first document with one stroke across its middle.
void StartAndDraw(User& user)
{
    ASSERT_TRUE(user.StartWithNewDocument());
    QImage paper = user.SettledCanvasImage();
    ASSERT_FALSE(Acceptance_DrawStroke(user, paper, Acceptance_Line(0.2, 0.5, 0.8, 0.5), "the stroke").isNull());
    user.SettledCanvasImage();
}

struct ExportItem {
    const char* name;
    const char* menu;
    const char* file;
    // Prints what a reader finds; the scenario compares it with `expected`.
    const char* reader;
    const char* expected;
};

void PrintTo(const ExportItem& item, std::ostream* out) { *out << item.menu; }

const ExportItem exportItems[] = {
    {"JPEG", "File/Export As/JPEG Image...", "Drawing.jpg",
     "from PIL import Image; i = Image.open(\"%s\"); print(i.format, i.mode)", "JPEG RGB"},
    {"PNG", "File/Export As/PNG Image...", "Drawing.png",
     "from PIL import Image; i = Image.open(\"%s\"); print(i.format)", "PNG"},
    {"PSD", "File/Export As/Photoshop Document...", "Drawing.psd",
     "from psd_tools import PSDImage; p = PSDImage.open(\"%s\"); print(len(list(p)) >= 2)", "True"},
    {"Layers", "File/Export As/Layers as Images...", "Layers",
     "import glob; from PIL import Image; print(sorted(f.split(\"/\")[-1] for f in glob.glob(\"%s/*.png\") if "
     "Image.open(f).format == \"PNG\"))",
     "['Layer~0.Normal.100.Visible.png', 'Layer~1.Normal.100.Visible.png']"},
    {"ExportTIFF", "File/Export...", "Drawing.tiff",
     "from PIL import Image; i = Image.open(\"%s\"); print(i.format)", "TIFF"},
};

class EveryExport : public AcceptanceTest, public ::testing::WithParamInterface<ExportItem> {};

std::string Fill(const char* format, const std::string& path)
{
    std::string text = format;
    size_t at = text.find("%s");
    return at == std::string::npos ? text : text.replace(at, 2, path);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Item, EveryExport, ::testing::ValuesIn(exportItems),
                         [](const ::testing::TestParamInfo<ExportItem>& info) { return std::string(info.param.name); });

TEST_P(EveryExport, WritesAFileAnotherProgramOpens)
{
    const ExportItem& item = GetParam();
    Acceptance_Run({}, [&](User& user) {
        StartAndDraw(user);
        std::string path = Acceptance_Folder() + "/" + item.file;
        ASSERT_TRUE(user.MenuItemEnabled(item.menu)) << item.menu;
        ASSERT_TRUE(user.ChooseMenuItem(item.menu));
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(path)));
        ASSERT_TRUE(Exists(user, path, item.file));
        if (std::string(item.name) == std::string("Layers"))
            ASSERT_TRUE(Exists(user, path + "/Layer~1.Normal.100.Visible.png", "the layer files"));
        EXPECT_TRUE(Eventually([&] { return Acceptance_Python(Fill(item.reader, path)) == item.expected; },
                               std::string("a reader to open ") + item.file, 20))
            << Acceptance_Python(Fill(item.reader, path));
        // Exporting leaves the document untitled and unsaved.
        EXPECT_EQ(user.DocumentWindowCount(), 1);
    });
}

namespace {

struct SaveAsType {
    const char* name;
    const char* file;
    bool flattens; // the warning before a picture flattens the layers
    const char* reader;
    const char* expected;
};

void PrintTo(const SaveAsType& type, std::ostream* out) { *out << type.file; }

const SaveAsType saveAsTypes[] = {
    {"Package", "Drawing.pnt", false,
     "import os; print(sorted(os.listdir(\"%s\")))",
     "['Layer~0.png', 'Layer~1.png', 'Properties.plist', 'QuickLook']"},
    {"Zipped", "Drawing.pntz", false, "print(open(\"%s\", \"rb\").read(4))", "b'PNZ_'"},
    {"PSD", "Drawing.psd", false, "from psd_tools import PSDImage; print(len(list(PSDImage.open(\"%s\"))))", "2"},
    {"PNG", "Drawing.png", true, "from PIL import Image; print(Image.open(\"%s\").format)", "PNG"},
    {"JPEG", "Drawing.jpg", true, "from PIL import Image; print(Image.open(\"%s\").format)", "JPEG"},
    {"TIFF", "Drawing.tiff", true, "from PIL import Image; print(Image.open(\"%s\").format)", "TIFF"},
};

class SaveAs : public AcceptanceTest, public ::testing::WithParamInterface<SaveAsType> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Type, SaveAs, ::testing::ValuesIn(saveAsTypes),
                         [](const ::testing::TestParamInfo<SaveAsType>& info) { return std::string(info.param.name); });

// The typed name's extension chooses the type: "Drawing.png" is a PNG, not
// "Drawing.png.pnt"; a picture type warns first that the layers flatten.
TEST_P(SaveAs, TheTypedNameChoosesTheType)
{
    const SaveAsType& type = GetParam();
    Acceptance_Run({}, [&](User& user) {
        StartAndDraw(user);
        std::string path = Acceptance_Folder() + "/" + type.file;
        ASSERT_TRUE(user.ChooseMenuItem("File/Save As..."));
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(path)));
        if (type.flattens) {
            QString warning = user.WaitForAlert();
            EXPECT_TRUE(warning.contains("flattens the drawing's layers")) << warning.toStdString();
            ASSERT_TRUE(user.AnswerAlert("Flatten and Save"));
        }
        ASSERT_TRUE(Exists(user, path, type.file));
        EXPECT_FALSE(std::filesystem::exists(path + ".pnt"));
        EXPECT_EQ(Acceptance_Python(Fill(type.reader, path)), type.expected);
    });
}

// Save of a drawing opened from a PNG never overwrites the picture: it asks
// where to save a native package, and the package then holds every layer.
TEST_F(FileScenarios, SaveOfAnOpenedPictureAsksForANativePackage)
{
    std::string picture = Acceptance_Folder() + "/Harbour.png";
    ASSERT_EQ(Acceptance_Python("from PIL import Image; Image.new(\"RGBA\", (320, 240), (200, 40, 40, 255)).save(\"" +
                                picture + "\"); print(\"made\")"),
              "made");
    std::string before = Contents(picture);
    Acceptance_Run({picture}, [&](User& user) {
        ASSERT_TRUE(user.WaitForDocumentWindow());
        user.CloseWelcomeCards(20);
        ASSERT_TRUE(user.WaitForCanvas());
        QImage opened = user.SettledCanvasImage();
        ASSERT_FALSE(Acceptance_DrawStroke(user, opened, Acceptance_Line(0.2, 0.5, 0.8, 0.5),
                                           "the stroke on the picture").isNull());
        ASSERT_TRUE(user.ChooseMenuItem("File/Save..."));
        ASSERT_TRUE(Eventually([&] { return user.FilePanelShown(); }, "Save to ask where"));
        EXPECT_EQ(user.FilePanelName(), "Harbour.pnt");
        std::string package = Acceptance_Folder() + "/Harbour.pnt";
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(package)));
        ASSERT_TRUE(Exists(user, package + "/Properties.plist", "the package"));
        EXPECT_TRUE(std::filesystem::exists(package + "/Layer~1.png"));
        EXPECT_EQ(Contents(picture), before) << "the picture was overwritten";
        // Saved as a package, the drawing now saves in place.
        QImage saved = user.SettledCanvasImage();
        ASSERT_FALSE(Acceptance_DrawStroke(user, saved, Acceptance_Line(0.5, 0.2, 0.5, 0.8),
                                           "a second stroke").isNull());
        auto written = std::filesystem::last_write_time(package + "/Properties.plist");
        ASSERT_TRUE(user.ChooseMenuItem("File/Save..."));
        EXPECT_TRUE(Eventually(
            [&] { return std::filesystem::last_write_time(package + "/Properties.plist") != written; },
            "the package saved again in place", 30));
        EXPECT_FALSE(user.FilePanelShown());
    });
}

namespace {

// The print or page set-up dialog on screen (Qt's own).
QDialog* VisibleDialogNamed(const char* className)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->inherits(className))
            return static_cast<QDialog*>(top);
    return nullptr;
}

} // namespace

TEST_F(FileScenarios, PageSetupOpensThePageSetUpDialog)
{
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.ChooseMenuItem("File/Page Setup..."));
        ASSERT_TRUE(user.WaitUntil([] { return VisibleDialogNamed("QPageSetupDialog") != nullptr; },
                                   "the page set-up dialog"));
        ASSERT_TRUE(user.ClickButton("Cancel"));
        EXPECT_TRUE(user.WaitUntil([] { return VisibleDialogNamed("QPageSetupDialog") == nullptr; },
                                   "the page set-up dialog to close"));
    });
}

// Printed to a PDF file from Qt's print dialog, the drawing fills the page's
// width without margins and sits in the middle of its height (the canvas is
// wider than tall on a portrait page); pdftoppm renders it back.
TEST_F(FileScenarios, PrintingToAPDFFilePlacesTheDrawingCentredAndFitted)
{
    std::string pdf = Acceptance_Folder() + "/Drawing.pdf";
    Acceptance_Run({}, [&](User& user) {
        StartAndDraw(user);
        ASSERT_TRUE(user.ChooseMenuItem("File/Print..."));
        ASSERT_TRUE(user.WaitUntil([] { return VisibleDialogNamed("QPrintDialog") != nullptr; },
                                   "the print dialog"));
        // The printer is the PDF file one; its file field takes the path.
        bool typed = false;
        user.WaitUntil(
            [&] {
                QDialog* dialog = VisibleDialogNamed("QPrintDialog");
                if (!dialog)
                    return false;
                for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
                    if (field->isVisible() && field->isEnabled() && field->objectName().contains("file", Qt::CaseInsensitive)) {
                        field->setFocus();
                        field->selectAll();
                        typed = true;
                        return true;
                    }
                return false;
            },
            "the print dialog's output file field");
        ASSERT_TRUE(typed);
        user.TypeText(QString::fromStdString(pdf));
        ASSERT_TRUE(user.ClickButton("Print"));
        ASSERT_TRUE(Exists(user, pdf, "the PDF"));
    });
    std::string png = Acceptance_Folder() + "/page";
    int status = -1;
    Acceptance_Command("pdftoppm -r 30 -png -singlefile '" + pdf + "' '" + png + "'", &status);
    ASSERT_EQ(status, 0);
    // Rows and columns that hold something other than white: the drawing.
    std::string placed = Acceptance_Python(
        "from PIL import Image; i = Image.open(\"" + png +
        ".png\").convert(\"L\"); w, h = i.size; p = i.load(); "
        "rows = [y for y in range(h) if any(p[x, y] < 250 for x in range(w))]; "
        "cols = [x for x in range(w) if any(p[x, y] < 250 for y in range(h))]; "
        "top, bottom = rows[0], h - 1 - rows[-1]; left, right = cols[0], w - 1 - cols[-1]; "
        "print(left <= 1 and right <= 1, abs(top - bottom) <= 2, top > 10)");
    EXPECT_EQ(placed, "True True True");
}
