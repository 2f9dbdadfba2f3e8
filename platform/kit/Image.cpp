/*
 * Brings pictures from files, encoded bytes or a QImage to one pixel format, and maps between file
 * extensions and type identifiers. Both loading functions decode first and then go through Make,
 * where the Image is created, so its checks and conversions hold for them too. The size queries
 * ask a reader for the announced size instead of decoding. The type lookups share a fixed table,
 * and TypeForExtension also consults the formats the toolkit can read.
 */
#include "kit/Image.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cctype>
#include <climits>

#include <new>

namespace kit {

const foundation::Class* Image::StaticClass()
{
    static const foundation::Class type("Image", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<Image> Image::Make(const QImage& source, Size size)
{
    if (source.isNull())
        return nullptr;
    // The pixel size is taken only when both sides are zero; 16 x 0 fails the next test and gives
    // null.
    if (size.width == 0.0 && size.height == 0.0)
        size = SizeMake(source.width(), source.height());
    if (!(size.width > 0.0) || !(size.height > 0.0))
        return nullptr;
    QImage pixels = source;
    // Pixels without a colour space are left alone, in effect taken as sRGB. Others are converted
    // here, because the format change below rearranges components without moving them to another
    // colour space.
    if (pixels.colorSpace().isValid() && pixels.colorSpace() != QColorSpace(QColorSpace::SRgb))
        pixels.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    pixels = pixels.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (pixels.isNull())
        return nullptr;
    return foundation::Ref<Image>::Adopt(new (std::nothrow) Image(std::move(pixels), size));
}

foundation::Ref<Image> Image::MakeFromFile(const std::string& path, Size size)
{
    QImage pixels;
    if (!pixels.load(QString::fromStdString(path)))
        return nullptr;
    return Make(pixels, size);
}

foundation::Ref<Image> Image::MakeFromData(const uint8_t* bytes, size_t length, Size size, const char* format)
{
    // The length is handed on as an int, so a larger one is refused before the cast could change
    // it.
    if (!bytes || length == 0 || length > static_cast<size_t>(INT_MAX))
        return nullptr;
    QImage pixels;
    // An empty format counts as none, leaving the toolkit to guess from the bytes.
    if (!pixels.loadFromData(bytes, static_cast<int>(length), format && *format ? format : nullptr))
        return nullptr;
    return Make(pixels, size);
}

namespace {

// Writes the results only on success, so the caller's values survive a failure, and either pointer
// may be null. A format whose reader cannot tell its size in advance also gives false.
bool AnnouncedSize(QImageReader* reader, int* width, int* height)
{
    QSize size = reader->size();
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0)
        return false;
    if (width)
        *width = size.width();
    if (height)
        *height = size.height();
    return true;
}

} // namespace

bool Image::PixelSizeOfData(const uint8_t* bytes, size_t length, int* width, int* height, const char* format)
{
    if (!bytes || length == 0 || length > static_cast<size_t>(INT_MAX))
        return false;
    // Wraps the caller's bytes without copying them; they need to stay valid only until this call
    // returns.
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), static_cast<int>(length));
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer, format && *format ? QByteArray(format) : QByteArray());
    return AnnouncedSize(&reader, width, height);
}

bool Image::PixelSizeOfFile(const std::string& path, int* width, int* height)
{
    QImageReader reader(QString::fromStdString(path));
    return AnnouncedSize(&reader, width, height);
}

bool Image::PathExtensionIsImage(const std::string& path)
{
    // The suffix is what follows the last dot, so "photo.old.PNG" is looked up as "png".
    QByteArray extension = QFileInfo(QString::fromStdString(path)).suffix().toLower().toUtf8();
    if (extension.isEmpty())
        return false;
    return QImageReader::supportedImageFormats().contains(extension);
}

std::vector<std::string> Image::ReadableExtensions()
{
    std::vector<std::string> extensions;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        extensions.push_back(format.toLower().toStdString());
    // Lower-casing can produce duplicates, and unique drops only neighbouring ones, so the sort
    // must come first.
    std::sort(extensions.begin(), extensions.end());
    extensions.erase(std::unique(extensions.begin(), extensions.end()), extensions.end());
    return extensions;
}

namespace {

// Order matters where a type appears twice: ExtensionForType returns the first match, so
// "public.jpeg" answers "jpg" and "com.microsoft.bmp" answers "bmp". Extensions must be lower case
// here, as TypeForExtension lowers its input before comparing.
const struct {
    const char* extension;
    const char* type;
} KnownImageTypes[] = {
    {"png", "public.png"},
    {"jpg", "public.jpeg"},
    {"jpeg", "public.jpeg"},
    {"tif", "public.tiff"},
    {"tiff", "public.tiff"},
    {"gif", "com.compuserve.gif"},
    {"bmp", "com.microsoft.bmp"},
    {"dib", "com.microsoft.bmp"},
    {"ico", "com.microsoft.ico"},
    {"cur", "com.microsoft.cur"},
    {"webp", "org.webmproject.webp"},
    {"tga", "com.truevision.tga-image"},
    {"icns", "com.apple.icns"},
    {"jp2", "public.jpeg-2000"},
    {"heic", "public.heic"},
    {"heif", "public.heif"},
    {"xbm", "public.xbitmap-image"},
    {"pbm", "public.pbm"},
    {"pgm", "public.pgm"},
    {"ppm", "public.ppm"},
    {"svg", "public.svg-image"},
};

} // namespace

std::string Image::ExtensionForType(std::string_view type)
{
    for (const auto& entry : KnownImageTypes)
        if (type == entry.type)
            return entry.extension;
    return {};
}

std::string Image::TypeForExtension(std::string_view extension)
{
    std::string lower(extension);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char outside ASCII may have.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Readability is tested before the table, so a listed extension such as "heic" still gives an
    // empty result when the toolkit has no reader for it.
    if (lower.empty() || !QImageReader::supportedImageFormats().contains(QByteArray::fromStdString(lower)))
        return {};
    for (const auto& entry : KnownImageTypes)
        if (lower == entry.extension)
            return entry.type;
    return "public.image";
}

foundation::Ref<foundation::Data> Image::EncodedData(const char* format, int quality) const
{
    if (pixels.isNull())
        return nullptr;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return nullptr;
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    // A write that reports success but leaves no bytes counts as a failure too.
    if (!writer.write(pixels) || bytes.isEmpty())
        return nullptr;
    return foundation::Data::Make(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace kit
