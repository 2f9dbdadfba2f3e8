/*
 * Shows help pages over a whole screen in a borderless panel, with dimming, arrows, dragging and a
 * close button. showHelpType asks prepareOnBoardingType whether the type may appear; that counts
 * the showing in the user defaults, builds the view and records it in State(), and showOnBoarding
 * then slides it in. State() holds one view at a time, so further help is refused until the hide
 * animation ends or resetForNewLaunch clears it. Paging keeps up to three pages side by side, one
 * panel width apart: animateToView slides them and pageTurnEnded picks the new neighbours from
 * views_.
 */
#include "shell/PenolithHelpView.h"

#include "shell/PenolithHelpTables.h"

#include "canvas/PenolithView.h"
#include "panels/color-layers/ColorSpaceRGBA.h"

#include "foundation/Array.h"
#include "foundation/Bundle.h"
#include "foundation/ConsoleLog.h"
#include "foundation/LocalizedString.h"
#include "foundation/String.h"
#include "foundation/UserDefaults.h"
#include "kit/Event.h"
#include "kit/GraphicsContext.h"
#include "kit/Layer.h"
#include "kit/Screen.h"
#include "kit/Workspace.h"

#include <algorithm>
#include <new>

using foundation::Dictionary;
using foundation::Object;
using foundation::Ref;

const char* const PenolithHelpViewSupportPageInfoKey = "PenolithHelpURL";
// makePage compares page ids with this one and gives the matching page a support button.
const char* const PenolithHelpViewMoreHelpPageId = "help.morehelp";

namespace {

constexpr double CloseButtonMargin = 50.0;
constexpr double CloseButtonHeight = 40.0;
constexpr double CloseButtonDrop = 60.0;
constexpr double ArrowButtonWidth = 60.0;
constexpr double SupportButtonY = 45.0;
// A released page turns forward when its projected centre lies left of this share of the width,
// and back when it lies right of the next one; between them it returns to the middle.
constexpr double ThrowNextShare = 0.33;
constexpr double ThrowPreviousShare = 0.67;

// `current` and `panel` are set by prepareOnBoardingType and cleared together. `keys` and `texts`
// are null unless useTables supplied them, and null means the bundle's tables.
struct HelpState {
    Ref<PenolithHelpView> current;
    Ref<kit::Window> panel;
    std::vector<std::string> shownSinceLaunch;
    Ref<Dictionary> keys;
    Ref<Dictionary> texts;
};

// Kept for the process and never destroyed: a panel still open at exit
// must not be torn down after the toolkit has gone.
HelpState& State()
{
    static HelpState* state = new HelpState;
    return *state;
}

// Contextual showings are counted under their own key, apart from the automatic ones counted under
// the plain type name.
std::string ContextualKey(const std::string& helpType) { return helpType + ".contextual"; }

kit::Color SRGB(int red, int green, int blue)
{
    // Dividing by 255.0 keeps the fraction: 217 becomes about 0.85, where integer division would
    // give 0.
    return ColorSpaceRGBA_ColorWithComponents(red / 255.0, green / 255.0, blue / 255.0, 1.0);
}

// The dimming behind the pages; it draws at its alpha itself, since the kit
// keeps a view's alpha without compositing it.
class DimmingView final : public kit::View {
public:
    explicit DimmingView(kit::Rect frame) : kit::View(frame) {}
    void DrawRect(kit::Rect dirtyRect) override
    {
        if (kit::GraphicsContext* context = kit::GraphicsContext_Current()) {
            // AlphaValue() runs from 0 to 1 during the show animation, so halfway through the
            // black is drawn at half the final dimming.
            context->SetFillColor(kit::Color_MakeWhite(0.0, PenolithHelpViewDimmingAlpha * AlphaValue()));
            context->FillRect(dirtyRect);
        }
    }
};

std::vector<std::string> PageIdsOf(const std::string& helpType)
{
    // A copy of the bundle's table is made just when no table was supplied; `copy` keeps it alive
    // while the pages are looked up.
    Dictionary* keys = State().keys ? State().keys.Get() : nullptr;
    Ref<Dictionary> copy = keys ? nullptr : PenolithHelpTables_Keys();
    Ref<foundation::Array> list = PenolithHelpTables_PagesForType(keys ? keys : copy.Get(), helpType);
    std::vector<std::string> ids;
    for (const auto& element : *list)
        if (auto* id = foundation::As<foundation::String>(element.Get()))
            ids.emplace_back(id->View());
    return ids;
}

Ref<kit::Screen> ScreenForHelp()
{
    // Prefers the screen the canvas window is on, so help appears where the user is drawing; each
    // missing link falls through to the main screen.
    if (PenolithView* canvas = PenolithView::currentViewAfterCreate(false, false))
        if (kit::Window* window = canvas->GetWindow())
            if (Ref<kit::Screen> screen = window->GetScreen())
                return screen;
    return kit::Screen::Main();
}

kit::Rect Moved(kit::Rect rect, double dx) { return kit::RectOffset(rect, dx, 0); }

} // namespace

