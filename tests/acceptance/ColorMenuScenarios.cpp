// The Color menu's picker and palette files in the running program: Color
// Picker shows the picker, and the colour chosen in it colours the next
// stroke and joins the palette; Save Palette writes a swatch file that an
// independent reader takes apart; Load Palette shows a swatch file's colours,
// one of which then colours the next stroke; Reset Palette, after asking,
// brings back the factory swatches (and saves the palette first when asked).
#include "acceptance/AcceptanceTest.h"
#include "acceptance/PaletteWindows.h"

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

using namespace acceptance;
using namespace acceptance::palettes;

namespace {

using ColorMenu = AcceptanceTest;

std::string Python(const std::string& script)
{
    int status = -1;
    std::string out = Acceptance_Command("/usr/bin/python3 -c '" + script + "' 2>&1", &status);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return status == 0 ? out : "python failed: " + out;
}

// An independent reader of swatch exchange files: the signature, then each
// block (type, length, body); a colour entry's body holds its UTF-16 name
// (its length counting the closing zero unit, as swatch editors read it),
// its model and float values. Prints "r g b" per RGB entry, one a line, and
// fails on anything malformed.
std::vector<QColor> ReadSwatchFile(const std::string& path)
{
    std::string out = Python(
        "import struct\n"
        "d = open(\"" + path + "\", \"rb\").read()\n"
        "assert d[:4] == b\"ASEF\", d[:4]\n"
        "major, minor, count = struct.unpack(\">HHi\", d[4:12])\n"
        "assert (major, minor) == (1, 0)\n"
        "at = 12\n"
        "for i in range(count):\n"
        "    kind, length = struct.unpack(\">Hi\", d[at:at + 6]); body = d[at + 6:at + 6 + length]\n"
        "    assert len(body) == length and kind == 1\n"
        "    n = struct.unpack(\">H\", body[:2])[0]; name = body[2:2 + 2 * n].decode(\"utf-16-be\")\n"
        "    assert name == \"Color %d\\0\" % i, name\n"
        "    model = body[2 + 2 * n:6 + 2 * n]; assert model == b\"RGB \", model\n"
        "    r, g, b = struct.unpack(\">fff\", body[6 + 2 * n:18 + 2 * n])\n"
        "    assert struct.unpack(\">H\", body[18 + 2 * n:20 + 2 * n])[0] == 0 and len(body) == 20 + 2 * n\n"
        "    print(round(r * 255), round(g * 255), round(b * 255)); at += 6 + length\n"
        "assert at == len(d)\n");
    std::vector<QColor> colours;
    std::istringstream lines(out);
    int r, g, b;
    while (lines >> r >> g >> b)
        colours.push_back(QColor(r, g, b));
    if (colours.empty())
        ADD_FAILURE() << "the swatch file does not read: " << out;
    return colours;
}

int PaletteHeight(User& user)
{
    return user.Observe<int>([] { return ColorPaletteWindow() ? ColorPaletteWindow()->height() : 0; });
}

bool StartWithPalette(User& user)
{
    return user.StartWithNewDocument() &&
           user.WaitUntil([] { return PaletteWindowsNow().size() >= 4; }, "the palettes of a new document");
}

// The window that is not one of `before` and has the picker's size.
QWidget* PickerWindowNow(const std::vector<QRect>& before)
{
    for (QWidget* top : PaletteWindowsNow())
        if (std::find(before.begin(), before.end(), top->geometry()) == before.end() && top->width() == 250 &&
            top->height() == 240)
            return top;
    return nullptr;
}

} // namespace

