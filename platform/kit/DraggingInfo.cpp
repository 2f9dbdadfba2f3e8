#include "kit/DraggingInfo.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <new>

namespace kit {

const foundation::Class* DraggingInfo::StaticClass()
{
    static const foundation::Class type("DraggingInfo", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<DraggingInfo> DraggingInfo::Make(std::vector<DragItem> items)
{
    return foundation::Ref<DraggingInfo>::Adopt(new (std::nothrow) DraggingInfo(std::move(items)));
}

foundation::Ref<DraggingInfo> DraggingInfo::MakeFromMimeData(const QMimeData* data)
{
    std::vector<DragItem> items;
    if (!data)
        return Make(std::move(items));
    if (data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            if (!url.isLocalFile())
                continue;
            DragItem item;
            item.fileURL = url.toString(QUrl::FullyEncoded).toStdString();
            items.push_back(std::move(item));
        }
    }
    QByteArray bytes;
    for (const QString& format : data->formats()) {
        if (format.startsWith("image/")) {
            bytes = data->data(format);
            if (!bytes.isEmpty())
                break;
        }
    }
    if (bytes.isEmpty() && data->hasImage()) {
        QImage image = qvariant_cast<QImage>(data->imageData());
        QBuffer buffer(&bytes);
        if (!image.isNull() && buffer.open(QIODevice::WriteOnly))
            image.save(&buffer, "PNG");
    }
    if (!bytes.isEmpty()) {
        DragItem item;
        item.imageData.assign(bytes.begin(), bytes.end());
        items.push_back(std::move(item));
    }
    return Make(std::move(items));
}

std::string DraggingInfo_PathFromFileURL(const std::string& url)
{
    QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    if (!parsed.isValid() || !parsed.isLocalFile())
        return std::string();
    return parsed.toLocalFile().toStdString();
}

} // namespace kit