const foundation::Class* PenolithHelpView::StaticClass()
{
    using V = PenolithHelpView;
    // `hide` has two overloads, so the cast is needed to choose the one that takes just a sender.
    static const foundation::Class type("PenolithHelpView", kit::View::StaticClass(), {
        foundation::Method("hide:", static_cast<void (V::*)(Object*)>(&V::hide)),
        foundation::Method("moreHelp:", &V::moreHelp),
        foundation::Method("next:", &V::next),
        foundation::Method("previous:", &V::previous),
    });
    return &type;
}

Ref<PenolithHelpView> PenolithHelpView::make()
{
    return Ref<PenolithHelpView>::Adopt(new (std::nothrow) PenolithHelpView());
}

// --- Class-level operations ----------------------------------------------------

bool PenolithHelpView::showHelpType(const std::string& helpType, long firstPage, Completion completion, bool contextual)
{
    // A refusal gives a null view, which showOnBoarding turns into completion(false) and a false
    // result.
    Ref<PenolithHelpView> view = prepareOnBoardingType(helpType, firstPage, contextual);
    return showOnBoarding(view.Get(), std::move(completion));
}

bool PenolithHelpView::showHelpType(const std::string& helpType, long firstPage, Completion completion)
{
    return showHelpType(helpType, firstPage, std::move(completion), false);
}

bool PenolithHelpView::showHelpType(const std::string& helpType, long firstPage)
{
    return showHelpType(helpType, firstPage, nullptr, false);
}

bool PenolithHelpView::showHelpTypeOnce(const std::string& helpType)
{
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    bool shown = false;
    // Shown as contextual, so neither the automatic limit nor the once-per-launch list applies;
    // this flag alone decides.
    if (!defaults->BoolForKey(helpType))
        shown = showHelpType(helpType, 0, nullptr, true);
    // Set whether or not a page came up. The key is the same one that holds the automatic count,
    // so a change to either use affects the other.
    defaults->SetBoolForKey(true, helpType);
    defaults->Synchronize();
    return shown;
}

Ref<PenolithHelpView> PenolithHelpView::prepareOnBoardingType(const std::string& helpType, long firstPage,
                                                             bool contextual)
{
    HelpState& state = State();
    // Pages and screen are looked for before anything is counted, so a type that cannot be shown
    // for want of either uses up none of its showings.
    if (state.current)
        return nullptr;
    std::vector<std::string> pageIds = PageIdsOf(helpType);
    if (pageIds.empty()) {
        foundation::ConsoleLog("%s : no help pages for %s", __PRETTY_FUNCTION__, helpType.c_str());
        return nullptr;
    }
    Ref<kit::Screen> screen = ScreenForHelp();
    if (!screen) {
        foundation::ConsoleLog("%s : no screen to show %s on", __PRETTY_FUNCTION__, helpType.c_str());
        return nullptr;
    }

    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    if (contextual) {
        const std::string key = ContextualKey(helpType);
        // Contextual help is counted but never refused on account of the count.
        defaults->SetIntegerForKey(defaults->IntegerForKey(key) + 1, key);
    } else {
        if (std::find(state.shownSinceLaunch.begin(), state.shownSinceLaunch.end(), helpType) !=
            state.shownSinceLaunch.end())
            return nullptr;
        // Noted before the limit is tested, so a type over its limit is also turned away by the
        // list for the rest of the launch.
        state.shownSinceLaunch.push_back(helpType);
        const long long count = defaults->IntegerForKey(helpType);
        if (count >= PenolithHelpViewAutomaticLimit) {
            defaults->Synchronize();
            return nullptr;
        }
        defaults->SetIntegerForKey(count + 1, helpType);
    }
    defaults->Synchronize();

    kit::Rect screenFrame = screen->Frame();
    Ref<kit::Window> panel = foundation::MakeRef<kit::Window>(screenFrame, kit::WindowStyleBorderless, true);
    Ref<PenolithHelpView> view = make();
    if (!panel || !view)
        return nullptr;
    panel->SetScreen(screen.Get());
    panel->SetFloatingPanel(true);
    panel->SetBackgroundColor(kit::Color_Clear());
    // State() is filled in only after the build succeeds, so a failure leaves no half-made view as
    // the current one. The count written above stays.
    if (!view->build(helpType, pageIds, firstPage, screen.Get(), panel.Get()))
        return nullptr;

    view->loaded();
    state.panel = panel;
    panel->ContentView()->AddSubview(view.Get());
    panel->MakeKeyAndOrderFront();
    state.current = view;
    return view;
}

