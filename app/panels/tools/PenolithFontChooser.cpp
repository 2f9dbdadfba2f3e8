/*
 * Turns a fixed table of typefaces into a paged strip of picture buttons and keeps track of the
 * chosen one. Setting up the tab builds the records, selects the first and sizes the strip;
 * filling the strip tags each button with its record's index, and a click uses that tag to get
 * back to the record. The choice is held as a font name, so it outlives the buttons, which are
 * replaced on every rebuild. Font files need registering before the strip is filled, because
 * titles are drawn into images at that point.
 */
#include "panels/tools/PenolithFontChooser.h"

#include "panels/tools/DotView.h"

#include "foundation/Bundle.h"
#include "foundation/Dictionary.h"
#include "foundation/String.h"
#include "kit/Application.h"
#include "kit/Layer.h"
#include "kit/TextLayout.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <new>

using foundation::Ref;

const char* const PenolithFontNameKey = "fontName";
const char* const PenolithFontFileNameKey = "fontFileName";
const char* const PenolithFontTitleKey = "fontTitle";
const char* const PenolithSystemFontName = "systemFont";

namespace {

// The name is what the font is registered and looked up under, and it can differ from the file's
// stem: Arvo comes from Arvo-Regular.ttf.
struct FontEntry {
    const char* name;
    const char* file;
    const char* title;
};

// The order decides page and row, and the first entry is the initial choice. At 7 a page the 22
// entries fill three pages and leave Playfair Black alone on a fourth.
const FontEntry Fonts[] = {
    {"AmaticSC-Regular", "AmaticSC-Regular.ttf", "AMATIC"},
    {"WaitingfortheSunrise", "WaitingfortheSunrise.ttf", "The Sunrise"},
    {"ReenieBeanie", "ReenieBeanie.ttf", "Reenie Beanie"},
    {"HomemadeApple", "HomemadeApple.ttf", "Homemade"},
    {"Schoolbell", "Schoolbell.ttf", "Schoolbell"},
    {"CoveredByYourGrace", "CoveredByYourGrace.ttf", "Your Grace"},
    {"WalterTurncoat", "WalterTurncoat.ttf", "Turncoat"},
    {"AveriaSansLibre-Bold", "AveriaSansLibre-Bold.ttf", "Averia"},
    {"ChelseaMarket-Regular", "ChelseaMarket-Regular.ttf", "Chelsea"},
    {"Yesteryear-Regular", "Yesteryear-Regular.ttf", "Yesteryear"},
    {"MrsSheppards-Regular", "MrsSheppards-Regular.ttf", "Mrs Sheppards"},
    {"PermanentMarker", "PermanentMarker.ttf", "Marker"},
    {"Raleway-Light", "Raleway-Light.ttf", "Raleway Light"},
    {"Parisienne-Regular", "Parisienne-Regular.ttf", "Parisienne"},
    {"Merriweather-Light", "Merriweather-Light.ttf", "Merriweather"},
    {"Comfortaa-Regular", "Comfortaa-Regular.ttf", "Comfortaa"},
    {"Arvo", "Arvo-Regular.ttf", "Arvo Regular"},
    {"Raleway-Bold", "Raleway-Bold.otf", "Raleway Bold"},
    {"Oswald-Regular", "Oswald-Regular.ttf", "Oswald Book"},
    {"Pacifico", "Pacifico.ttf", "Pacifico"},
    {"Arvo-Bold", "Arvo-Bold.ttf", "Arvo Bold"},
    {"PlayfairDisplay-Black", "PlayfairDisplay-Black.ttf", "Playfair Black"},
};

// The marker made when the picker gives none.
constexpr double DefaultMarkerSide = 10.0;
// The title's text box inside a row's picture.
constexpr double TitleLeft = 30.0;
constexpr double TitleBottom = 10.0;
// The separator under a row.
constexpr double SeparatorInset = 40.0;
// Together with the inset this leaves uneven gaps: 40 points at the left and 70 - 40 = 30 at the
// right.
constexpr double SeparatorShortening = 70.0;
// The marker's gap to the row's right edge.
constexpr double MarkerRightGap = 40.0;

std::string StringValue(foundation::Dictionary* record, const char* key)
{
    auto* value = record ? foundation::As<foundation::String>(record->ObjectForKey(key)) : nullptr;
    return value ? std::string(value->View()) : std::string();
}

// StringValue gives an empty string both for a missing value and for one that is really empty;
// this tells them apart.
bool HasString(foundation::Dictionary* record, const char* key)
{
    return record && foundation::As<foundation::String>(record->ObjectForKey(key)) != nullptr;
}

// Cuts at the last dot, which goes to neither part: Raleway-Bold.otf gives Raleway-Bold and otf.
// Without a dot the type is empty.
std::string SplitExtension(const std::string& file, std::string* type)
{
    size_t dot = file.rfind('.');
    if (dot == std::string::npos) {
        type->clear();
        return file;
    }
    *type = file.substr(dot + 1);
    return file.substr(0, dot);
}

} // namespace

