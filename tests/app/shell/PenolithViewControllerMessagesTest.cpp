/*
 * Drives a document window's controller through the ways in that a menu, a mouse gesture and the
 * canvas hooks use, and checks what comes of it on the canvas, the chosen tool and the stored
 * defaults. The tests share the fixture's controller, canvas, wrapper and window, which are there
 * to be used once StartWindow has run. Menu messages go by name through PerformSelector, gestures
 * are events handed straight to the canvas or the controller, and an alert is answered by a
 * responder. Work posted to the run loop is fired by hand before the canvas mode is read.
 */
#include "ViewControllerTestSupport.h"

#include "kit/Alert.h"
#include "kit/Event.h"
#include "kit/RunLoop.h"

#include "foundation/Number.h"

namespace {

// Sends a question by name and unboxes the Number that comes back. A missing answer also reads as
// false, so without the expectation in here an EXPECT_FALSE on the result would pass for a message
// that gives no answer at all.
bool Answer(foundation::Object* target, const char* question)
{
    const foundation::Number* answer = foundation::As<foundation::Number>(target->PerformSelector(question, nullptr));
    EXPECT_TRUE(answer) << question;
    return answer && answer->BoolValue();
}

TEST_F(ViewControllerTest, MenuMessagesSentByNameReachTheController)
{
    StartWindow();
    // A colon belongs to the name that is looked up, so "help:" and "help" would be two different
    // messages. A name that is not answered is reported and the loop goes on, so one run lists all
    // that fail.
    for (const char* message : {"resetTools", "resetPalettes", "togglePalette:", "storeCurrentToolParameters",
                                "setCurrentToolDefaults", "reloadTool", "selectPreviousTool:", "lowPreset",
                                "normalPreset", "highPreset", "help:", "zoomIn", "zoomOut", "zoom100Percent",
                                "zoomToFit", "resetDrawFrame:", "toggleMoveMode", "needDocViewRefresh",
                                "startZoomMarqueeMode", "stopZoomMarqueeMode", "pickerDidRequestDry:",
                                "brushColorBlending", "canZoomIn", "canZoomOut", "hasPreviousToolSelected"})
        EXPECT_TRUE(controller->RespondsToSelector(message)) << message;

    controller->PerformSelector("highPreset", nullptr);
    EXPECT_EQ(1, controller->preset());
    controller->PerformSelector("lowPreset", nullptr);
    EXPECT_EQ(-1, controller->preset());

    EXPECT_TRUE(Answer(controller.Get(), "brushColorBlending"));
    // The same question must now answer no, which shows that the message reads the live setting
    // and not a fixed yes.
    controller->setBrushColorBlending(false);
    EXPECT_FALSE(Answer(controller.Get(), "brushColorBlending"));
    EXPECT_FALSE(Answer(controller.Get(), "hasPreviousToolSelected"));
    // Choosing ink makes pencil the previous tool, so the message sent next, with a null argument,
    // has to lead back to pencil.
    controller->selectToolFromPalette(Button("ink"));
    EXPECT_TRUE(Answer(controller.Get(), "hasPreviousToolSelected"));
    controller->PerformSelector("selectPreviousTool:", nullptr);
    EXPECT_EQ("pencil", controller->currentSelectedToolName());

    EXPECT_EQ(canvas->canZoomIn(), Answer(controller.Get(), "canZoomIn"));
    const double before = canvas->currentZoomFactor();
    controller->PerformSelector("zoomIn", nullptr);
    EXPECT_GT(canvas->currentZoomFactor(), before);
    controller->PerformSelector("toggleMoveMode", nullptr);
    EXPECT_EQ(PenolithViewModeMove, canvas->mode());
    controller->PerformSelector("startZoomMarqueeMode", nullptr);
    EXPECT_EQ(PenolithViewModeZoom, canvas->mode());
    controller->PerformSelector("stopZoomMarqueeMode", nullptr);
    EXPECT_TRUE(controller->zoomMarqueeView()->IsHidden());
}

// Makes a mouse event at a point given in the window's own coordinates. When a caller passes Get()
// of the returned temporary, that reference lasts just to the end of the full statement.
foundation::Ref<kit::Event> MouseEvent(kit::Window* window, kit::EventType type, double x, double y)
{
    kit::EventFields fields;
    fields.type = type;
    fields.locationInWindow = kit::PointMake(x, y);
    return kit::Event::Make(fields, window);
}

TEST_F(ViewControllerTest, TheMenusMarqueeZoomsOntoTheNextDraggedRectangleThenThePenDrawsAgain)
{
    StartWindow();
    ASSERT_EQ(PenolithViewModeDraw, canvas->mode());
    controller->startZoomMarqueeMode();
    // The canvas takes the gesture in zoom mode; the marquee shows only
    // once a rectangle is being dragged.
    EXPECT_EQ(PenolithViewModeZoom, canvas->mode());
    EXPECT_TRUE(controller->zoomMarqueeView()->IsHidden());
    // The drag goes from (100, 100) to (150, 130), a rectangle of 50 by 30 points. That is a small
    // part of the view, so zooming onto it must more than double the factor.
    const double before = canvas->currentZoomFactor();
    canvas->MouseDown(MouseEvent(window.Get(), kit::EventType::LeftMouseDown, 100, 100).Get());
    canvas->MouseDragged(MouseEvent(window.Get(), kit::EventType::LeftMouseDragged, 150, 130).Get());
    EXPECT_FALSE(controller->zoomMarqueeView()->IsHidden());
    canvas->MouseUp(MouseEvent(window.Get(), kit::EventType::LeftMouseUp, 150, 130).Get());
    EXPECT_GT(canvas->currentZoomFactor(), before * 2);
    EXPECT_TRUE(controller->zoomMarqueeView()->IsHidden());
    kit::RunLoop_FireDue();
    EXPECT_EQ(PenolithViewModeDraw, canvas->mode());

    // The zoom mode of a held Command key is the keyboard's to end.
    canvas->setMode(PenolithViewModeZoom);
    // The mode was set on the canvas directly, not through startZoomMarqueeMode, so the stop call
    // has no marquee of its own to end and must leave the mode alone.
    controller->stopZoomMarqueeMode();
    kit::RunLoop_FireDue();
    EXPECT_EQ(PenolithViewModeZoom, canvas->mode());
}

TEST_F(ViewControllerTest, MarqueeClickZoomsAboutThePointUnlessTheCanvasRefuses)
{
    StartWindow();
    controller->startZoomMarqueeMode();
    kit::EventFields fields;
    fields.type = kit::EventType::LeftMouseUp;
    fields.locationInWindow = kit::PointMake(200, 150);
    const double before = canvas->currentZoomFactor();
    // A click without a drag counts as a cancelled marquee. It zooms in by a quarter, so a factor
    // of 1.0 would become 1.25, and true reports that the canvas took the zoom.
    EXPECT_TRUE(controller->marqueeCancelledWithEvent(kit::Event::Make(fields, window.Get()).Get()));
    EXPECT_NEAR(before * 1.25, canvas->currentZoomFactor(), 1e-9);
    EXPECT_TRUE(controller->zoomMarqueeView()->IsHidden());

    // With Option held the same click zooms out. The loop first brings the canvas to the factor
    // where canZoomOut turns false, so the call must return false and change nothing.
    fields.modifierFlags = kit::EventModifierFlagOption;
    while (canvas->canZoomOut())
        canvas->zoomOut();
    const double smallest = canvas->currentZoomFactor();
    EXPECT_FALSE(controller->marqueeCancelledWithEvent(kit::Event::Make(fields, window.Get()).Get()));
    EXPECT_DOUBLE_EQ(smallest, canvas->currentZoomFactor());
}

TEST_F(ViewControllerTest, WithoutAnAlertHookTheKitsAlertAnswers)
{
    StartWindow();
    controller->hooks().runAlert = nullptr;
    std::vector<std::string> shown;
    kit::Alert_SetResponder([&shown](kit::Alert* alert) {
        shown.push_back(alert->MessageText());
        return kit::AlertSecondButtonReturn; // "Stay Normal" on the bottom layer
    });
    controller->selectToolFromPalette(Button("watercolor"));
    // The responder holds `shown` by reference, so it is taken out before that vector goes out of
    // scope.
    kit::Alert_SetResponder(nullptr);
    EXPECT_EQ((std::vector<std::string>{"We recommend to use Watercolor on a layer set to Multiply Mode"}), shown);
    EXPECT_EQ(2u, wrapper->numberOfLayers());
    EXPECT_EQ(0, wrapper->layerBlendModeAtIndex(0));
    EXPECT_FALSE(Defaults()->ObjectForKey("waterColorNormalLayerBehaviour"));
}

TEST_F(ViewControllerTest, CanvasHooksAskTheShownController)
{
    PenolithViewEnvironment environment;
    PenolithDrawHandlerServices services;
    // The hooks are filled before a window exists and are not filled again below. They must look
    // up the controller when they are called, since the same ones answer for the window once it is
    // shown.
    PenolithViewController_FillCanvasHooks(&environment, &services);
    ASSERT_TRUE(environment.currentToolName);
    ASSERT_TRUE(services.currentToolPath);
    EXPECT_EQ(nullptr, PenolithViewController_Current());
    // No controller: the process's store and wrapper, nothing opened.
    EXPECT_EQ(PenolithBrushParametersStore::shared()->currentToolName(), environment.currentToolName());
    services.showTextEditorAt(kit::PointMake(10, 10));

    StartWindow();
    EXPECT_EQ(controller.Get(), PenolithViewController_Current());
    EXPECT_EQ("pencil", environment.currentToolName());
    EXPECT_EQ("xmls/pencil.02.xml", services.currentToolPath());
    EXPECT_EQ(wrapper.Get(), services.fillSettingsWrapper());
    wrapper->setGradientActive(true);
    EXPECT_TRUE(services.isGradientActive());
    kit::Size size = environment.documentUserSelectedSize();
    EXPECT_DOUBLE_EQ(400, size.width);

    // Disappearing gives up the place of current controller although the object itself lives on.
    controller->ViewDidDisappear();
    EXPECT_EQ(nullptr, PenolithViewController_Current());
}

} // namespace
