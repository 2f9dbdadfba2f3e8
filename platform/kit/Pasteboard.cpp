/*
 * Keeps typed data in items and carries items to and from the desktop's clipboard. A write stores
 * the items in the pasteboard first and then, with a display, reduces them to the links, one text
 * and one image that a QMimeData is given here. A read with a display builds new items from the
 * clipboard instead of returning the stored ones; without a display the stored items are the
 * contents.
 */
#include "kit/Pasteboard.h"

#include "kit/Application.h"
#include "kit/Image.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cctype>

namespace kit {

const char* const PasteboardTypeString = "public.utf8-plain-text";
const char* const PasteboardTypeFileURL = "public.file-url";
const char* const PasteboardTypeURL = "public.url";
const char* const PasteboardTypePNG = "public.png";
const char* const PasteboardTypeJPEG = "public.jpeg";
const char* const PasteboardTypeTIFF = "public.tiff";

namespace {

struct ImageType {
    const char* extension;
    const char* type;
};

const ImageType imageTypes[] = {
    {"png", "public.png"},   {"jpg", "public.jpeg"},  {"jpeg", "public.jpeg"}, {"tif", "public.tiff"},
    {"tiff", "public.tiff"}, {"gif", "com.compuserve.gif"}, {"bmp", "com.microsoft.bmp"}, {"webp", "org.webmproject.webp"},
};

foundation::Ref<foundation::Data> DataOfText(std::string_view text)
{
    return foundation::Data::Make(text.data(), text.size());
}

} // namespace

bool Pasteboard_TypeIsImage(std::string_view type)
{
    // The general image type counts as an image although the table has no entry for it. Comparison
    // is exact, case included.
    if (type == "public.image")
        return true;
    for (const ImageType& entry : imageTypes)
        if (type == entry.type)
            return true;
    return false;
}

std::string Pasteboard_ImageTypeForPathExtension(std::string_view extension)
{
    return Image::TypeForExtension(extension);
}

std::string Pasteboard_PathOfFileURL(std::string_view url)
{
    QUrl parsed(QString::fromUtf8(url.data(), static_cast<int>(url.size())));
    if (!parsed.isValid() || !parsed.isLocalFile())
        return {};
    // Decodes the percent escapes, so a name written as a%20b.png comes back as "a b.png".
    return parsed.toLocalFile().toStdString();
}

// --- PasteboardItem -------------------------------------------------------

const foundation::Class* PasteboardItem::StaticClass()
{
    static const foundation::Class type("PasteboardItem", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<PasteboardItem> PasteboardItem::Make()
{
    return foundation::Ref<PasteboardItem>::Adopt(new (std::nothrow) PasteboardItem());
}

std::vector<std::string> PasteboardItem::Types() const
{
    std::vector<std::string> types;
    for (const auto& entry : entries)
        types.push_back(entry.first);
    return types;
}

// An entry never holds null data, since SetDataForType removes the entry for null, so a null
// answer means the type is absent.
bool PasteboardItem::HasType(std::string_view type) const { return DataForType(type) != nullptr; }

std::string PasteboardItem::AvailableType(const std::vector<std::string>& types) const
{
    for (const std::string& type : types)
        if (HasType(type))
            return type;
    return {};
}

void PasteboardItem::SetDataForType(foundation::Data* data, std::string_view type)
{
    if (type.empty())
        return;
    auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == type; });
    // Null data withdraws the type; withdrawing one that was not set does nothing.
    if (!data) {
        if (found != entries.end())
            entries.erase(found);
        return;
    }
    // Replacing in place keeps the type's position, which matters because Types and ImageData
    // follow the order of the entries.
    if (found != entries.end())
        found->second = foundation::RetainRef(data);
    else
        entries.emplace_back(std::string(type), foundation::RetainRef(data));
}

void PasteboardItem::SetStringForType(std::string_view text, std::string_view type)
{
    foundation::Ref<foundation::Data> data = DataOfText(text);
    SetDataForType(data.Get(), type);
}

foundation::Data* PasteboardItem::DataForType(std::string_view type) const
{
    // The pointer is borrowed from the entry: a caller that keeps it beyond a change to this item
    // must retain it.
    for (const auto& entry : entries)
        if (entry.first == type)
            return entry.second.Get();
    return nullptr;
}

bool PasteboardItem::StringForType(std::string_view type, std::string* text) const
{
    foundation::Data* data = DataForType(type);
    if (!data)
        return false;
    // The bytes are copied by length, without a check that they are UTF-8, so zero bytes inside
    // survive. A null text merely asks whether the type is there, and an absent type leaves text
    // untouched.
    if (text)
        text->assign(reinterpret_cast<const char*>(data->Bytes()), data->Length());
    return true;
}

bool PasteboardItem::HasImageType() const { return ImageData() != nullptr; }

foundation::Data* PasteboardItem::ImageData() const
{
    // The order of setting decides, not the format: an item given TIFF and then PNG answers the
    // TIFF data.
    for (const auto& entry : entries)
        if (Pasteboard_TypeIsImage(entry.first))
            return entry.second.Get();
    return nullptr;
}

// --- Pasteboard -----------------------------------------------------------

const foundation::Class* Pasteboard::StaticClass()
{
    static const foundation::Class type("Pasteboard", foundation::Object::StaticClass(), {});
    return &type;
}

Pasteboard* Pasteboard::General()
{
    // Never deleted, so the pointer stays valid until the process ends, even for code that runs
    // during static destruction.
    static Pasteboard* general = new Pasteboard();
    return general;
}

namespace {

std::vector<foundation::Ref<PasteboardItem>> ItemsOfClipboard()
{
    // The items are built anew on each call, so changing a returned item does not change the
    // clipboard.
    std::vector<foundation::Ref<PasteboardItem>> items;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return items;
    for (const QUrl& url : mime->urls()) {
        foundation::Ref<PasteboardItem> item = PasteboardItem::Make();
        if (!item)
            continue;
        // Fully encoded, so that the text is a valid link that Pasteboard_PathOfFileURL can parse
        // and decode again.
        item->SetStringForType(url.toString(QUrl::FullyEncoded).toStdString(),
                               url.isLocalFile() ? PasteboardTypeFileURL : PasteboardTypeURL);
        items.push_back(item);
    }
    if (mime->hasImage()) {
        // The clipboard hands over a decoded picture, so it is encoded as PNG whatever format it
        // came from. A picture that is null or cannot be encoded yields no item, and the other
        // contents are still read.
        QImage image = qvariant_cast<QImage>(mime->imageData());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (!image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG")) {
            foundation::Ref<PasteboardItem> item = PasteboardItem::Make();
            foundation::Ref<foundation::Data> data = foundation::Data::Make(bytes.constData(), static_cast<size_t>(bytes.size()));
            if (item && data) {
                item->SetDataForType(data.Get(), PasteboardTypePNG);
                items.push_back(item);
            }
        }
    }
    // QMimeData also offers links as plain text; without the second test the links would appear
    // again as a text item.
    if (mime->hasText() && !mime->hasUrls()) {
        foundation::Ref<PasteboardItem> item = PasteboardItem::Make();
        if (item) {
            item->SetStringForType(mime->text().toStdString(), PasteboardTypeString);
            items.push_back(item);
        }
    }
    return items;
}

void WriteClipboard(const std::vector<foundation::Ref<PasteboardItem>>& items)
{
    QMimeData* mime = new QMimeData();
    QList<QUrl> urls;
    for (const foundation::Ref<PasteboardItem>& item : items) {
        std::string text;
        // At most one link per item, the file link first: an item with both types contributes only
        // its file link.
        if (item->StringForType(PasteboardTypeFileURL, &text) || item->StringForType(PasteboardTypeURL, &text))
            urls.push_back(QUrl(QString::fromStdString(text)));
        // The first text wins: of two items holding "a" and "b", only "a" reaches the clipboard.
        if (item->StringForType(PasteboardTypeString, &text) && !mime->hasText())
            mime->setText(QString::fromStdString(text));
        // Only an image that decodes fills the place, so when the first item's bytes fail the next
        // item's image is tried.
        if (foundation::Data* data = item->ImageData(); data && !mime->hasImage()) {
            QImage image;
            if (image.loadFromData(data->Bytes(), static_cast<int>(data->Length())))
                mime->setImageData(image);
        }
    }
    // Set after the loop because hasText is also true once links are present, which would keep the
    // items' text from being set.
    if (!urls.isEmpty())
        mime->setUrls(urls);
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
}

} // namespace

std::vector<foundation::Ref<PasteboardItem>> Pasteboard::Items() const
{
    if (Application_HasDisplay())
        return ItemsOfClipboard();
    return items;
}

void Pasteboard::ClearContents()
{
    items.clear();
    ++changeCount;
    if (Application_HasDisplay())
        QGuiApplication::clipboard()->clear();
}

void Pasteboard::WriteItems(const std::vector<foundation::Ref<PasteboardItem>>& newItems)
{
    items.clear();
    // Nulls are left out here, which lets WriteClipboard use each item without a check. Types it
    // does not carry over remain readable through WrittenItems.
    for (const foundation::Ref<PasteboardItem>& item : newItems)
        if (item)
            items.push_back(item);
    ++changeCount;
    if (Application_HasDisplay())
        WriteClipboard(items);
}

} // namespace kit