bool PenolithHelpView::showOnBoarding(PenolithHelpView* view, Completion completion)
{
    // The completion is called exactly once for a refused showing, here and at once; for a shown
    // view it is stored and called when hiding ends.
    if (!view) {
        if (completion)
            completion(false);
        return false;
    }
    view->setCompletionHandler(std::move(completion));
    view->runShowAnimation();
    return true;
}

bool PenolithHelpView::isDisplayed() { return State().current != nullptr; }

void PenolithHelpView::orderFront()
{
    if (State().panel)
        State().panel->OrderFront();
}

void PenolithHelpView::orderOut()
{
    // The local reference keeps the view alive through the call. State() is cleared later, when
    // the hide animation ends, so isDisplayed() stays true until then.
    if (Ref<PenolithHelpView> view = State().current)
        view->hide(nullptr);
}

bool PenolithHelpView::canDisplayType(const std::string& helpType)
{
    // Makes the same tests as an automatic showing but records nothing. Pages and screen are not
    // looked at, so a true answer does not promise that the help will appear.
    const HelpState& state = State();
    if (state.current)
        return false;
    if (std::find(state.shownSinceLaunch.begin(), state.shownSinceLaunch.end(), helpType) != state.shownSinceLaunch.end())
        return false;
    return foundation::UserDefaults::Standard()->IntegerForKey(helpType) < PenolithHelpViewAutomaticLimit;
}

bool PenolithHelpView::typeWasDisplayed(const std::string& helpType)
{
    // Looks at the contextual count alone; automatic showings do not make this true.
    return foundation::UserDefaults::Standard()->IntegerForKey(ContextualKey(helpType)) > 0;
}

// Borrowed pointers: State() owns the view and the panel and drops both at the end of hide().
PenolithHelpView* PenolithHelpView::currentHelpView() { return State().current.Get(); }
kit::Window* PenolithHelpView::currentPanel() { return State().panel.Get(); }
const std::vector<std::string>& PenolithHelpView::shownSinceLaunch() { return State().shownSinceLaunch; }

void PenolithHelpView::useTables(Ref<Dictionary> keys, Ref<Dictionary> texts)
{
    // Each table is replaced on its own, and passing null returns to the bundle's. A view already
    // built keeps the texts it was given.
    State().keys = std::move(keys);
    State().texts = std::move(texts);
}

void PenolithHelpView::resetForNewLaunch()
{
    HelpState& state = State();
    // Takes the help down at once, without a hide animation and without calling the completion
    // handler from here. The counts in the user defaults are left alone; only the per-launch state
    // goes.
    if (state.current && state.current->showAnimation_)
        state.current->showAnimation_->cancel();
    if (state.panel)
        state.panel->OrderOut();
    state.current = nullptr;
    state.panel = nullptr;
    state.shownSinceLaunch.clear();
}

// --- Building ------------------------------------------------------------------

