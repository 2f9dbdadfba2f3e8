/*
 * Builds one help page: a white card with a picture, a title, five smaller texts, a button and a
 * row of dots, each at a fixed frame on a 300 by 460 point page. PenolithHelpViewNib_Load makes
 * the page, adds the parts as subviews and hands the page out only once every part exists. The
 * contents stay empty here; the caller fills them in through the outlets.
 */
#include "shell/PenolithHelpElementView.h"

#include "kit/Font.h"
#include "kit/Layer.h"

#include <new>

const char* const PenolithHelpViewNib_Name = "PenolithHelpView";

const foundation::Class* PenolithHelpElementView::StaticClass()
{
    static const foundation::Class type("PenolithHelpElementView", kit::View::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithHelpElementView> PenolithHelpElementView::make(kit::Rect frame)
{
    return foundation::Ref<PenolithHelpElementView>::Adopt(new (std::nothrow) PenolithHelpElementView(frame));
}

namespace {

// The page's layout, from its bottom left (points).
constexpr kit::Rect PictureFrame{{0, 240}, {300, 220}};
constexpr kit::Rect TitleFrame{{10, 198}, {280, 30}};
constexpr kit::Rect TextFrame{{15, 128}, {270, 66}};
// Four lines of 20 points stacked downwards without gaps, from y 104 to y 44, in the order
// subtext, subtext1, subtext2, subtext3.
constexpr kit::Rect SubtextFrames[] = {
    {{15, 104}, {270, 20}}, {{15, 84}, {270, 20}}, {{15, 64}, {270, 20}}, {{15, 44}, {270, 20}}};
// Overlaps the last two small texts; PenolithHelpView::makePage hides the button, so they do not
// collide on screen.
constexpr kit::Rect ButtonFrame{{100, 44}, {100, 30}};
constexpr kit::Rect DotsFrame{{0, 14}, {300, 16}};
constexpr double TitleFontSize = 20.0;
constexpr double TextFontSize = 14.0;
constexpr double SubtextFontSize = 12.0;

foundation::Ref<kit::TextView> MakeText(kit::View* page, kit::Rect frame, double fontSize)
{
    // A null result is passed on rather than reported; the loader checks all its texts together.
    foundation::Ref<kit::TextView> text = foundation::MakeRef<kit::TextView>(frame);
    if (!text)
        return nullptr;
    text->SetEditable(false);
    text->SetFont(kit::Font_System(fontSize));
    page->AddSubview(text.Get());
    return text;
}

} // namespace

bool PenolithHelpViewNib_Load(foundation::Object*, std::vector<foundation::Ref<foundation::Object>>* topLevelObjects)
{
    foundation::Ref<PenolithHelpElementView> page = PenolithHelpElementView::make(
        kit::RectMake(0, 0, PenolithHelpViewNibPageWidth, PenolithHelpViewNibPageHeight));
    if (!page)
        return false;
    // A white card; the panel rounds its corners.
    page->SetWantsLayer(true);
    if (kit::Layer* layer = page->GetLayer()) {
        layer->SetBackgroundColor(kit::Color_MakeWhite(1.0));
        layer->SetMasksToBounds(true);
    }
    page->imageView = foundation::MakeRef<kit::ImageView>(PictureFrame);
    if (!page->imageView)
        return false;
    page->AddSubview(page->imageView.Get());
    page->titleView = MakeText(page.Get(), TitleFrame, TitleFontSize);
    page->textView = MakeText(page.Get(), TextFrame, TextFontSize);
    page->subtextView = MakeText(page.Get(), SubtextFrames[0], SubtextFontSize);
    page->subtext1View = MakeText(page.Get(), SubtextFrames[1], SubtextFontSize);
    page->subtext2View = MakeText(page.Get(), SubtextFrames[2], SubtextFontSize);
    page->subtext3View = MakeText(page.Get(), SubtextFrames[3], SubtextFontSize);
    page->button = kit::Button::Make(ButtonFrame);
    page->dotsView = PenolithDotsView::make(DotsFrame);
    // Returning here drops the only reference to the page, and the parts made so far go with it.
    if (!page->titleView || !page->textView || !page->subtextView || !page->subtext1View || !page->subtext2View ||
        !page->subtext3View || !page->button || !page->dotsView)
        return false;
    page->AddSubview(page->button.Get());
    page->AddSubview(page->dotsView.Get());
    // Done last, so the list never receives a half-built page. With a null list the page is built,
    // released and still reported as success.
    if (topLevelObjects)
        topLevelObjects->push_back(page);
    return true;
}