Ref<foundation::Array> PenolithFontChooser_FontRecords()
{
    Ref<foundation::Array> records = foundation::Array::Make();
    if (!records)
        return nullptr;
    for (const FontEntry& entry : Fonts) {
        Ref<foundation::Dictionary> record = foundation::Dictionary::Make();
        if (!record)
            return nullptr;
        record->SetObjectForKey(foundation::String::Make(entry.name).Get(), PenolithFontNameKey);
        record->SetObjectForKey(foundation::String::Make(entry.file).Get(), PenolithFontFileNameKey);
        record->SetObjectForKey(foundation::String::Make(entry.title).Get(), PenolithFontTitleKey);
        records->AddObject(record.Get());
    }
    return records;
}

int PenolithFontChooser_RegisterBundleFonts()
{
    if (!kit::Application_HasDisplay())
        return 0;
    int registered = 0;
    for (const FontEntry& entry : Fonts) {
        std::string type;
        std::string stem = SplitExtension(entry.file, &type);
        std::string path = foundation::Bundle_PathForResource(stem, type, "fonts");
        if (!path.empty() && kit::Font_RegisterFile(path, entry.name))
            ++registered;
    }
    return registered;
}

const foundation::Class* PenolithFontChooser::StaticClass()
{
    static const foundation::Class type("PenolithFontChooser", foundation::Object::StaticClass(), {});
    return &type;
}

Ref<PenolithFontChooser> PenolithFontChooser::make()
{
    return Ref<PenolithFontChooser>::Adopt(new (std::nothrow) PenolithFontChooser());
}

PenolithFontChooser::~PenolithFontChooser()
{
    // The actions hold a plain pointer to this chooser, and the strip is not taken out of the
    // scroll view here, so a button can outlive the chooser and must not call back into it.
    for (const Ref<PenolithScrollViewButton>& button : fontButtons_)
        button->SetAction(nullptr);
}

long PenolithFontChooser::numberOfPages() const
{
    const long count = fontsArray_ ? static_cast<long>(fontsArray_->Count()) : 0;
    // Rounds up: 22 fonts give (22 + 6) / 7 = 4 pages, and an empty list gives 0.
    return (count + FontsPerPage - 1) / FontsPerPage;
}

kit::Font PenolithFontChooser::fontForName(const std::string& name)
{
    if (name == PenolithSystemFontName)
        return kit::Font_System(FontSize);
    return kit::Font_Named(name, FontSize);
}

void PenolithFontChooser::initFontTabView(PenolithScrollView* fontScrollView, kit::View* fontSelectedView,
                                          PenolithScrollViewDelegate* scrollDelegate)
{
    fontsArray_ = PenolithFontChooser_FontRecords();
    auto* first = fontsArray_ ? foundation::As<foundation::Dictionary>(fontsArray_->FirstObject()) : nullptr;
    // Every set-up goes back to the first record, so an earlier choice is dropped.
    selectedFontName_ = StringValue(first, PenolithFontNameKey);
    selectedFontFileName_ = StringValue(first, PenolithFontFileNameKey);
    fontSelectedView_ = fontSelectedView ? foundation::RetainRef(fontSelectedView)
                                         : Ref<kit::View>(DotView::make(kit::RectMake(0, 0, DefaultMarkerSide,
                                                                                       DefaultMarkerSide)));
    const long pages = numberOfPages();
    // Comes before the scroll view check, so the handler learns the page count even when there is
    // no scroll view.
    if (configureDots)
        configureDots(pages);
    fontScrollView_ = fontScrollView;
    if (!fontScrollView_)
        return;
    kit::Size size = fontScrollView_->Bounds().size;
    if (strip_)
        strip_->RemoveFromSuperview();
    strip_ = foundation::MakeRef<kit::View>(
        kit::RectMake(0, 0, static_cast<double>(pages) * size.width, size.height));
    if (!strip_)
        return;
    fontScrollView_->AddSubview(strip_.Get());
    if (scrollDelegate)
        fontScrollView_->setDelegate(scrollDelegate);
    fontScrollView_->setContentSize(strip_->Bounds().size);
    fontScrollView_->setPagingEnabled(true);
    populateFontsScrollView(strip_.Get());
}