Ref<PenolithHelpElementView> PenolithHelpView::makePage(const std::string& pageId, long position, long pageCount,
                                                       const Dictionary* texts, double backingScale)
{
    std::vector<Ref<Object>> topLevel;
    if (!PenolithHelpViewNib_Load(this, &topLevel))
        return nullptr;
    Ref<PenolithHelpElementView> page;
    // Picks the page out by its class, and retains it because `topLevel` goes away on return.
    for (const Ref<Object>& object : topLevel) {
        if (auto* element = foundation::As<PenolithHelpElementView>(object.Get())) {
            page = foundation::RetainRef(element);
            break;
        }
    }
    if (!page)
        return nullptr;
    page->SetFrameSize(kit::SizeMake(PenolithHelpViewNibPageWidth, PenolithHelpViewNibPageHeight));
    page->SetWantsLayer(true);
    if (kit::Layer* layer = page->GetLayer())
        layer->SetCornerRadius(PenolithHelpViewPageCornerRadius);

    if (PenolithDotsView* dots = page->dotsView.Get()) {
        dots->setSelectedColor(SRGB(67, 75, 77));
        dots->setColor(SRGB(217, 219, 219));
        // A single page needs no dots. `position` counts within the page ids, so when build makes
        // a second set of pages, both copies of a page light the same dot.
        if (pageCount >= 2) {
            dots->setNumberOfDots(pageCount);
            dots->setCurrentIndex(position);
        } else {
            dots->SetHidden(true);
        }
    }

    struct Field {
        kit::TextView* view;
        PenolithHelpTextField field;
        kit::Color color;
    } fields[] = {
        {page->titleView.Get(), PenolithHelpTextField::Title, kit::Color_MakeWhite(0.0)},
        {page->textView.Get(), PenolithHelpTextField::Text, kit::Color_MakeWhite(0.4)},
        {page->subtextView.Get(), PenolithHelpTextField::Subtext, kit::Color_MakeWhite(0.4)},
        {page->subtext1View.Get(), PenolithHelpTextField::Subtext1, kit::Color_MakeWhite(0.4)},
        {page->subtext2View.Get(), PenolithHelpTextField::Subtext2, kit::Color_MakeWhite(0.4)},
        {page->subtext3View.Get(), PenolithHelpTextField::Subtext3, kit::Color_MakeWhite(0.4)},
    };
    for (const Field& field : fields) {
        if (!field.view)
            continue;
        // A text the table lacks comes back empty, which leaves that line blank.
        field.view->SetStringValue(PenolithHelpTables_PageText(texts, PenolithHelpTables_TextId(pageId, field.field)));
        field.view->SetTextColor(field.color);
    }
    if (page->imageView) {
        Ref<kit::Image> picture = PenolithHelpTables_BackgroundImage(pageId, backingScale);
        page->imageView->SetImage(picture.Get());
    }
    if (page->button)
        page->button->SetHidden(true);

    if (pageId == PenolithHelpViewMoreHelpPageId) {
        Ref<PenolithHelpButton> support = PenolithHelpButton::make();
        if (support) {
            support->setBordered(true);
            support->setBorderColor(SRGB(5, 122, 251));
            support->setStringValue(foundation::LocalizedString("Support page"));
            // The button grows with the translated title and is centred on the page: a fitting
            // width of 110 gives 160, and on a 300 point page x = (300 - 160) / 2 = 70.
            const double width = support->fittingSize().width + CloseButtonMargin;
            support->SetFrame(kit::RectMake((page->Frame().size.width - width) / 2, SupportButtonY, width, CloseButtonHeight));
            PenolithHelpView* self = this;
            // The pointer is not retained: the view owns the button through its page, and a
            // retaining capture would keep the view alive through itself.
            support->SetAction([self](kit::Control* sender) { self->moreHelp(sender); });
            page->AddSubview(support.Get());
        }
    }
    return page;
}

