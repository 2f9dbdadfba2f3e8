// Layer operations end to end against the fake engine, written as a
// readable log and compared with tests/fixtures/canvas/layer-operations.txt:
// the wrapper's operation, the engine calls it made, the records the engine
// reports for it in the next frame (scripted here as the engine stacks them),
// then undo and redo through the undo manager with the records reported
// back. After each step the log shows `layersInfo`, the current layer and
// the document's modified layers, so that the wrapper can be seen staying in
// step with the engine.
#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithUndoManager.h"

#include "LayersInfoLog.h"
#include "RecordingCanvas.h"
#include "fakepe/FakePE.h"

#include "foundation/Array.h"
#include "foundation/Dictionary.h"
#include "foundation/Number.h"
#include "kit/Clock.h"
#include "kit/RunLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using foundation::Array;
using foundation::Dictionary;
using foundation::Number;
using foundation::Ref;

namespace {

using Names = std::vector<std::string>;

// Drives one wrapper and one undo manager through a sequence of steps and appends what each step
// did to a single log. The fake engine, the run loop and the clock are global, so only one
// Scenario may exist at a time. It hands out the addresses of its own members, so it must also
// stay where it was constructed.
class Scenario {
public:
    Scenario()
    {
        // The global state is cleared before the wrapper exists, so nothing left by an earlier
        // test can reach it.
        FakePE_Reset();
        kit::RunLoop_Reset();
        kit::Clock_UseVirtualTime(0.0);
        wrapper = PenolithEngineWrapper::make();
        modified = Array::Make();
        // The provider returns the same array object on each call. The wrapper and the log
        // therefore look at one list, and it has to be emptied in place rather than replaced.
        wrapper->setModifiedLayersProvider([this] { return modified.Get(); });
        wrapper->setViewToRefresh(&canvas);
        wrapper->setReady(true);
        manager = std::make_unique<PenolithUndoManager>(wrapper.Get());
        manager->setView(&canvas);
        // Drops the calls made during set-up, so they cannot appear in the first logged step.
        journal.Take();
    }
    ~Scenario()
    {
        // The wrapper was given the address of a member, so the canvas is detached before the
        // members are destroyed.
        wrapper->setViewToRefresh(nullptr);
        kit::RunLoop_Reset();
        kit::Clock_UseRealTime();
        FakePE_Reset();
    }

    std::string Log() const { return log.str(); }

    void Title(const std::string& title) { log << "\n== " << title << "\n"; }

    // Starts a scenario with `count` layers. Each `setUp` function runs on every entry, so one
    // meant for a single layer has to test the index itself.
    void Configure(uint64_t count, uint64_t current, std::vector<std::function<void(Dictionary*, uint64_t)>> setUp = {})
    {
        wrapper->configureNumberOfLayers(count);
        wrapper->setCurrentLayerIndex(current);
        for (uint64_t i = 0; i < count; ++i)
            for (auto& set : setUp)
                set(Entry(i), i);
        // Configuring may mark layers and call the engine. Clearing both lists here lets the first
        // operation show only its own effects.
        modified->RemoveAllObjects();
        journal.Take();
        log << "configure " << count << " layers, current " << current << "\n";
        Show();
    }

    // The wrapper's operation, its engine calls, then the next frame with the
    // records the engine stacks for it.
    void Operation(const std::string& title, const std::function<void()>& operation, const Names& stacked)
    {
        log << title << "\n";
        operation();
        // The calls must be logged before the frame, because Frame empties the journal without
        // printing it.
        Calls();
        for (const std::string& name : stacked)
            FakePE_ScriptUndoEvent(FakePEUndoEvent::Stack, name);
        // A frame runs even when no records are stacked, so a refused operation still logs its
        // unchanged state.
        Frame("stack", stacked);
    }

    // Undo (or redo) through the undo manager; the engine reports `records`
    // in the order given while it runs the step.
    void Step(bool undo, const Names& records)
    {
        log << (undo ? "undo" : "redo") << "\n";
        // The script has to be in place before the manager is called, because the records are sent
        // while the engine handles the request. It holds its own copy of `records`, so it stays
        // valid after the caller's list is gone. No frame is needed afterwards.
        FakePE_SetRequestScript(undo ? "PEUndo" : "PERedo", [records, undo](const FakePERequest&) {
            for (const std::string& name : records)
                FakePE_SendUndoEvent(undo ? FakePEUndoEvent::Undo : FakePEUndoEvent::Redo, name);
        });
        if (undo)
            manager->undo();
        else
            manager->redo();
        Calls();
        log << "  " << (undo ? "undone:" : "redone:");
        for (const std::string& name : records)
            log << " " << name;
        log << "\n";
        Show();
    }

