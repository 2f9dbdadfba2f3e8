/*
 * Turns a toolkit drag, or a pasteboard item handed in directly, into one DraggingInfo, and reads
 * colours and file paths back out of it. MakeFromMimeData sorts the sender's formats two ways:
 * text goes into a pasteboard item, while files, a picture and a colour become drag items in that
 * order. Both other factories end in Make, which sets up an empty pasteboard item that the caller
 * may then replace. Colour text passes through one strict parser on the way in and again when
 * DraggingInfo_FirstColor reads it.
 */
#include "kit/DraggingInfo.h"

#include <QBuffer>
#include <QColor>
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

foundation::Ref<DraggingInfo> DraggingInfo::Make(std::vector<DragItem> items, Point location)
{
    foundation::Ref<DraggingInfo> info =
        foundation::Ref<DraggingInfo>::Adopt(new (std::nothrow) DraggingInfo(std::move(items), location));
    // The pasteboard is a second allocation that can fail on its own. Either failure gives null,
    // so StringForType can use the pasteboard without a check.
    if (info)
        info->pasteboard = PasteboardItem::Make();
    return info && info->pasteboard ? info : nullptr;
}

namespace {

// The colour a drag offers, in "#rrggbb" form; empty when none. The
// toolkit's colour data is its own decoding of the sender's bytes, and may
// still be an invalid colour; text is read by our strict rule.
std::string ColorTextOf(const QMimeData* data)
{
    if (data->hasColor()) {
        QColor color = qvariant_cast<QColor>(data->colorData());
        // An invalid colour does not end the search: the drag's text still gets its chance below.
        if (color.isValid())
            return color.name(QColor::HexRgb).toLower().toStdString();
    }
    if (data->hasText()) {
        std::string text = data->text().toStdString();
        Color parsed;
        // Parsing and formatting again is what normalizes the text: " #FF8000 " comes out as
        // "#ff8000".
        if (DraggingInfo_ColorFromText(text, &parsed)) {
            QColor color = Color_ToQColor(parsed);
            return color.name(QColor::HexRgb).toLower().toStdString();
        }
    }
    return std::string();
}

// The value 0 to 15 of a hex digit in either case, or -1 for any other character, which the colour
// parser tests for.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

bool DraggingInfo_ColorFromText(std::string_view text, Color* color)
{
    // The length is checked before trimming, so blanks count: a valid colour padded past 64 bytes
    // is refused.
    if (!color || text.size() > 64)
        return false;
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (text.size() != 7 || text[0] != '#')
        return false;
    int components[3];
    // Each pass reads the two digits after the "#" for one component. For "#FF8000", pass 1 reads
    // indexes 3 and 4, "8" and "0", giving 8 * 16 + 0 = 128. `color` is written only after all
    // three pairs have parsed, so a bad digit leaves it untouched.
    for (int i = 0; i < 3; i++) {
        int high = HexDigit(text[1 + 2 * i]);
        int low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0)
            return false;
        components[i] = high * 16 + low;
    }
    *color = Color_MakeSRGB(components[0] / 255.0, components[1] / 255.0, components[2] / 255.0, 1.0);
    return true;
}

bool DraggingInfo_FirstColor(const DraggingInfo* info, Color* color)
{
    if (!info)
        return false;
    for (const DragItem& item : info->Items()) {
        // The first item that offers a colour decides the result; if its text does not parse,
        // later items are not tried.
        if (item.OffersColor())
            return DraggingInfo_ColorFromText(item.colorText, color);
    }
    return false;
}


foundation::Ref<DraggingInfo> DraggingInfo::MakeWithPasteboard(PasteboardItem* item, Point locationInWindow)
{
    foundation::Ref<DraggingInfo> info = Make({}, locationInWindow);
    if (!info)
        return nullptr;
    // With a null item the empty pasteboard from Make stays in place.
    if (item)
        info->pasteboard = foundation::RetainRef(item);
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
    // A drag without data still gives a valid object, with no items and an empty pasteboard.
    if (!data)
        return MakeWithPasteboard(texts.Get(), locationInWindow);
    for (const QString& format : data->formats()) {
        if (!IsTextFormat(format))
            continue;
        QByteArray value = data->data(format);
        // Exactly 65536 bytes still pass; one more drops this format alone, and the others are
        // still read.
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
            // Full encoding keeps the URL readable by the strict parse in
            // DraggingInfo_PathFromFileURL: a space in a file name travels as "%20".
            item.fileURL = url.toString(QUrl::FullyEncoded).toStdString();
            items.push_back(std::move(item));
        }
    }
    QByteArray bytes;
    for (const QString& format : data->formats()) {
        if (format.startsWith("image/")) {
            bytes = data->data(format);
            // An empty "image/..." format is passed over, so a later one with bytes can still
            // supply the picture. These bytes are kept exactly as the sender encoded them.
            if (!bytes.isEmpty())
                break;
        }
    }
    // Only when no format gave bytes is the toolkit's decoded image used, encoded here as PNG. A
    // null image leaves `bytes` empty, and then no picture item is added.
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
    if (std::string colorText = ColorTextOf(data); !colorText.empty()) {
        DragItem item;
        item.colorText = std::move(colorText);
        items.push_back(std::move(item));
    }
    foundation::Ref<DraggingInfo> info = Make(std::move(items), locationInWindow);
    // Replaces the empty pasteboard from Make with the collected texts. Text that gave a colour
    // item is still in there under its own format.
    if (info)
        info->pasteboard = texts;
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
