// The undo manager forwards to the engine and brings the canvas, the
// document's change count and the delayed drying up to date, in order.
#include "canvas/PenolithUndoManager.h"

#include "WrapperVirtualTimeTest.h"
#include "fakepe/FakePE.h"
#include "support/ConsoleLogCapture.h"

#include "foundation/Array.h"
#include "kit/Clock.h"
#include "kit/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

using Lines = std::vector<std::string>;

// The journal takes engine calls, canvas calls, wrapper events and the handler's notes into one
// list, so the tests can compare the order across all of them.
class PenolithUndoManagerTest : public WrapperVirtualTimeTest {
protected:
    PenolithUndoManagerTest() : WrapperVirtualTimeTest(0.0) {}

    void SetUp() override
    {
        WrapperVirtualTimeTest::SetUp();
        modified = foundation::Array::Make();
        wrapper->setModifiedLayersProvider([this] { return modified.Get(); });
        wrapper->setReady(true);
        manager = std::make_unique<PenolithUndoManager>(wrapper.Get());
        manager->setView(&canvas);
        manager->setChangeCountHandler(
            [this](int kind) { journal.Note("document change " + std::to_string(kind)); });
        FakePE_TakeCalls();
    }

    Ref<foundation::Array> modified;
    std::unique_ptr<PenolithUndoManager> manager;
};

TEST_F(PenolithUndoManagerTest, UndoAndRedoRunInOrderWithTheEngineStepInsideTheDraw)
{
    // The script runs when the engine carries out the queued undo, which is in the draw and not in
    // the PEUndo call. The event tells the wrapper to take back the hiding of layer 1.
    FakePE_SetRequestScript("PEUndo", [](const FakePERequest&) {
        FakePE_SendUndoEvent(FakePEUndoEvent::Undo, "hideLayer#1#0#1");
    });
    wrapper->setLayerHidden(true, 1, false);
    journal.Take();
    manager->undo();
    // The event must come after PEOnDrawFrame and before the change count. An undo is reported as
    // kind 1, a redo further down as kind 5. The question about the wet layer comes last and
    // belongs to the drying.
    EXPECT_EQ(journal.Take(),
              (Lines{"canvas setMode 0", "PEUndo()", "canvas setNeedsDisplay", "canvas markDocumentDirty",
                     "PEOnDrawFrame()", "-> <PenolithEngineWrapper> onUndoStackUndoEvent: [text(hideLayer#1#0#1)]",
                     "document change 1", "PEIsMainLayerWet()"}));
    // The wrapper reverted its layer information inside the draw.
    EXPECT_FALSE(wrapper->isLayerHiddenAtIndex(1));

    manager->redo();
    Lines redo = journal.Take();
    ASSERT_GE(redo.size(), 3u);
    EXPECT_EQ(redo[1], "PERedo()");
    EXPECT_NE(std::find(redo.begin(), redo.end(), "document change 5"), redo.end());
}

// The first drying is due at 2.0 s. The undo at 1.5 s moves it to 3.5 s, so nothing may have dried
// at 2.5 s, and it must have happened by 3.6 s.
TEST_F(PenolithUndoManagerTest, AnUndoPostponesTheDryingThatWasDue)
{
    FakePE_SetAnswer("PEIsMainLayerWet", {1});
    FakePE_SetAnswer("PEGetAutoDryTimer", {2});
    wrapper->scheduleDry();
    kit::RunLoop_RunFor(1.5);
    manager->undo();
    journal.Take();
    // Empties the journal when asked, so each call covers the time since the previous one.
    auto dried = [this] {
        Lines calls = journal.Take();
        return std::find(calls.begin(), calls.end(), "PEDryMainLayer()") != calls.end();
    };
    kit::RunLoop_RunFor(1.0); // past the first request's time
    EXPECT_FALSE(dried());
    kit::RunLoop_RunFor(1.1); // the request made by the undo
    EXPECT_TRUE(dried());
}

TEST_F(PenolithUndoManagerTest, CanUndoAndCanRedoAskTheEngineAndLog)
{
    ConsoleLogCapture log;
    FakePE_SetAnswer("PECanUndo", {1});
    EXPECT_TRUE(manager->canUndo());
    EXPECT_FALSE(manager->canRedo());
    EXPECT_EQ(FakePE_TakeCalls(), (Lines{"PECanUndo()", "PECanRedo()"}));
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_NE(log.Messages()[0].find("canUndo"), std::string::npos);
    EXPECT_NE(log.Messages()[1].find("canRedo"), std::string::npos);
}

TEST_F(PenolithUndoManagerTest, WithoutACanvasTheEngineStillQueuesTheStep)
{
    manager->setView(nullptr);
    manager->undo();
    // No canvas entries and no PEOnDrawFrame, since nothing draws. The step therefore stays
    // queued, as the pending count shows, while the document still hears of the change.
    EXPECT_EQ(journal.Take(), (Lines{"PEUndo()", "document change 1", "PEIsMainLayerWet()"}));
    EXPECT_EQ(FakePE_PendingCount(), 1u);
}

} // namespace