void PenolithFontChooser::populateFontsScrollView(kit::View* strip)
{
    if (!strip)
        return;
    // Holds its own references, because removing a view changes the strip's list of children while
    // the loop runs.
    std::vector<Ref<kit::View>> old = strip->Subviews();
    for (const Ref<kit::View>& view : old)
        view->RemoveFromSuperview();
    for (const Ref<PenolithScrollViewButton>& button : fontButtons_)
        button->SetAction(nullptr);
    fontButtons_.clear();
    if (fontSelectedView_)
        fontSelectedView_->RemoveFromSuperview();
    selectedFontButton_ = nullptr;

    const size_t count = fontsArray_ ? fontsArray_->Count() : 0;
    // The rows are laid out in the scroll view's size; a strip on its own
    // (no scroll view) lays them out in its own height, one page wide.
    kit::Size page = fontScrollView_ ? fontScrollView_->Bounds().size : strip->Bounds().size;
    if (!fontScrollView_ && count > 0)
        page.width = strip->Bounds().size.width / static_cast<double>(std::max(1L, numberOfPages()));
    const double width = page.width;
    const double height = page.height;
    // Converting NaN or infinity to long is undefined, so such heights count as 0, as do negative
    // ones. The step is then 0, the picture height -1, and the rows get no picture.
    const long wholeHeight = std::isfinite(height) && height > 0 ? static_cast<long>(height) : 0;
    // Integer division makes the step a whole number of points: 400 / 7 gives 57, and the point
    // left over stays at the bottom of the page.
    const double step = static_cast<double>(wholeHeight / FontsPerPage);
    // A strong reference in the actions would form a cycle, since the chooser owns the buttons.
    PenolithFontChooser* self = this;
    for (size_t index = 0; index < count; ++index) {
        auto* record = foundation::As<foundation::Dictionary>(fontsArray_->ObjectAtIndex(index));
        // Position and tag come from the index, so a skipped record leaves its row blank instead
        // of shifting the rows after it.
        if (!HasString(record, PenolithFontNameKey) || !HasString(record, PenolithFontTitleKey))
            continue;
        const std::string name = StringValue(record, PenolithFontNameKey);
        const std::string title = StringValue(record, PenolithFontTitleKey);
        const long pageIndex = static_cast<long>(index) / FontsPerPage;
        const long row = static_cast<long>(index) % FontsPerPage;
        const double x = static_cast<double>(pageIndex) * width;
        // y grows upwards and row 0 is at the top. With height 400 and step 57, row 0 starts at
        // 344 and row 6 at 2, each 56 high, with the point below kept for the separator.
        const double y = height - static_cast<double>(row + 1) * step + 1.0;
        Ref<PenolithScrollViewButton> button = PenolithScrollViewButton::make(kit::RectMake(x, y, width, step - 1.0));
        if (!button)
            continue;
        button->SetWantsLayer(true);
        Ref<kit::Image> image = imageWithAttributedString(title, fontForName(name), kit::Color_MakeSRGB(0, 0, 0),
                                                          kit::SizeMake(width - TitleLeft, step - 1.0));
        button->SetImage(image.Get());
        button->SetBordered(false);
        button->SetTag(static_cast<long>(index));
        button->SetAction([self](kit::Button* sender) { self->fontButtonClicked(sender); });
        strip->AddSubview(button.Get());
        if (kit::Layer* layer = button->GetLayer())
            layer->SetBackgroundColor(kit::Color_Clear());
        fontButtons_.push_back(button);

        Ref<kit::View> separator = foundation::MakeRef<kit::View>(
            kit::RectMake(x + SeparatorInset, y - 1.0, width - SeparatorShortening, 1.0));
        if (separator) {
            separator->SetWantsLayer(true);
            if (kit::Layer* layer = separator->GetLayer()) {
                layer->SetBorderWidth(1.0);
                layer->SetBorderColor(kit::Color_MakeSRGB(0, 0, 0, 0.2));
                layer->SetBackgroundColor(kit::Color_MakeSRGB(0, 0, 0, 0.2));
            }
            strip->AddSubview(separator.Get());
        }
        // The earlier button is gone, so the choice is found again by name. Without a match the
        // marker keeps its last position and no button counts as selected.
        if (name == selectedFontName_) {
            placeMarkerBeside(button.Get());
            selectedFontButton_ = button;
        }
    }
    // Added last so that it lies above the rows.
    if (fontSelectedView_)
        strip->AddSubview(fontSelectedView_.Get());
}

