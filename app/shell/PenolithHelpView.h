// PenolithHelpView: the help and onboarding pages: a help type's pages
// (PenolithHelpTables) as a carousel of cards in a borderless, clear
// floating panel over the whole screen of the document window. The screen
// dims, the first page slides in from the right, the person pages with the
// arrow buttons or by dragging sideways (paging wraps around), and Close
// slides it out to the left. At most one help view exists at a time; every
// public entry is a class function.
//
// Who may see what (prepareOnBoardingType):
//   - nothing while a help view is open (nothing is counted then);
//   - a contextual request (asked for by the person) always, counting it
//     under the help type plus ".contextual";
//   - an automatic one once per launch (the help types asked for
//     automatically since launch are listed, each once, even when refused)
//     and only while the integer under the help type itself is 0 or 1: it
//     is raised at each display, so a type shows on the first two launches
//     that ask for it;
//   - a help type without pages, or with no screen to show on, is refused
//     before anything is counted, and logged.
// Counters are standard user defaults, synchronized at once. The callers'
// once-ever offers (`showHelpTypeOnce`) keep a boolean under the help type
// itself, the same key: a stored YES reads back as the count 1.
//
// Pages: each page id of the type (a list of exactly two is built twice
// over, A B A B, so the three places previous, current and next always hold
// distinct cards) is a card from the nib "PenolithHelpView" with the texts
// and picture of the tables, dark texts on white, the dots showing the
// page's place in the list (hidden with one page). The page "help.morehelp"
// carries a "Support page" button that, after the panel has slid out and
// the completion has run, opens the maker's support page: the information
// property list's "PenolithHelpURL", a setting with no built-in address
// (none set: logged, nothing opened).
//
// Animations (PenolithHelpAnimation): show 0.6 s (the dimming fades in and
// the page slides to the centre) then 0.25 s (the buttons fade in); a page
// turn 0.5 s, during which clicks reach nothing; hide 0.6 s, after which the
// help view stops being current, the completion runs with YES and the panel
// is ordered out. A refused request calls the completion at once with NO.
// A second hide while one runs is ignored, so the completion runs once.
//
// Clicks: only the Close, arrow and Support page buttons take them; every
// other press goes to the drag recognizer (absent with a single page).
// A release throws the page ahead by one second of its motion: past a third
// of the width from the left edge the next page comes, past two thirds the
// previous one, otherwise it springs back.
//
// Main thread only.
#pragma once

#include "shell/PenolithHelpAnimation.h"
#include "shell/PenolithHelpButton.h"
#include "shell/PenolithHelpElementView.h"

#include "foundation/Dictionary.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/PanGestureRecognizer.h"
#include "kit/View.h"
#include "kit/Window.h"

#include <functional>
#include <string>
#include <vector>

constexpr double PenolithHelpViewShowDuration = 0.6;
constexpr double PenolithHelpViewButtonsFadeDuration = 0.25;
constexpr double PenolithHelpViewPageTurnDuration = 0.5;
constexpr double PenolithHelpViewHideDuration = 0.6;
constexpr double PenolithHelpViewPageCornerRadius = 10.0;
constexpr double PenolithHelpViewDimmingAlpha = 0.4;
constexpr long PenolithHelpViewAutomaticLimit = 2;

// The information property list key of the maker's support page.
extern const char* const PenolithHelpViewSupportPageInfoKey; // "PenolithHelpURL"
// The page that carries the support page button.
extern const char* const PenolithHelpViewMoreHelpPageId;     // "help.morehelp"

class PenolithHelpView : public kit::View {
    FOUNDATION_CLASS(PenolithHelpView)

    using Completion = std::function<void(bool finished)>;

    // --- Class-level operations ---------------------------------------------
    // Prepares, then shows; YES when a panel was shown.
    static bool showHelpType(const std::string& helpType, long firstPage, Completion completion, bool contextual);
    static bool showHelpType(const std::string& helpType, long firstPage, Completion completion);
    static bool showHelpType(const std::string& helpType, long firstPage);
    // The callers' once-ever offer: the contextual pages of the type unless
    // the boolean under the type is set; then sets it (synchronized).
    // Answers whether a panel was shown.
    static bool showHelpTypeOnce(const std::string& helpType);
    // The new help view, current, in its panel on screen but transparent or
    // off-screen; null when the rules refuse.
    static foundation::Ref<PenolithHelpView> prepareOnBoardingType(const std::string& helpType, long firstPage,
                                                                   bool contextual);
    // Null view: the completion with NO, answers NO.
    static bool showOnBoarding(PenolithHelpView* view, Completion completion);
    static bool isDisplayed();
    static void orderFront();
    static void orderOut();
    static bool canDisplayType(const std::string& helpType);
    static bool typeWasDisplayed(const std::string& helpType);