    void Save()
    {
        // Empties the list as a saved document would, so the next step's modified line shows only
        // what that step marks.
        modified->RemoveAllObjects();
        log << "saved\n";
    }

    // Returns a borrowed entry; `i` must be below the number of layers.
    Dictionary* Entry(uint64_t i) { return foundation::As<Dictionary>(wrapper->layersInfo()->ObjectAtIndex(i)); }

    PenolithEngineWrapper* Wrapper() { return wrapper.Get(); }

private:
    void Frame(const char* word, const Names& names)
    {
        PEOnDrawFrame();
        // The frame's own calls are discarded here, or they would turn up in the next step's calls
        // line.
        journal.Take();
        log << "  " << word << ":";
        for (const std::string& name : names)
            log << " " << name;
        log << "\n";
        Show();
    }

    // The engine calls and canvas requests since the last step, without the
    // wrapper's drying checks and callbacks (tested elsewhere).
    void Calls()
    {
        log << "  calls:";
        for (const std::string& call : journal.Take()) {
            // Taking the journal empties it, so a call is logged at most once. `rfind("->", 0) ==
            // 0` is a prefix test: it matches only text that starts with the arrow.
            if (call == "PEIsMainLayerWet()" || call == "PEStickerExists()" || call.rfind("->", 0) == 0 ||
                call == "PEOnDrawFrame()")
                continue;
            log << " " << call << ";";
        }
        log << "\n";
    }

    void Show()
    {
        log << "  layers:";
        Array* info = wrapper->layersInfo();
        for (size_t i = 0; i < info->Count(); ++i) {
            auto* entry = foundation::As<Dictionary>(info->ObjectAtIndex(i));
            auto* name = foundation::As<Number>(entry->ObjectForKey(std::string_view("name")));
            // An entry without the test's key prints as "new". In the first scenario layer 1
            // starts as `1[L1 hidden 80.0000011920929% mode 1]`.
            log << " " << i << "[" << (name ? "L" + std::to_string(name->LongLongValue()) + " " : "new ")
                << LayersInfoLog_Entry(entry) << "]";
        }
        log << "\n  current: " << wrapper->currentLayerIndex() << "\n  modified:" << LayersInfoLog_Modified(modified.Get())
            << "\n";
    }