void PenolithFontChooser::placeMarkerBeside(kit::View* button)
{
    if (!fontSelectedView_ || !button)
        return;
    kit::Rect frame = button->Frame();
    kit::Size marker = fontSelectedView_->Frame().size;
    // Button and marker frames must share the strip's coordinates. For a button at (0, 344), 300
    // by 56, a 10 by 10 marker goes to x = 300 - 10 - 40 = 250 and y = 344 + 23 + 1 = 368.
    fontSelectedView_->SetFrameOrigin(kit::PointMake(frame.origin.x + frame.size.width - marker.width - MarkerRightGap,
                                                     frame.origin.y + (frame.size.height - marker.height) / 2.0 + 1.0));
}

void PenolithFontChooser::fontButtonClicked(kit::Button* button)
{
    if (!button || !fontsArray_)
        return;
    const long tag = button->Tag();
    // A negative tag has to be caught before the cast, which would turn -1 into a huge index.
    auto* record = tag >= 0 ? foundation::As<foundation::Dictionary>(fontsArray_->ObjectAtIndex(static_cast<size_t>(tag)))
                            : nullptr;
    if (!record)
        return;
    selectedFontName_ = StringValue(record, PenolithFontNameKey);
    selectedFontFileName_ = StringValue(record, PenolithFontFileNameKey);
    placeMarkerBeside(button);
    selectedFontButton_ = foundation::RetainRef(foundation::As<PenolithScrollViewButton>(button));
    if (kit::Layer* layer = button->GetLayer())
        layer->SetBackgroundColor(kit::Color_Clear());
    // Told last, so that the handler already sees the new names, button and marker position.
    if (didSelectFont)
        didSelectFont(selectedFontName_);
}

Ref<kit::Image> PenolithFontChooser::imageWithAttributedString(const std::string& title, const kit::Font& font,
                                                               kit::Color color, kit::Size size)
{
    // The negated comparisons also turn away NaN. The upper limit keeps the bitmap to 8192 by 8192
    // pixels at the scale below.
    if (!(size.width >= 1.0) || !(size.height >= 1.0) || size.width > 4096.0 || size.height > 4096.0)
        return nullptr;
    // Drawn at twice the point size, so that the rows stay sharp on a
    // high-density screen.
    constexpr double scale = 2.0;
    // Rounded up so that a fraction of a pixel is not cut off: 270 by 56.3 points takes 540 by 113
    // pixels.
    QImage pixels(static_cast<int>(std::ceil(size.width * scale)), static_cast<int>(std::ceil(size.height * scale)),
                  QImage::Format_RGBA8888_Premultiplied);
    if (pixels.isNull())
        return nullptr;
    pixels.fill(Qt::transparent);
    // Without a display the picture stays transparent but keeps its full size, so the caller still
    // gets an image.
    if (kit::Application_HasDisplay()) {
        kit::Size text = kit::TextLayout_NaturalSize(title, font);
        QPainter painter(&pixels);
        painter.scale(scale, scale);
        // The text box's bottom edge is TitleBottom above the picture's
        // bottom edge; the toolkit counts from the top.
        painter.translate(TitleLeft, size.height - TitleBottom - text.height);
        kit::TextLayout_Draw(&painter, title, font, color, text.width);
    }
    return kit::Image::Make(pixels, size);
}