    static PenolithHelpView* currentHelpView();
    static kit::Window* currentPanel();
    static const std::vector<std::string>& shownSinceLaunch();
    // Tables to build pages from instead of the bundle's (null: the
    // bundle's again).
    static void useTables(foundation::Ref<foundation::Dictionary> keys, foundation::Ref<foundation::Dictionary> texts);
    // Forgets the current view and panel (ordered out) and the
    // shown-since-launch list, as a new launch would (tests).
    static void resetForNewLaunch();

    // --- The view -----------------------------------------------------------
    // Null when memory runs out.
    static foundation::Ref<PenolithHelpView> make();

    void hide(foundation::Object* sender);
    void hide(foundation::Object* sender, bool remove);
    void moreHelp(foundation::Object* sender);
    void next(foundation::Object* sender);
    void previous(foundation::Object* sender);
    void animateToView(PenolithHelpElementView* target);
    void panGestureRecognized(kit::PanGestureRecognizer* recognizer);

    kit::View* HitTest(kit::Point pointInSuperview) override;
    // Escape closes the cards as their Close button does.
    bool PerformKeyEquivalent(kit::Event* event) override;
    void MouseDown(kit::Event* event) override;
    void MouseDragged(kit::Event* event) override;
    void MouseUp(kit::Event* event) override;

    // Hooks after each page is built and once the view is complete.
    virtual void subviewLoaded(PenolithHelpElementView* page) {}
    virtual void loaded() {}

    const std::string& key() const { return key_; }
    const std::vector<foundation::Ref<PenolithHelpElementView>>& views() const { return views_; }
    kit::View* backgroundView() const { return backgroundView_.Get(); }
    PenolithHelpElementView* previousView() const { return previousView_.Get(); }
    PenolithHelpElementView* currentView() const { return currentView_.Get(); }
    PenolithHelpElementView* nextView() const { return nextView_.Get(); }
    PenolithHelpButton* closeButton() const { return closeButton_.Get(); }
    PenolithArrowButton* nextButton() const { return nextButton_.Get(); }
    PenolithArrowButton* previousButton() const { return previousButton_.Get(); }
    const std::vector<foundation::Ref<kit::PanGestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    const Completion& completionHandler() const { return completionHandler_; }
    void setCompletionHandler(Completion handler) { completionHandler_ = std::move(handler); }
    bool isAnimating() const { return animating_; }
    void setAnimating(bool value) { animating_ = value; }

protected:
    PenolithHelpView() : kit::View(kit::Rect{}) {}

private:
    bool build(const std::string& helpType, const std::vector<std::string>& pageIds, long firstPage,
               kit::Screen* screen, kit::Window* panel);
    foundation::Ref<PenolithHelpElementView> makePage(const std::string& pageId, long position, long pageCount,
                                                      const foundation::Dictionary* texts, double backingScale);
    void runShowAnimation();
    void pageTurnEnded(PenolithHelpElementView* target);

    std::string key_;
    std::vector<foundation::Ref<PenolithHelpElementView>> views_;
    foundation::Ref<kit::View> backgroundView_;
    foundation::Ref<PenolithHelpElementView> previousView_;
    foundation::Ref<PenolithHelpElementView> currentView_;
    foundation::Ref<PenolithHelpElementView> nextView_;
    foundation::Ref<PenolithHelpButton> closeButton_;
    foundation::Ref<PenolithArrowButton> nextButton_;
    foundation::Ref<PenolithArrowButton> previousButton_;
    std::vector<foundation::Ref<kit::PanGestureRecognizer>> recognizers_;
    Completion completionHandler_;
    bool animating_ = false;
    bool hiding_ = false;
    foundation::Ref<PenolithHelpAnimation> showAnimation_;
};
