// Helpers of the recording tests: a record handler that keeps every record
// it is handed and may answer "onRecordNeeded", records written as text for
// sequence comparisons, and records built for replay (good ones and faulty
// ones).
#pragma once

#include "api/PenolithEngine.h"
#include "renderer/RecordEvent.h"

#include "support/RecordingHandler.h"

#include "foundation/Data.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace recording_test {

using Bytes = std::vector<uint8_t>;

// Assembles the first four bytes low byte first, the order PutWord writes. A shorter buffer counts
// its missing bytes as zero, so 14 00 (hex) reads as 20 and an empty one as 0.
inline uint32_t FirstWord(const Bytes& bytes)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4 && i < bytes.size(); ++i)
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

// A record handler answering every record method. Records are kept in
// order; "onRecordNeeded" is answered with `userData` (null when
// `answerNull`) unless `answer` is false.
class RecordSink {
public:
    // The callback holds a raw pointer to this sink, so a recording must be stopped before its
    // sink goes out of scope, as RecordStroke does.
    RecordSink() : handler(RecordingHandler::Make())
    {
        handler->onCall = [this](const std::string& method, foundation::Array* arguments) {
            if (method == "onAppendData" && arguments) {
                auto* data = foundation::As<foundation::Data>(arguments->ObjectAtIndex(0));
                // An argument that is no data object still adds an empty record. That keeps one
                // record for each such call, which Transcript relies on when it pairs calls and
                // records by order.
                records.push_back(data ? Bytes(data->Bytes(), data->Bytes() + data->Length()) : Bytes());
            } else if (method == "onRecordNeeded" && answer) {
                // A null answer differs from `answer` being false: here PERecordHandlerReturn is
                // called with nothing, there it is not called at all.
                if (answerNull) {
                    PERecordHandlerReturn(nullptr);
                    return;
                }
                auto data = foundation::Data::Make(userData.data(), userData.size());
                PERecordHandlerReturn(data.Get());
            }
        };
    }
    // A copy would share the handler, whose callback writes into the sink it was made for, so
    // copying is ruled out.
    RecordSink(const RecordSink&) = delete;
    RecordSink& operator=(const RecordSink&) = delete;

    HostObject Object() const { return handler.Get(); }
    const std::vector<std::string>& Lines() const { return handler->lines; }
    void Clear()
    {
        // Calls and records are dropped together; emptying just one would shift the pairing in
        // Transcript.
        handler->lines.clear();
        records.clear();
    }
    // Every record one after the other, as a stream a host would keep.
    Bytes Stream() const
    {
        Bytes stream;
        for (const Bytes& record : records)
            stream.insert(stream.end(), record.begin(), record.end());
        return stream;
    }

    foundation::Ref<RecordingHandler> handler;
    std::vector<Bytes> records;
    Bytes userData;
    bool answer = true;
    bool answerNull = false;
};

// Six significant digits, as "%g" prints them, so the text hides float noise: 0.1f reads "0.1".
inline std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value + 0.0f); // -0 reads as 0
    return text;
}

// One line per record: its type and size and the fields a reader checks.
inline std::string Describe(const Bytes& bytes)
{
    RecordEventStart start{};
    if (!RecordEvent_ReadStart(bytes.data(), static_cast<uint32_t>(bytes.size()), &start))
        return "unreadable " + std::to_string(bytes.size());
    std::ostringstream line;
    // Indexed by the numeric record type, so the order must follow types 0 to 10. Higher types are
    // printed as "type-" and their number.
    const char* const names[] = {"header",       "touch-began",  "touch-moved", "touch-ended",
                                 "stylus-began", "stylus-moved", "stylus-ended", "tap",
                                 "fill",         "erase",        "fill-colour"};
    line << (start.type <= 10 ? names[start.type] : "type-" + std::to_string(start.type)) << " " << start.size;
    // The size the record claims and the bytes it was delivered in are separate facts; when they
    // differ, the line shows both.
    if (start.size != bytes.size())
        line << " (of " << bytes.size() << " bytes)";
    if (start.type == RecordEventType_Header) {
        RecordHeader h;
        RecordEvent_DecodeHeader(bytes.data(), start.size, &h);
        line << " document " << Number(h.documentSize.x) << "x" << Number(h.documentSize.y) << " preset "
             << (h.presetPath[0] ? h.presetPath : "none") << " colour " << Number(h.color[0]) << ","
             << Number(h.color[1]) << "," << Number(h.color[2]) << " alpha " << Number(h.brushAlpha) << " width "
             << Number(h.brushWidth) << " opacity " << Number(h.opacity) << " angle " << Number(h.brushAngle)
             << " mode " << h.compositingMode;
    } else if (start.type >= RecordEventType_TouchBegan && start.type <= RecordEventType_StylusEnded) {
        RecordTouch t;
        RecordEvent_DecodeTouch(bytes.data(), start.size, start.type, &t);
        line << " at " << Number(t.point.x) << "," << Number(t.point.y) << " time " << t.timestamp << " speed "
             << Number(t.speed);
        // The enclosing branch already ends at StylusEnded, so this lower bound alone picks out
        // the three stylus types.
        if (start.type >= RecordEventType_StylusBegan)
            line << " pressure " << Number(t.pressure) << " altitude " << Number(t.altitudeAngle) << " azimuth "
                 << Number(t.azimuth.x) << "," << Number(t.azimuth.y);
        if (start.type == RecordEventType_StylusBegan)
            line << " pencil " << t.pencil;
        if (start.type == RecordEventType_TouchBegan || start.type == RecordEventType_StylusBegan)
            line << " user " << t.userDataLength;
    } else if (start.type == RecordEventType_Tap) {
        Point p;
        RecordEvent_DecodeTap(bytes.data(), start.size, &p);
        line << " at " << Number(p.x) << "," << Number(p.y);
    }
    // Fills, erases, colour fills and unknown types reach this point with only their type and size
    // in the line.
    return line.str();
}

