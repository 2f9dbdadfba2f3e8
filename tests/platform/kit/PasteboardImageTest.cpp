// Images read from the pasteboard are outside input: sizes are checked
// before any pixel is decoded; only PNG bytes are offered as PNG.
#include "kit/PasteboardImage.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

foundation::Ref<foundation::Data> Encoded(int width, int height, const char* format = "PNG")
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(QColor(10, 20, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return foundation::Data::Make(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The limits are low enough for tiny pictures to break them: 20 x 10 is 200 pixels and passes,
// while 40 x 40 is 1600 and exceeds the 1000 allowed.
kit::PasteboardImageLimits SmallLimits()
{
    kit::PasteboardImageLimits limits;
    limits.maximumSide = 64;
    limits.maximumPixels = 1000;
    limits.maximumFileBytes = 4096;
    return limits;
}

} // namespace

TEST(PasteboardImage, DataIsReadOnlyWhenItAnnouncesAnAllowedPicture)
{
    foundation::Ref<foundation::Data> good = Encoded(20, 10);
    // 24 bytes hold the 8 byte signature, the header chunk's length and type, and the width and
    // height, but not the rest of that chunk. A size that could be picked out of the bytes is not
    // enough.
    foundation::Ref<foundation::Data> truncated = foundation::Data::Make(good->Bytes(), 24);
    foundation::Ref<foundation::Data> garbage = foundation::Data::Make("\x89PNG but nothing after it", 25);
    foundation::Ref<foundation::Data> empty = foundation::Data::Make("", 0);
    struct Case {
        const char* what;
        foundation::Data* data;
        bool read;
    };
    // Each picture breaks one rule only. 65 x 1 is far below the pixel limit but has a side above
    // 64; 40 x 40 has allowed sides but too many pixels.
    foundation::Ref<foundation::Data> wide = Encoded(65, 1);
    foundation::Ref<foundation::Data> many = Encoded(40, 40);
    foundation::Ref<foundation::Data> jpeg = Encoded(8, 8, "JPEG");
    const Case cases[] = {
        {"a small PNG", good.Get(), true},
        {"a small JPEG", jpeg.Get(), true},
        {"no data", nullptr, false},
        {"empty data", empty.Get(), false},
        {"a cut-off PNG", truncated.Get(), false},
        {"bytes that only start like a PNG", garbage.Get(), false},
        {"a side above the limit", wide.Get(), false},
        {"more pixels than allowed", many.Get(), false},
    };
    for (const Case& c : cases) {
        std::string refusal;
        foundation::Ref<kit::Image> image = kit::Pasteboard_ReadImageData(c.data, SmallLimits(), &refusal);
        EXPECT_EQ(c.read, static_cast<bool>(image)) << c.what;
        // The reason is filled in exactly when no image comes back, so a caller can show it
        // without a further check.
        EXPECT_EQ(c.read, refusal.empty()) << c.what << ": " << refusal;
    }
    // The reason is optional: a caller that does not want it passes null.
    foundation::Ref<kit::Image> image = kit::Pasteboard_ReadImageData(good.Get(), SmallLimits(), nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(20, image->Pixels().width());
    EXPECT_EQ(10, image->Pixels().height());
}

TEST(PasteboardImage, FilesAreCheckedForKindSizeAndPicture)
{
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("penolith-pasteboard-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Writes a file and returns its path, so the table below creates its files while it is being
    // filled. The stream closes on return, which puts the bytes in place before anything reads
    // them.
    auto write = [&](const std::string& name, const foundation::Data* data) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data->Bytes()), static_cast<std::streamsize>(data->Length()));
        return (folder / name).string();
    };
    foundation::Ref<foundation::Data> small = Encoded(8, 8);
    foundation::Ref<foundation::Data> text = foundation::Data::Make("hello", 5);
    // 8192 bytes is twice the file limit of 4096.
    std::vector<char> noise(8192, 'x');
    foundation::Ref<foundation::Data> large = foundation::Data::Make(noise.data(), noise.size());
    struct Case {
        std::string path;
        bool read;
    };
    // The files carry a .png name whatever they hold, so the name alone does not get one accepted.
    // The folder is a path that exists but is not a file.
    const Case cases[] = {
        {write("small.png", small.Get()), true},
        {write("text.png", text.Get()), false},
        {write("large.png", large.Get()), false},
        {(folder / "missing.png").string(), false},
        {folder.string(), false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::string refusal;
        EXPECT_EQ(c.read, static_cast<bool>(kit::Pasteboard_ReadImageFile(c.path, SmallLimits(), &refusal)))
            << c.path << ": " << refusal;
    }
    std::filesystem::remove_all(folder);
}

TEST(PasteboardImage, OnlyPNGBytesAreOfferedAsPNG)
{
    foundation::Ref<foundation::Data> png = Encoded(4, 4);
    foundation::Ref<kit::PasteboardItem> item = kit::PasteboardItem_MakeWithPNG(png.Get());
    ASSERT_TRUE(item);
    EXPECT_EQ(std::vector<std::string>{kit::PasteboardTypePNG}, item->Types());
    // Pointers are compared here: the item hands back the very object it was given, not a copy or
    // a new encoding.
    EXPECT_EQ(png.Get(), item->DataForType(kit::PasteboardTypePNG));
    EXPECT_FALSE(kit::PasteboardItem_MakeWithPNG(Encoded(4, 4, "JPEG").Get()));
    // The count of 4 takes in the literal's closing zero, so the bytes differ from a PNG signature
    // at the fourth one.
    EXPECT_FALSE(kit::PasteboardItem_MakeWithPNG(foundation::Data::Make("\x89PN", 4).Get()));
    EXPECT_FALSE(kit::PasteboardItem_MakeWithPNG(nullptr));

    // An opaque colour is unchanged by premultiplied alpha, and PNG loses nothing, so the pixel
    // read back can be compared exactly.
    QImage pixels(3, 2, QImage::Format_RGBA8888_Premultiplied);
    pixels.fill(QColor(0, 128, 255));
    foundation::Ref<kit::Image> image = kit::Image::Make(pixels);
    foundation::Ref<kit::PasteboardItem> encoded = kit::PasteboardItem_MakeWithImage(image.Get());
    ASSERT_TRUE(encoded);
    foundation::Data* bytes = encoded->DataForType(kit::PasteboardTypePNG);
    ASSERT_NE(nullptr, bytes);
    foundation::Ref<kit::Image> back = kit::Image::MakeFromData(bytes->Bytes(), bytes->Length());
    ASSERT_TRUE(back);
    EXPECT_EQ(qRgba(0, 128, 255, 255), back->Pixels().pixel(1, 1));
    EXPECT_FALSE(kit::PasteboardItem_MakeWithImage(nullptr));
}