TEST_F(ColorMenu, ColorPickerShowsThePickerAndTheColourChosenInItColoursTheNextStroke)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(StartWithPalette(user));
        const std::vector<QRect> palettes = PaletteFrames(user);
        const std::string factoryFile = Acceptance_Folder() + "/Factory.ase";
        ASSERT_TRUE(user.ChooseMenuItem("Color/Save Palette..."));
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(factoryFile)));
        ASSERT_TRUE(user.WaitUntil([&] { return std::filesystem::exists(factoryFile); }, "the palette's file"));
        const std::vector<QColor> factory = ReadSwatchFile(factoryFile);
        ASSERT_TRUE(user.WaitUntil([] { return PaletteWindowsNow().size() >= 4; }, "the palettes back"));
        ASSERT_TRUE(user.ChooseMenuItem("Color/Color Picker"));
        ASSERT_TRUE(user.WaitUntil([&] { return PickerWindowNow(palettes) != nullptr; }, "the colour picker"));
        auto picker = [palettes] { return PickerWindowNow(palettes); };
        // Its square (saturation rightwards, brightness upwards) from 55 to
        // 185 points above its bottom, 10 to 240 across: a click high in
        // its right part; then the hue strip above it dragged a third of a
        // turn (300 of its 900 points).
        ClickWindow(user, picker, QPoint(10 + 200, 240 - (55 + 120)));
        DragInWindow(user, picker, QPoint(200, 30), QPoint(50, 30));
        DragInWindow(user, picker, QPoint(200, 30), QPoint(50, 30));
        // The chosen colour, as its swatch at the bottom shows it.
        QColor chosen;
        ASSERT_TRUE(user.WaitUntil(
            [&] {
                QWidget* window = picker();
                if (!window)
                    return false;
                chosen = window->grab().toImage().pixelColor(77, 240 - 27);
                // Not the red it started from.
                return chosen.hsvSaturationF() > 0.5 && chosen.value() > 150 && chosen.hsvHueF() > 0.2 &&
                       chosen.hsvHueF() < 0.5;
            },
            "a vivid colour in the picker's after swatch"));
        ClickWindow(user, picker, QPoint(205, 240 - 27)); // OK
        EXPECT_TRUE(user.WaitUntil([&] { return PickerWindowNow(palettes) == nullptr; }, "the picker to close"));
        const QColor stroke = NextStrokeColour(user, 0.4);
        EXPECT_TRUE(StrokeHasColour(stroke, chosen))
            << "chosen " << chosen.name().toStdString() << ", stroke " << stroke.name().toStdString();
        // The colour joined the palette, as its file shows.
        const std::string path = Acceptance_Folder() + "/Palette.ase";
        ASSERT_TRUE(user.ChooseMenuItem("Color/Save Palette..."));
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(path)));
        ASSERT_TRUE(user.WaitUntil([&] { return std::filesystem::exists(path); }, "the palette's file"));
        const std::vector<QColor> saved = ReadSwatchFile(path);
        EXPECT_EQ(saved.size(), factory.size() + 1);
        EXPECT_TRUE(std::any_of(saved.begin(), saved.end(), [&](const QColor& c) { return ColourDistance(c, chosen) < 4; }))
            << chosen.name().toStdString() << " is not in the palette";
    });
}

TEST_F(ColorMenu, SavePaletteWritesTheSwatchesAsAnExchangeFile)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(StartWithPalette(user));
        const std::vector<QColor> shown = SwatchColours(user, 6);
        const std::string path = Acceptance_Folder() + "/Colours.ase";
        ASSERT_TRUE(user.ChooseMenuItem("Color/Save Palette..."));
        EXPECT_EQ(user.FilePanelName(), "Untitled.ase");
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(path)));
        ASSERT_TRUE(user.WaitUntil([&] { return std::filesystem::exists(path); }, "the swatch file"));
        const std::vector<QColor> saved = ReadSwatchFile(path);
        ASSERT_GE(saved.size(), shown.size());
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_LT(ColourDistance(saved[i], shown[i]), 9)
                << "swatch " << i << ": shown " << shown[i].name().toStdString() << ", saved "
                << saved[i].name().toStdString();
        // The palettes, away while the panel was up, are back.
        EXPECT_TRUE(user.WaitUntil([] { return PaletteWindowsNow().size() >= 4; }, "the palettes back"));
    });
}

