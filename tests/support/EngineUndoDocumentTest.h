// EngineUndoDocumentTest: the EngineDocumentTest fixture with the undo
// stack's reports recorded.
//
// Set-up installs `undoReports` (owned by the fixture) as the undo-stack
// handler before any frame runs; it runs no frame itself. Tear-down frees
// what a test left queued, disables and resets the undo manager (one frame
// to apply it), lets the handler go and waits for the layer snapshot writer
// to stop, then tears the document down.
#pragma once

#include "api/PenolithEngine.h"
#include "renderer/StackLayerElement.h"
#include "runtime/Thread.h"

#include "support/EngineDocumentTest.h"
#include "support/QueueReset.h"
#include "support/RecordingHandler.h"

#include "foundation/Ref.h"
#include "foundation/StandardDirectories.h"

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

class EngineUndoDocumentTest : public EngineDocumentTest {
protected:
    using EngineDocumentTest::EngineDocumentTest;

    void SetUp() override;
    void TearDown() override;

    // Bounded poll: the snapshot writer stops itself once its queue is
    // empty. False when it is still running after about ten seconds.
    static bool WaitForWriter();

    // The undo reports, group addresses replaced by "group#<address>".
    std::vector<std::string> Reports() const;

    // The names of the snapshot writer's files ("stack#...") in the
    // temporary directory, in directory order.
    static std::vector<std::string> SnapshotFiles();

    foundation::Ref<RecordingHandler> undoReports;
};

inline void EngineUndoDocumentTest::SetUp()
{
    EngineDocumentTest::SetUp();
    if (HasFatalFailure())
        return;
    undoReports = RecordingHandler::Make();
    PESetUndoStackHandler(undoReports.Get());
}

inline void EngineUndoDocumentTest::TearDown()
{
    QueueReset();
    PEDisableUndoStack(false);
    PEInitUndoManager();
    Frame();
    PESetUndoStackHandler(nullptr);
    WaitForWriter();
    EngineDocumentTest::TearDown();
}

inline bool EngineUndoDocumentTest::WaitForWriter()
{
    for (int i = 0; i < 5000; ++i) {
        if (!UndoStackLayer_Thread || !Thread_IsStarted(UndoStackLayer_Thread))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

inline std::vector<std::string> EngineUndoDocumentTest::Reports() const
{
    std::vector<std::string> lines;
    static const std::regex group("group#0x[0-9a-f]+");
    for (const std::string& line : undoReports->lines)
        lines.push_back(std::regex_replace(line, group, "group#<address>"));
    return lines;
}

inline std::vector<std::string> EngineUndoDocumentTest::SnapshotFiles()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(foundation::TemporaryDirectory())) {
        std::string name = entry.path().filename().string();
        if (name.rfind("stack#", 0) == 0)
            names.push_back(name);
    }
    return names;
}