    // The order of these members matters. The canvas takes the journal's address, and destruction
    // runs upwards, so the manager goes before the wrapper it points to, and the wrapper before
    // its canvas.
    CanvasJournal journal;
    RecordingCanvas canvas{&journal};
    Ref<PenolithEngineWrapper> wrapper;
    Ref<Array> modified;
    std::unique_ptr<PenolithUndoManager> manager;
    std::ostringstream log;
};

// Entries named L0, L1, ... (a key of the test's own: the layer's identity,
// which the engine's records do not carry and a restored entry lacks).
void Named(Dictionary* entry, uint64_t i)
{
    entry->SetObjectForKey(Number::MakeLongLong(static_cast<long long>(i)).Get(), "name");
}

// All scenarios share one wrapper, undo manager and log, so their order is part of the expected
// text.
void Scenarios(Scenario& s)
{
    s.Title("delete a layer below the current one, undo, redo");
    s.Configure(4, 2, {Named, [](Dictionary* entry, uint64_t i) {
                           if (i == 1) {
                               entry->SetObjectForKey(Number::MakeBool(true).Get(), PenolithLayerInfoHiddenKey);
                               // This is 0.8 as a 32-bit float, 0.800000011920929, times 100. The
                               // bits of that float read as an integer are 1061997773, the number
                               // in the opacity records below.
                               entry->SetObjectForKey(Number::MakeDouble(80.0000011920929).Get(),
                                                      PenolithLayerInfoOpacityKey);
                               entry->SetObjectForKey(Number::MakeLongLong(1).Get(), PenolithLayerInfoBlendModeKey);
                           }
                       }});
    s.Operation("delete layer 1", [&] { s.Wrapper()->deleteLayerAtIndex(1); },
                {"layer#1#0", "hideLayer#1#1#1", "setLayerCompositingMode#1#1#1",
                 "setLayerOpacity#1#1061997773#1061997773", "deleteLayer#1", "group#0x10"});
    // Undo reports the records backwards: deleteLayer comes first, so the layer exists again
    // before its opacity, mode and visibility are restored. The group record comes last in both
    // directions.
    s.Step(true, {"deleteLayer#1", "setLayerOpacity#1#1061997773#1061997773", "setLayerCompositingMode#1#1#1",
                  "hideLayer#1#1#1", "layer#1#0", "group#0x10"});
    s.Save();
    s.Step(false, {"layer#1#0", "hideLayer#1#1#1", "setLayerCompositingMode#1#1#1",
                   "setLayerOpacity#1#1061997773#1061997773", "deleteLayer#1", "group#0x10"});

    s.Title("delete the current top layer");
    // The current index is the last one, so it no longer exists once that layer is deleted.
    s.Configure(3, 2, {Named});
    s.Operation("delete layer 2", [&] { s.Wrapper()->deleteLayerAtIndex(2); },
                {"layer#2#0", "hideLayer#2#0#0", "setLayerCompositingMode#2#0#0",
                 "setLayerOpacity#2#1065353216#1065353216", "deleteLayer#2", "group#0x20"});

    s.Title("add a layer while the brush composites, undo, redo");
    s.Configure(2, 1, {Named});
    s.Wrapper()->setBrushCompositingModeProvider([] { return 5; });
    s.Operation("add layer", [&] { s.Wrapper()->addLayer(); },
                {"addLayer#2048#1536", "setLayerCompositingMode#2#0#1", "group#0x30"});
    s.Step(true, {"setLayerCompositingMode#2#0#1", "addLayer#2048#1536", "group#0x30"});
    s.Step(false, {"addLayer#2048#1536", "setLayerCompositingMode#2#0#1", "group#0x30"});
    // The wrapper is shared, so a provider left in place would still be set in the scenarios that
    // follow.
    s.Wrapper()->setBrushCompositingModeProvider(nullptr);

    s.Title("merge down, undo");
    // The layer merged into is hidden and the one above it is not, so the two layers' records
    // differ: `hideLayer#2#1#1` against `hideLayer#3#0#0`.
    s.Configure(5, 4, {Named, [](Dictionary* entry, uint64_t i) {
                           if (i == 2)
                               entry->SetObjectForKey(Number::MakeBool(true).Get(), PenolithLayerInfoHiddenKey);
                       }});
    s.Operation("merge layer 3 down", [&] { s.Wrapper()->mergeLayerDownAtIndex(3); },
                {"layer#3#0", "hideLayer#3#0#0", "setLayerCompositingMode#3#0#0",
                 "setLayerOpacity#3#1065353216#1065353216", "layer#2#0", "hideLayer#2#1#1",
                 "setLayerCompositingMode#2#0#0", "setLayerOpacity#2#1065353216#1065353216", "mergeLayer#3#2",
                 "group#0x40"});
    // Again the reverse of the stacked order: the merge first, then the settings of layer 2, then
    // those of layer 3.
    s.Step(true, {"mergeLayer#3#2", "setLayerOpacity#2#1065353216#1065353216", "setLayerCompositingMode#2#0#0",
                  "hideLayer#2#1#1", "layer#2#0", "setLayerOpacity#3#1065353216#1065353216",
                  "setLayerCompositingMode#3#0#0", "hideLayer#3#0#0", "layer#3#0", "group#0x40"});

    s.Title("duplicate, move, flip; a bad index changes nothing");
    s.Configure(3, 1, {Named});
    s.Operation("duplicate layer 1", [&] { s.Wrapper()->duplicateLayerAtIndex(1); }, {"duplicateLayer#1"});
    s.Save();
    s.Operation("move layer 0 to 3", [&] { s.Wrapper()->moveLayerFrom(0, 3); }, {"move#0#3"});
    s.Step(true, {"move#0#3"});
    s.Save();
    s.Operation("flip layer 2", [&] { s.Wrapper()->flipLayerAtIndex(2, true); }, {"flipLayerH#2"});
    // The duplicate made four layers, indices 0 to 3, and the move was undone, so 4 is just past
    // the end. No records are scripted for this step or the next.
    s.Operation("duplicate layer 4", [&] { s.Wrapper()->duplicateLayerAtIndex(4); }, {});
    s.Operation("move layer 1 to 9", [&] { s.Wrapper()->moveLayerFrom(1, 9); }, {});
}

TEST(LayerOperationsLog, MatchesTheExpectedScenarios)
{
    Scenario scenario;
    Scenarios(scenario);
    std::string path = std::string(PENOLITH_TEST_FIXTURES_DIR) + "/canvas/layer-operations.txt";
    // A file that cannot be opened reads as empty text, which never equals the log, so a missing
    // fixture fails the test too.
    std::string expected = LayersInfoLog_ReadFile(path);
    if (expected != scenario.Log()) {
        // The whole log is written out, so it can be compared with the fixture in a diff tool.
        std::string actualPath = ::testing::TempDir() + "layer-operations.actual.txt";
        std::ofstream(actualPath) << scenario.Log();
        ADD_FAILURE() << "the log differs from " << path << "; this run's log is in " << actualPath;
    }
}

} // namespace