bool PenolithHelpView::build(const std::string& helpType, const std::vector<std::string>& pageIds, long firstPage,
                             kit::Screen* screen, kit::Window* panel)
{
    key_ = helpType;
    const Dictionary* texts = State().texts.Get();
    // Holds the copied table for as long as `texts` points to it, which is until all pages are
    // made.
    Ref<Dictionary> bundleTexts = texts ? nullptr : PenolithHelpTables_Texts();
    if (!texts)
        texts = bundleTexts.Get();
    const long pageCount = static_cast<long>(pageIds.size());
    // With two pages, the one before and the one after are the same page, and one view cannot
    // stand on both sides. So each is made twice: A B A' B' opened at A has B' before it and B
    // after it.
    const int rounds = pageCount == 2 ? 2 : 1;
    std::vector<Ref<PenolithHelpElementView>> pages;
    for (int round = 0; round < rounds; ++round) {
        for (long position = 0; position < pageCount; ++position) {
            Ref<PenolithHelpElementView> page =
                makePage(pageIds[position], position, pageCount, texts, screen->BackingScaleFactor());
            if (!page)
                return false;
            pages.push_back(page);
        }
    }

    const kit::Size panelSize = panel->Frame().size;
    SetFrame(kit::RectMake(0, 0, panelSize.width, panelSize.height));
    for (const auto& page : pages)
        subviewLoaded(page.Get());

    // The first page and its neighbours, wrapping around.
    const long last = static_cast<long>(pages.size()) - 1;
    // An out-of-range first page is brought to the nearest end: of three pages, -1 opens the first
    // and 9 the last. `pageIds` must not be empty, or the upper bound would be below the lower;
    // prepareOnBoardingType sees to that.
    const long i = std::clamp(firstPage, 0L, last);
    currentView_ = pages[i];
    previousView_ = i < 1 ? pages[last] : pages[i - 1];
    nextView_ = i == last ? pages[0] : pages[i + 1];
    // With a single page the wrap-around lands on the page itself; dropping both neighbours then
    // turns paging off.
    if (previousView_ == currentView_)
        previousView_ = nullptr;
    if (nextView_ == currentView_)
        nextView_ = nullptr;

    const double W = Bounds().size.width, H = Bounds().size.height;
    const kit::Size pageSize = currentView_->Frame().size;
    // On a 1440 by 900 panel a 300 by 460 page goes to (570, 220), its neighbours to x -870 and
    // 2010, each exactly one panel width away.
    const kit::Point centre = kit::PointMake((W - pageSize.width) / 2, (H - pageSize.height) / 2);
    const kit::Rect centred = kit::Rect{centre, pageSize};
    if (previousView_)
        previousView_->SetFrameOrigin(kit::PointMake(centre.x - W, centre.y));
    currentView_->SetFrameOrigin(centre);
    if (nextView_)
        nextView_->SetFrameOrigin(kit::PointMake(centre.x + W, centre.y));

    backgroundView_ = foundation::MakeRef<DimmingView>(Bounds());
    if (!backgroundView_)
        return false;
    AddSubview(backgroundView_.Get());
    if (previousView_)
        AddSubview(previousView_.Get());
    AddSubview(currentView_.Get());
    if (nextView_)
        AddSubview(nextView_.Get());
    // Dragging makes sense only when there is a page to drag in. If the recognizer cannot be made,
    // the arrows still turn the pages.
    if (previousView_ || nextView_) {
        PenolithHelpView* self = this;
        Ref<kit::PanGestureRecognizer> pan =
            kit::PanGestureRecognizer::Make([self](kit::PanGestureRecognizer* r) { self->panGestureRecognized(r); });
        if (pan) {
            pan->SetView(this);
            recognizers_.push_back(pan);
        }
    }
    backgroundView_->SetAlphaValue(0.0);
    // The starting point for runShowAnimation, which moves the page back by the same W. `centred`
    // was computed before this shift, so the buttons below are placed around the final position.
    currentView_->SetFrame(Moved(currentView_->Frame(), W));

    views_ = pages;
    // Opened on its last page, the help offers no wrap to the first: next() then leaves the page
    // where it is. This lasts until the first page turn, after which pageTurnEnded wraps both
    // ways.
    if (i == last)
        nextView_ = nullptr;

    PenolithHelpView* self = this;
    closeButton_ = PenolithHelpButton::make();
    if (!closeButton_)
        return false;
    closeButton_->setBordered(true);
    closeButton_->setStringValue(foundation::LocalizedString("Close"));
    const double closeWidth = closeButton_->fittingSize().width + CloseButtonMargin;
    // With the page at y 220 the button covers y 160 to 200, which leaves 20 points between them.
    closeButton_->SetFrame(
        kit::RectMake(centred.origin.x, centred.origin.y - CloseButtonDrop, closeWidth, CloseButtonHeight));
    closeButton_->SetAction([self](kit::Control* sender) { self->hide(sender); });
    backgroundView_->AddSubview(closeButton_.Get());

    // Either neighbour is enough, since `nextView_` may just have been cleared while
    // `previousView_` remains.
    if (nextView_ || previousView_) {
        // Both arrows are as tall as the page and touch its sides, next on the right and previous
        // on the left.
        nextButton_ = PenolithArrowButton::make(
            kit::RectMake(kit::RectMaxX(centred), centred.origin.y, ArrowButtonWidth, pageSize.height));
        previousButton_ = PenolithArrowButton::make(
            kit::RectMake(centred.origin.x - ArrowButtonWidth, centred.origin.y, ArrowButtonWidth, pageSize.height));
        if (!nextButton_ || !previousButton_)
            return false;
        nextButton_->setDirection(1);
        nextButton_->SetAction([self](kit::Control* sender) { self->next(sender); });
        previousButton_->setDirection(0);
        previousButton_->SetAction([self](kit::Control* sender) { self->previous(sender); });
        backgroundView_->AddSubview(nextButton_.Get());
        backgroundView_->AddSubview(previousButton_.Get());
    }
    return true;
}