// The handler's calls with each "onAppendData" replaced by its record's text.
inline std::vector<std::string> Transcript(const RecordSink& sink)
{
    std::vector<std::string> lines;
    // Advances only when a record is used, so the n-th "onAppendData" line takes the n-th record.
    // Should the records run out, the line stays as it was logged.
    size_t next = 0;
    for (const std::string& line : sink.Lines()) {
        if (line.rfind("onAppendData", 0) == 0 && next < sink.records.size())
            lines.push_back(Describe(sink.records[next++]));
        else
            lines.push_back(line);
    }
    return lines;
}

// Blank lines are skipped, so a fixture may use them for spacing. A file that can't be opened
// gives an empty list, which then fails against any transcript that has lines.
inline std::vector<std::string> ExpectedTranscript(const std::string& name)
{
    std::ifstream in(std::string(PENOLITH_TEST_FIXTURES_DIR) + "/recording/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// Copies just the `size` bytes in use, so the result outlives the local RecordEvent it came from.
inline Bytes Encoded(const RecordEvent& record)
{
    return Bytes(record.bytes, record.bytes + record.size);
}

// Settings not given are plain: alpha, width and opacity are 1, the angle is 0, and without `rgb`
// the colour stays black.
inline Bytes HeaderRecord(Point documentSize, const char* preset = "", const float rgb[3] = nullptr)
{
    RecordHeader header{};
    header.documentSize = documentSize;
    // The struct was zeroed and the copy stops one short of the slot, so a path that is too long
    // is cut and still ends in a NUL.
    std::strncpy(header.presetPath, preset, sizeof header.presetPath - 1);
    if (rgb)
        std::memcpy(header.color, rgb, sizeof header.color);
    header.brushAlpha = header.brushWidth = header.opacity = 1.0f;
    RecordEvent record;
    RecordEvent_Init(&record, RecordEventType_Header, 1);
    RecordEvent_EncodeHeader(&record, header);
    return Encoded(record);
}

// Speed, pressure and the angles stay zero. The length field takes the full size of `userData`
// even where the copy below stops at the slot's end.
inline Bytes TouchRecord(uint32_t type, Point at, int64_t timestamp, const Bytes& userData = {})
{
    RecordTouch touch{};
    touch.point = at;
    touch.timestamp = timestamp;
    touch.userDataLength = static_cast<uint32_t>(userData.size());
    // The check keeps an empty vector's pointer, which may be null, away from memcpy.
    if (!userData.empty())
        std::memcpy(touch.userData, userData.data(), std::min<size_t>(userData.size(), sizeof touch.userData));
    RecordEvent record;
    RecordEvent_Init(&record, type, 1);
    RecordEvent_EncodeTouch(&record, touch);
    return Encoded(record);
}

inline Bytes TapRecord(Point at)
{
    RecordEvent record;
    RecordEvent_Init(&record, RecordEventType_Tap, 1);
    RecordEvent_EncodeTap(&record, at);
    return Encoded(record);
}

// Overwrites four bytes in place, low byte first: 5000 becomes 88 13 00 00 in hex. The buffer is
// not grown or checked, so `offset + 4` must lie within it.
inline void PutWord(Bytes* bytes, size_t offset, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        (*bytes)[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// PEReplay of the bytes as one data object.
inline long Replay(const Bytes& bytes, HostObject handler = nullptr)
{
    // The local reference keeps the object alive for the whole call. The answer is the number of
    // bytes stepped over, 0 when the buffer holds no whole record.
    auto data = foundation::Data::Make(bytes.data(), bytes.size());
    return PEReplay(data.Get(), handler);
}

} // namespace recording_test
