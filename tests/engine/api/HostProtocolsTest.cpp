// The protocol tables: every method is found on a handler that answers it,
// and a handler that answers nothing gets exactly the logged lines the
// tables promise.
#include "api/HostProtocols.h"

#include "support/LogCapture.h"
#include "support/RecordingHandler.h"

#include "foundation/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The protocol tables are checked from both ends: their size and selector spelling are pinned down
// first, then each method in them is looked up on a handler that has everything and on one that
// has nothing. HostProtocols_All gives the array of tables and its length, and
// HostProtocolMethod_Find does the lookup and the logging. The logged lines are part of the
// contract, so they are compared exactly.
TEST(HostProtocols, FourteenNamedProtocolsAndTheUnnamedRequests)
{
    int32_t count = 0;
    const HostProtocol* const* all = HostProtocols_All(&count);
    ASSERT_EQ(count, 15);
    std::set<std::string> names;
    for (int32_t i = 0; i < count; ++i)
        names.insert(all[i]->name);
    // The set drops duplicates, so 15 names from 15 tables means that no two share one.
    EXPECT_EQ(names.size(), 15u);
    EXPECT_TRUE(names.count("PEUndoStackHandler"));
    EXPECT_TRUE(names.count("PEReplayHandler"));
}

TEST(HostProtocols, SelectorsTakeAColonOnlyWithArguments)
{
    EXPECT_EQ(HostProtocolMethod_Selector(HostProtocolMethods::OnPresetLoaded), "onPresetLoaded:");
    // A method without arguments keeps its bare name, while the two that take arguments get one
    // colon at the end.
    EXPECT_EQ(HostProtocolMethod_Selector(HostProtocolMethods::OnPaperSet), "onPaperSet");
    EXPECT_EQ(HostProtocolMethod_Selector(HostProtocolMethods::OnColorMapRawDataReady), "onColorMapRawDataReady:");
}

TEST(HostProtocols, EveryMethodIsFoundOnAHandlerThatAnswersIt)
{
    foundation::AutoreleasePool pool;
    foundation::Ref<RecordingHandler> handler = RecordingHandler::Make();
    int32_t count = 0;
    const HostProtocol* const* all = HostProtocols_All(&count);
    LogCapture log;
    for (int32_t i = 0; i < count; ++i) {
        for (int32_t m = 0; m < all[i]->count; ++m) {
            const HostProtocolMethod& method = *all[i]->methods[m];
            EXPECT_NE(HostProtocolMethod_Find(nullptr, handler.Get(), method), nullptr) << method.name;
        }
    }
    // A successful lookup must be silent, so a single capture covers the whole walk.
    EXPECT_TRUE(log.Messages().empty());
}

TEST(HostProtocols, AHandlerAnsweringNothingLogsOnlyWhereTheTablesSay)
{
    foundation::AutoreleasePool pool;
    foundation::Ref<SilentHandler> handler = SilentHandler::Make();
    // This list is kept by hand, apart from the tables, so changing a method's missing-handler
    // setting there needs the same change here.
    const std::set<std::string> skippedSilently = {"onTesselationNeeded", "onRenderAtPoint", "pushRecord",
                                                   "onAppendData",        "onRecordNeeded",  "undoRecord",
                                                   "redoRecord",          "onReplayNeeded"};
    int32_t count = 0;
    const HostProtocol* const* all = HostProtocols_All(&count);
    for (int32_t i = 0; i < count; ++i) {
        for (int32_t m = 0; m < all[i]->count; ++m) {
            const HostProtocolMethod& method = *all[i]->methods[m];
            SCOPED_TRACE(method.name);
            // A fresh capture for each method, so the messages compared below come from this one
            // lookup.
            LogCapture log;
            EXPECT_EQ(HostProtocolMethod_Find(nullptr, handler.Get(), method), nullptr);
            if (skippedSilently.count(method.name))
                EXPECT_TRUE(log.Messages().empty());
            else
                EXPECT_EQ(log.Messages(),
                          (std::vector<std::string>{"No method \"" + std::string(method.name) + "\" found...\n"}));
        }
    }
}

} // namespace