// --- Showing and hiding ----------------------------------------------------------

void PenolithHelpView::runShowAnimation()
{
    // The buttons are of different classes, so the casts give the list one element type. They stay
    // invisible until the page has arrived.
    for (PenolithButton* button : {static_cast<PenolithButton*>(closeButton_.Get()),
                                   static_cast<PenolithButton*>(nextButton_.Get()),
                                   static_cast<PenolithButton*>(previousButton_.Get())})
        if (button)
            button->SetAlphaValue(0.0);
    const double W = Bounds().size.width;
    // The end handler holds this reference, so the view outlives the animation even if State()
    // drops it meanwhile.
    Ref<PenolithHelpView> self = foundation::RetainRef(this);
    showAnimation_ = PenolithHelpAnimation::run(
        PenolithHelpViewShowDuration,
        {{backgroundView_, std::nullopt, 1.0}, {currentView_, Moved(currentView_->Frame(), -W), std::nullopt}},
        [self]() {
            // Once hide() has started, fading the buttons in would work against it.
            if (self->hiding_)
                return;
            std::vector<PenolithHelpAnimation::Change> fades;
            for (kit::View* button : {static_cast<kit::View*>(self->closeButton_.Get()),
                                      static_cast<kit::View*>(self->nextButton_.Get()),
                                      static_cast<kit::View*>(self->previousButton_.Get())})
                if (button)
                    fades.push_back({foundation::RetainRef(button), std::nullopt, 1.0});
            // The fade takes the place of the slide in `showAnimation_`, so hide() and
            // resetForNewLaunch can cancel whichever is running. It is cleared at the end because
            // the handler retains the view that holds the animation.
            self->showAnimation_ = PenolithHelpAnimation::run(PenolithHelpViewButtonsFadeDuration, std::move(fades),
                                                              [self]() { self->showAnimation_ = nullptr; });
        });
}

void PenolithHelpView::hide(Object* sender) { hide(sender, true); }

void PenolithHelpView::hide(Object*, bool remove)
{
    // A second request, such as Escape after a click on Close, is ignored. The flag is not reset
    // here, so a hidden view is not shown again.
    if (hiding_)
        return;
    hiding_ = true;
    // The show animation changes the same frame and alpha values, so it has to stop before the
    // opposite changes start.
    if (showAnimation_) {
        showAnimation_->cancel();
        showAnimation_ = nullptr;
    }
    const double W = Bounds().size.width;
    Ref<PenolithHelpView> self = foundation::RetainRef(this);
    std::vector<PenolithHelpAnimation::Change> changes{{backgroundView_, std::nullopt, 0.0}};
    if (currentView_)
        changes.push_back({currentView_, Moved(currentView_->Frame(), -W), std::nullopt});
    PenolithHelpAnimation::run(PenolithHelpViewHideDuration, std::move(changes), [self, remove]() {
        // Retained before State() lets go of the panel, since the window is still needed at the
        // end of this block.
        Ref<kit::Window> window = foundation::RetainRef(self->GetWindow());
        HelpState& state = State();
        // A reset may have cleared the state and another help may have taken its place; that one
        // must not be forgotten here.
        if (state.current == self) {
            state.current = nullptr;
            state.panel = nullptr;
        }
        // Called after the state is cleared, so the completion can itself show another help
        // without being refused. The local copy keeps the function alive should the handler be
        // replaced during the call.
        Completion completion = self->completionHandler_;
        if (completion)
            completion(true);
        // With `remove` false the window stays on screen and the caller has to order it out.
        if (remove && window)
            window->OrderOut();
    });
}

