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
    foundation::Ref<DraggingInfo> info = foundation::Ref<DraggingInfo>::Adopt(new (std::nothrow) DraggingInfo(std::move(items)));
    if (info)
        info->pasteboard = PasteboardItem::Make();
    return info && info->pasteboard ? info : nullptr;
}

foundation::Ref<DraggingInfo> DraggingInfo::MakeWithPasteboard(PasteboardItem* item, Point locationInWindow)
{
    foundation::Ref<DraggingInfo> info = Make({});
    if (!info)
        return nullptr;
    if (item)
        info->pasteboard = foundation::RetainRef(item);
    info->location = locationInWindow;
    return info;
}

bool DraggingInfo::StringForType(std::string_view type, std::string* text) const
{
    return pasteboard->StringForType(type, text);
}

namespace {

// Formats that are no text of ours: links and pictures have their items.
bool IsTextFormat(const QString& format)
{
    return !format.startsWith("image/") && format != "text/uri-list" && !format.startsWith("application/x-qt");
}

} // namespace

foundation::Ref<DraggingInfo> DraggingInfo::MakeFromMimeData(const QMimeData* data, Point locationInWindow)
{
    std::vector<DragItem> items;
    foundation::Ref<PasteboardItem> texts = PasteboardItem::Make();
    if (!texts)
        return nullptr;
    if (!data)
        return MakeWithPasteboard(texts.Get(), locationInWindow);
    for (const QString& format : data->formats()) {
        if (!IsTextFormat(format))
            continue;
        QByteArray value = data->data(format);
        if (static_cast<size_t>(value.size()) > DraggingInfoMaximumTextLength)
            continue; // no text of ours is that long: refused, not cut
        texts->SetStringForType(std::string_view(value.constData(), static_cast<size_t>(value.size())),
                                format.toStdString());
    }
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
    foundation::Ref<DraggingInfo> info = Make(std::move(items));
    if (info) {
        info->pasteboard = texts;
        info->location = locationInWindow;
    }
    return info;
}

std::string DraggingInfo_PathFromFileURL(const std::string& url)
{
    QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    if (!parsed.isValid() || !parsed.isLocalFile())
        return std::string();
    return parsed.toLocalFile().toStdString();
}

} // namespace kit
