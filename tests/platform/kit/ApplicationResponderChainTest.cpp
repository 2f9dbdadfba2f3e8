// The responder chain past the key window: its controller, then the
// controller's document, then the supplementary responders.
#include "kit/Application.h"
#include "kit/Document.h"
#include "kit/Window.h"
#include "kit/WindowController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kit;
using foundation::Ref;

namespace {

// Answers only "shared:", so "own:" has to travel past it to the document.
class ChainController : public WindowController {
    FOUNDATION_CLASS(ChainController)
    explicit ChainController(Window* window) : WindowController(window) {}
    void Shared(foundation::Object*) { log.push_back("controller"); }
    std::vector<std::string> log;
};

// Answers both actions and logs a different text for each, so a test can tell which action got
// this far.
class ChainDocument : public Document {
    FOUNDATION_CLASS(ChainDocument)
    void Shared(foundation::Object*) { log.push_back("document shared"); }
    void Own(foundation::Object*) { log.push_back("document own"); }
    std::vector<std::string> log;
};

// Stands at the end of the chain and answers only "own:", the action the document answers too.
class ChainTail : public foundation::Object {
    FOUNDATION_CLASS(ChainTail)
    void Own(foundation::Object*) { log.push_back("tail own"); }
    std::vector<std::string> log;
};

} // namespace

// Ties the action name to the member function that handles it and names the parent class. The
// table is a function-local static, built on the first call and shared by later ones, so its
// address stays valid.
const foundation::Class* ChainController::StaticClass()
{
    static const foundation::Class type("ChainController", WindowController::StaticClass(),
                                        {foundation::Method("shared:", &ChainController::Shared)});
    return &type;
}

const foundation::Class* ChainDocument::StaticClass()
{
    static const foundation::Class type("ChainDocument", Document::StaticClass(),
                                        {foundation::Method("shared:", &ChainDocument::Shared),
                                         foundation::Method("own:", &ChainDocument::Own)});
    return &type;
}

const foundation::Class* ChainTail::StaticClass()
{
    static const foundation::Class type("ChainTail", foundation::Object::StaticClass(),
                                        {foundation::Method("own:", &ChainTail::Own)});
    return &type;
}

TEST(ApplicationResponderChain, TheKeyWindowsControllerAndItsDocumentComeBeforeTheTail)
{
    Ref<ChainTail> tail = foundation::MakeRef<ChainTail>();
    // The lambda holds the local tail by reference, so the responders have to be taken away again
    // before the test returns.
    Application_SetSupplementaryResponders([&]() { return std::vector<Ref<foundation::Object>>{tail}; });
    Ref<Window> window = foundation::MakeRef<Window>(RectMake(0, 0, 200, 100), WindowStyleTitled);
    Ref<ChainController> controller = foundation::MakeRef<ChainController>(window.Get());
    Ref<ChainDocument> document = foundation::MakeRef<ChainDocument>();
    document->AddWindowController(controller.Get());

    // Not key: only the tail answers.
    EXPECT_EQ(Application_TargetForAction("own:", nullptr, nullptr), tail.Get());
    // The document does answer "shared:", but its window is not key yet, so the search never gets
    // to it.
    EXPECT_EQ(Application_TargetForAction("shared:", nullptr, nullptr), nullptr);

    window->MakeKeyAndOrderFront();
    // Controller and document both answer "shared:", and the controller comes first. The
    // controller has no "own:", so that goes on to the document, which stops it before the tail.
    EXPECT_TRUE(Application_SendAction("shared:", nullptr, nullptr));
    EXPECT_TRUE(Application_SendAction("own:", nullptr, nullptr));
    EXPECT_EQ(controller->log, (std::vector<std::string>{"controller"}));
    EXPECT_EQ(document->log, (std::vector<std::string>{"document own"}));
    EXPECT_TRUE(tail->log.empty());

    // A controller without a document ends its part of the chain.
    document->RemoveWindowController(controller.Get());
    // The window is still key, yet "own:" falls through to the tail: the document was reachable
    // only by way of the controller.
    EXPECT_EQ(Application_TargetForAction("own:", nullptr, nullptr), tail.Get());

    window->OrderOut();
    // Removes the lambda before the tail it refers to goes out of scope.
    Application_SetSupplementaryResponders(nullptr);
}
