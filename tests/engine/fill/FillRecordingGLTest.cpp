// The fill family in the stroke record stream: each call is recorded while
// a recording runs, and a replayed record fills as the call did.
#include "FillTestSupport.h"

#include "support/RecordingHandler.h"

#include "foundation/Data.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fill_test {
namespace {

class FillRecording : public FillTest {
protected:
    void TearDown() override
    {
        // The handler's callback holds this and appends to records, so recording must end while
        // the fixture still exists.
        PEStopRecord();
        FillTest::TearDown();
    }

    // Keeps every record the handler is sent.
    void StartRecording()
    {
        handler = RecordingHandler::Make();
        handler->onCall = [this](const std::string& method, foundation::Array* arguments) {
            if (method != "onAppendData" || !arguments || arguments->Count() != 1)
                return;
            // The bytes are copied into a vector, so a record stays readable after the callback
            // returns.
            auto* data = static_cast<foundation::Data*>(arguments->ObjectAtIndex(0));
            const auto* bytes = static_cast<const uint8_t*>(data->Bytes());
            records.emplace_back(bytes, bytes + data->Length());
        };
        PEStartRecord(handler.Get());
        // Drops whatever starting the recording itself sent, so that records[0] belongs to the
        // first call under test.
        records.clear();
    }

    // The type is a little-endian 32-bit number at bytes 8 to 11: 0A 00 00 00 reads as 10. A
    // record too short to hold it gives 0xFFFFFFFF, which matches no type expected here.
    static uint32_t TypeOf(const std::vector<uint8_t>& record)
    {
        return record.size() >= 12 ? static_cast<uint32_t>(record[8] | record[9] << 8 | record[10] << 16 |
                                                           record[11] << 24)
                                   : 0xFFFFFFFFu;
    }

    foundation::Ref<RecordingHandler> handler;
    std::vector<std::vector<uint8_t>> records;
};

TEST_F(FillRecording, EachCallIsRecordedWithItsTypeAndSize)
{
    StartRecording();
    PEFillLayerWithColor(1, 0.5f, 0.5f, 0.5f);
    ASSERT_EQ(records.size(), 1u) << "a fill with colour goes without the header";
    EXPECT_EQ(TypeOf(records[0]), 10u);
    EXPECT_EQ(records[0].size(), 28u);
    records.clear();
    PEFillLayerWithColorAtPosition(1, 4, 4, 1, 0, 1, nullptr, nullptr, nullptr);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(TypeOf(records[0]), 0u) << "the header first";
    EXPECT_EQ(TypeOf(records[1]), 8u);
    EXPECT_EQ(records[1].size(), 1600u);
    records.clear();
    PEEraseLayerAtPosition(1, 4, 4, 0.25f);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(TypeOf(records[1]), 9u);
    EXPECT_EQ(records[1].size(), 28u);
    Frame();
}

TEST_F(FillRecording, AReplayedFillRecordFillsTheLayerAsTheCallDid)
{
    StartRecording();
    PEFillLayerWithColor(1, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(records.size(), 1u);
    std::vector<uint8_t> fillWithColor = records[0];
    // Recording ends before the replay, so the replayed fill is not recorded in turn.
    PEStopRecord();
    Frame();

    // Red paint replaces the result of the original call, so black at (0, 0) can only come from
    // the replay.
    SetPicture(1, {"RRRR", "RRRR"}, {{'R', {255, 0, 0, 255}}});
    auto data = foundation::Data::Make(fillWithColor.data(), fillWithColor.size());
    // The return value equals the size of the one 28-byte record, so all of it was consumed.
    EXPECT_EQ(PEReplay(data.Get(), nullptr), 28);
    Frame();
    EXPECT_EQ(At(1, 0, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(At(1, 6, 0), (Pixel{0, 0, 0, 0}));
}

} // namespace
} // namespace fill_test