void PenolithHelpView::moreHelp(Object*)
{
    Completion previous = completionHandler_;
    // The page is opened from the completion, so the help has slid away and the earlier handler
    // has run before the browser is asked for. `previous` is captured by value because the member
    // is being overwritten.
    completionHandler_ = [previous](bool finished) {
        if (previous)
            previous(finished);
        const std::string address = foundation::Bundle_StringForInfoKey(PenolithHelpViewSupportPageInfoKey);
        if (address.empty()) {
            foundation::ConsoleLog("%s : no address under %s", __PRETTY_FUNCTION__, PenolithHelpViewSupportPageInfoKey);
            return;
        }
        kit::Workspace_OpenURL(address);
    };
    hide(nullptr);
}

// --- Paging ----------------------------------------------------------------------

void PenolithHelpView::next(Object*) { animateToView(nextView_ ? nextView_.Get() : currentView_.Get()); }
// Without a neighbour the target is the current page itself, which just slides back to the middle.
void PenolithHelpView::previous(Object*) { animateToView(previousView_ ? previousView_.Get() : currentView_.Get()); }

void PenolithHelpView::animateToView(PenolithHelpElementView* target)
{
    if (!target || !currentView_)
        return;
    const double W = Bounds().size.width, H = Bounds().size.height;
    // `cx` is where the current page's centre ends up. With W = 1440 and the next page as target
    // it is 720 - 1440 = -720, and the next page, one width further right, arrives at 720, the
    // middle.
    double cx = W / 2;
    if (target == previousView_.Get())
        cx += W;
    else if (target == nextView_.Get())
        cx -= W;
    const double cy = H / 2;
    // Makes HitTest refuse clicks until pageTurnEnded clears it, so no arrow is pressed while the
    // pages are between places.
    animating_ = true;
    std::vector<PenolithHelpAnimation::Change> changes;
    auto place = [&](const Ref<PenolithHelpElementView>& page, double offset) {
        if (!page)
            return;
        kit::Size size = page->Frame().size;
        changes.push_back(
            {page, kit::RectMake(cx - size.width / 2 + offset, cy - size.height / 2, size.width, size.height), std::nullopt});
    };
    place(previousView_, -W);
    place(currentView_, 0);
    place(nextView_, W);
    Ref<PenolithHelpView> self = foundation::RetainRef(this);
    // The handler gets a plain pointer, so the page is retained until it has run.
    Ref<PenolithHelpElementView> kept = foundation::RetainRef(target);
    PenolithHelpAnimation::run(PenolithHelpViewPageTurnDuration, std::move(changes),
                               [self, kept]() { self->pageTurnEnded(kept.Get()); });
}

void PenolithHelpView::pageTurnEnded(PenolithHelpElementView* target)
{
    // Cleared before the early return, so clicks work again even when the target is not among the
    // pages.
    animating_ = false;
    auto found = std::find_if(views_.begin(), views_.end(), [&](const auto& page) { return page.Get() == target; });
    if (found == views_.end() || views_.empty())
        return;
    const long k = static_cast<long>(found - views_.begin());
    const long last = static_cast<long>(views_.size()) - 1;
    const double W = Bounds().size.width;
    // When the target is the current page, neither branch applies and the three pages keep their
    // roles.
    if (target == previousView_.Get()) {
        // Must come before the new previous page is added: with three pages A B C, going back from
        // A to C removes B on the right, and B is then the page placed on the left.
        if (nextView_)
            nextView_->RemoveFromSuperview();
        nextView_ = currentView_;
        currentView_ = foundation::RetainRef(target);
        // Wraps at the start of the list. With A B A' B', going back from A makes B' current, A'
        // previous and A next.
        previousView_ = k < 1 ? views_[last] : views_[k - 1];
        previousView_->SetFrameOrigin(kit::PointMake(currentView_->Frame().origin.x - W, currentView_->Frame().origin.y));
        AddSubview(previousView_.Get());
    } else if (target == nextView_.Get()) {
        // The same order as above, mirrored: of three pages, the one removed on the left returns
        // on the right.
        if (previousView_)
            previousView_->RemoveFromSuperview();
        previousView_ = currentView_;
        currentView_ = foundation::RetainRef(target);
        nextView_ = k == last ? views_[0] : views_[k + 1];
        nextView_->SetFrameOrigin(kit::PointMake(currentView_->Frame().origin.x + W, currentView_->Frame().origin.y));
        AddSubview(nextView_.Get());
    }
}

