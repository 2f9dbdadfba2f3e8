/*
 * Checks palettes in their three forms: the nested number arrays a document holds, the
 * PaletteColor vector the program works with, and the swatch file on disk. Arrays and files are
 * both read into vectors and written back, and the two vectors must match. Input that can't be
 * read gives fewer colours or none, with no error reported. The last two tests cover the colours
 * of a new palette and the file name proposed when saving.
 */
#include "documents/PenolithPaletteFile.h"

#include "PackageTestFolder.h"

#include "foundation/Number.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Builds one palette entry from components of mixed kinds, so a test can put a string or a double
// where an integer belongs. The raw pointers come from temporary Refs, so the tests rely on the
// array holding its own reference to what is added.
foundation::Ref<foundation::Array> Entry(std::initializer_list<foundation::Ref<foundation::Object>> values)
{
    foundation::Ref<foundation::Array> entry = foundation::Array::Make();
    for (const auto& value : values)
        entry->AddObject(value.Get());
    return entry;
}

foundation::Ref<foundation::Object> Int(long long value)
{
    return foundation::Number::MakeLongLong(value);
}

} // namespace

TEST(PenolithPaletteFile, TheDocumentsPaletteFormBothWays)
{
    foundation::Ref<foundation::Array> colors = foundation::Array::Make();
    colors->AddObject(Entry({Int(255), Int(0), Int(10)}).Get());
    colors->AddObject(Entry({Int(1), Int(2), Int(3), Int(4)}).Get());           // extra component kept out
    colors->AddObject(Entry({Int(1), Int(2)}).Get());                           // too short: passed over
    // 300 is held to 255, -5 to 0, and 7.6 rounds to 8.
    colors->AddObject(Entry({Int(300), Int(-5), foundation::Number::MakeDouble(7.6)}).Get()); // clamped, rounded
    colors->AddObject(Entry({foundation::String::Make("red"), Int(0), Int(0)}).Get());       // not numbers
    colors->AddObject(foundation::String::Make("not an entry").Get());
    std::vector<PaletteColor> read = PenolithPaletteFile_ColorsFromArray(colors.Get());
    // Three of the six entries survive, in their original order. A bad entry is dropped alone and
    // doesn't stop the ones after it.
    EXPECT_EQ(read, (std::vector<PaletteColor>{{255, 0, 10}, {1, 2, 3}, {255, 0, 8}}));
    EXPECT_TRUE(PenolithPaletteFile_ColorsFromArray(nullptr).empty());

    foundation::Ref<foundation::Array> back = PenolithPaletteFile_ArrayFromColors(read);
    ASSERT_EQ(back->Count(), 3u);
    EXPECT_EQ(PenolithPaletteFile_ColorsFromArray(back.Get()), read);
    auto* first = foundation::As<foundation::Array>(back->ObjectAtIndex(0));
    ASSERT_TRUE(first);
    // Components are written as integers, not reals, even though reading accepts both.
    EXPECT_FALSE(foundation::As<foundation::Number>(first->ObjectAtIndex(0))->IsReal());
}

TEST(PenolithPaletteFile, APaletteSurvivesItsSwatchFile)
{
    PackageTestFolder folder;
    std::vector<PaletteColor> colors = {{255, 255, 255}, {0, 0, 0}, {12, 200, 99}};
    std::vector<uint8_t> data = PenolithPaletteFile_Data(colors);
    // Stops the test here if the data is too short, because the next check reads the first four
    // bytes without a test of its own.
    ASSERT_GE(data.size(), 12u);
    EXPECT_EQ(std::string(data.begin(), data.begin() + 4), "ASEF");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is read back. Binary mode keeps the bytes unchanged.
    std::ofstream(folder / "p.ase", std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    EXPECT_EQ(PenolithPaletteFile_ReadFile(folder / "p.ase"), colors);

    // A damaged file and an absent one both give an empty palette, so the result alone can't tell
    // a caller which it was.
    std::ofstream(folder / "bad.ase") << "this is no swatch file";
    EXPECT_TRUE(PenolithPaletteFile_ReadFile(folder / "bad.ase").empty());
    EXPECT_TRUE(PenolithPaletteFile_ReadFile(folder / "missing.ase").empty());
}

TEST(PenolithPaletteFile, NewPaletteIsWhiteThenBlack)
{
    EXPECT_EQ(PenolithPaletteFile_NewPaletteColors(), (std::vector<PaletteColor>{{255, 255, 255}, {0, 0, 0}}));
}

TEST(PenolithPaletteFile, ProposedNames)
{
    struct Case {
        const char* display;
        const char* extension;
        const char* proposed;
    } cases[] = {
        {"Harbour view.pnt", "ase", "Harbour view.ase"},
        {"Harbour view", "ase", "Harbour view.ase"},
        {"Untitled", "jpg", "Untitled.jpg"},
        {"my.old.drawing.pnz", "psd", "my.old.drawing.psd"},
        {"Harbour view.pnt", "", "Harbour view"},
        {".hidden", "ase", ".hidden.ase"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PenolithPaletteFile_ProposedName(c.display, c.extension), c.proposed) << c.display;
}