TEST_F(ColorMenu, LoadPaletteShowsTheFilesColoursAndOneOfThemColoursTheNextStroke)
{
    // Written by another program: a group around three RGB entries, then a
    // CMYK yellow, as swatch editors write them (names end in a zero unit).
    const std::string path = Acceptance_Folder() + "/Harbour.ase";
    ASSERT_EQ(Python("import struct\n"
                     "def entry(name, model, values):\n"
                     "    n = (name + \"\\0\").encode(\"utf-16-be\")\n"
                     "    body = struct.pack(\">H\", len(n) // 2) + n + model + struct.pack(\">%df\" % len(values), *values) + "
                     "struct.pack(\">H\", 2)\n"
                     "    return struct.pack(\">Hi\", 1, len(body)) + body\n"
                     "g = (\"Harbour\\0\").encode(\"utf-16-be\"); gb = struct.pack(\">H\", len(g) // 2) + g\n"
                     "blocks = [struct.pack(\">Hi\", 0xC001, len(gb)) + gb, entry(\"Brick\", b\"RGB \", (0.8, 0.12, 0.12)), "
                     "entry(\"Moss\", b\"RGB \", (0.12, 0.63, 0.16)), entry(\"Sea\", b\"RGB \", (0.16, 0.24, 0.82)), "
                     "struct.pack(\">Hi\", 0xC002, 0), entry(\"Sun\", b\"CMYK\", (0.0, 0.0, 1.0, 0.0))]\n"
                     "open(\"" + path + "\", \"wb\").write(b\"ASEF\" + struct.pack(\">HHi\", 1, 0, len(blocks)) + b\"\".join(blocks))\n"
                     "print(\"made\")"),
              "made");
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(StartWithPalette(user));
        const int factory = PaletteHeight(user);
        ASSERT_TRUE(user.ChooseMenuItem("Color/Load Palette..."));
        EXPECT_TRUE(user.WaitForAlert().contains("save your current palette"));
        ASSERT_TRUE(user.AnswerAlert("Continue without saving"));
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(path)));
        // Four swatches and the eraser: the strip shrinks to them.
        ASSERT_TRUE(user.WaitUntil([&] { return PaletteWindowsNow().size() >= 4 && ColorPaletteWindow()->height() < factory; },
                                   "the loaded palette"));
        // In the palette's order (by hue), whatever the file's.
        const std::vector<QColor> shown = SwatchColours(user, 4);
        const QColor expected[] = {QColor(255, 255, 0), QColor(30, 160, 40), QColor(40, 61, 209), QColor(204, 30, 30)};
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_LT(ColourDistance(shown[i], expected[i]), 9)
                << "swatch " << i << ": " << shown[i].name().toStdString() << ", expected "
                << expected[i].name().toStdString();
        // The blue swatch picked: the next stroke is blue.
        const QSize strip = user.Observe<QSize>([] { return ColorPaletteWindow()->size(); });
        ClickWindow(user, ColorPaletteWindow, SwatchPoint(strip, 2));
        const QColor stroke = NextStrokeColour(user, 0.5);
        EXPECT_TRUE(StrokeHasColour(stroke, shown[2])) << "stroke " << stroke.name().toStdString();
    });
}

TEST_F(ColorMenu, ResetPaletteSavesTheCurrentOneWhenAskedAndBringsBackTheFactorySwatches)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(StartWithPalette(user));
        const int factoryHeight = PaletteHeight(user);
        // The factory palette, as Save Palette writes it.
        const std::string factoryFile = Acceptance_Folder() + "/Factory.ase";
        ASSERT_TRUE(user.ChooseMenuItem("Color/Save Palette..."));
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(factoryFile)));
        ASSERT_TRUE(user.WaitUntil([&] { return std::filesystem::exists(factoryFile); }, "the factory palette's file"));
        const std::vector<QColor> factory = ReadSwatchFile(factoryFile);
        ASSERT_GT(factory.size(), 10u);

        ASSERT_TRUE(user.ChooseMenuItem("Color/New Palette"));
        ASSERT_TRUE(user.AnswerAlert("Continue without saving"));
        ASSERT_TRUE(user.WaitUntil(
            [&] { return PaletteWindowsNow().size() >= 4 && ColorPaletteWindow()->height() < factoryHeight; },
            "the two-colour palette"));

        // "Save" first writes the two-colour palette, then resets.
        const std::string two = Acceptance_Folder() + "/Two.ase";
        ASSERT_TRUE(user.ChooseMenuItem("Color/Reset Palette"));
        ASSERT_TRUE(user.AnswerAlert("Save"));
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(two)));
        ASSERT_TRUE(user.WaitUntil([&] { return std::filesystem::exists(two); }, "the saved palette"));
        EXPECT_EQ(ReadSwatchFile(two), (std::vector<QColor>{QColor(255, 255, 255), QColor(0, 0, 0)}));
        EXPECT_TRUE(user.WaitUntil(
            [&] { return PaletteWindowsNow().size() >= 4 && ColorPaletteWindow()->height() == factoryHeight; },
            "the factory palette's height"));

        // Cancel leaves the palette as it is.
        ASSERT_TRUE(user.ChooseMenuItem("Color/New Palette"));
        ASSERT_TRUE(user.AnswerAlert("Cancel"));
        EXPECT_TRUE(user.WaitUntil([] { return PaletteWindowsNow().size() >= 4; }, "the palettes back"));
        EXPECT_EQ(PaletteHeight(user), factoryHeight);

        const std::string after = Acceptance_Folder() + "/Reset.ase";
        ASSERT_TRUE(user.ChooseMenuItem("Color/Save Palette..."));
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(after)));
        ASSERT_TRUE(user.WaitUntil([&] { return std::filesystem::exists(after); }, "the reset palette's file"));
        EXPECT_EQ(ReadSwatchFile(after), factory);
    });
}