void PenolithHelpView::panGestureRecognized(kit::PanGestureRecognizer* recognizer)
{
    const kit::GestureRecognizerState state = recognizer->State();
    if (state == kit::GestureRecognizerState::Possible || state == kit::GestureRecognizerState::Failed)
        return;
    // All three pages follow the pointer together, which keeps them one panel width apart.
    const double dx = recognizer->TranslationInView(this).x;
    for (PenolithHelpElementView* page : {previousView_.Get(), currentView_.Get(), nextView_.Get()})
        if (page)
            page->SetFrameOrigin(kit::PointMake(page->Frame().origin.x + dx, page->Frame().origin.y));
    // Resetting makes each call see only the movement since the last one. Without it, a drag of 10
    // and then 4 more would be read as 10 and 14 and move the pages by 24 instead of 14.
    recognizer->SetTranslation(kit::PointMake(0, 0), this);
    if ((state != kit::GestureRecognizerState::Ended && state != kit::GestureRecognizerState::Cancelled) || !currentView_)
        return;
    const double W = Bounds().size.width;
    const double v = recognizer->VelocityInView(this).x;
    // The velocity is added to the page's centre, so a quick flick turns the page even after a
    // short drag. With W = 1440 the limits are 475.2 and 964.8: a centre at 620 with velocity -300
    // gives 320 and goes to the next page.
    const double thrown = v + currentView_->Frame().origin.x + currentView_->Frame().size.width / 2;
    if (thrown < W * ThrowNextShare)
        next(nullptr);
    else if (thrown > W * ThrowPreviousShare)
        previous(nullptr);
    else
        animateToView(currentView_.Get());
}

// --- Events ----------------------------------------------------------------------

kit::View* PenolithHelpView::HitTest(kit::Point pointInSuperview)
{
    if (animating_)
        return nullptr;
    kit::View* hit = kit::View::HitTest(pointInSuperview);
    if (!hit)
        return nullptr;
    // Buttons get their own clicks. Everything else, pictures and texts included, is answered by
    // this view, so that a drag can start anywhere on a page.
    return foundation::As<PenolithButton>(hit) ? hit : this;
}

bool PenolithHelpView::PerformKeyEquivalent(kit::Event* event)
{
    // Shift is not in the mask, so Shift-Escape closes the help too, while Escape with Command,
    // Control or Option goes on to the base class.
    const uint32_t chords = kit::EventModifierFlagCommand | kit::EventModifierFlagControl | kit::EventModifierFlagOption;
    if (event && event->Type() == kit::EventType::KeyDown && event->FirstCharacter() == kit::EscapeCharacter &&
        !(event->ModifierFlags() & chords) && !IsHiddenOrHasHiddenAncestor()) {
        // The key counts as handled even if hiding is already under way and this call does
        // nothing.
        hide(closeButton_.Get());
        return true;
    }
    return kit::View::PerformKeyEquivalent(event);
}

void PenolithHelpView::MouseDown(kit::Event* event)
{
    // HitTest sends presses outside the buttons here, and they are passed to the drag recognizer.
    // The list is empty for a single page, and the event is then dropped.
    if (!recognizers_.empty())
        recognizers_.front()->MouseDown(event);
}

void PenolithHelpView::MouseDragged(kit::Event* event)
{
    if (!recognizers_.empty())
        recognizers_.front()->MouseDragged(event);
}

void PenolithHelpView::MouseUp(kit::Event* event)
{
    // The recognizer needs the release as well: the page turn is decided when the drag ends.
    if (!recognizers_.empty())
        recognizers_.front()->MouseUp(event);
}
