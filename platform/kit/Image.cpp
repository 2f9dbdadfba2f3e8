#include "kit/Image.h"

#include <QColorSpace>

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
    if (size.width == 0.0 && size.height == 0.0)
        size = SizeMake(source.width(), source.height());
    if (!(size.width > 0.0) || !(size.height > 0.0))
        return nullptr;
    QImage pixels = source;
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

} // namespace kit
