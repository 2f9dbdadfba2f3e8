// Test bench of the document's file steps against the recording fake
// engine: the document's three containers, a canvas that notes what it is
// asked in the journal of the fake's calls (its forced frames run a fake
// frame), encoded test images and small metadata builders.
#pragma once

#include "documents/document/PenolithDocumentCanvas.h"
#include "documents/document/PenolithDocumentFiles.h"

#include "app/canvas/RecordingCanvas.h"
#include "fakepe/FakePE.h"
#include "support/ConsoleLogCapture.h"

#include "canvas/PenolithEngineWrapper.h"
#include "foundation/Array.h"
#include "foundation/Data.h"
#include "foundation/Dictionary.h"
#include "foundation/Number.h"
#include "foundation/String.h"
#include "kit/Clock.h"
#include "kit/Image.h"
#include "kit/RunLoop.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

class RecordingDocumentCanvas final : public PenolithDocumentCanvas {
public:
    // Both canvases note into the same journal, so a test can check the order of calls across the
    // two. The journal is borrowed and must outlive this object.
    explicit RecordingDocumentCanvas(CanvasJournal* journal) : journal(journal), frames(journal) {}

    kit::Size drawableSize() const override { return drawable; }
    void setConfiguredDrawableSize(kit::Size size) override
    {
        // The request is only noted; `drawable` keeps the value the test gave it. The casts drop
        // the fraction, so 2880.0 by 1800.0 reads "2880 x 1800" rather than with the six decimals
        // to_string gives a double.
        journal->Note("canvas setConfiguredDrawableSize " + std::to_string(static_cast<long>(size.width)) + " x " +
                      std::to_string(static_cast<long>(size.height)));
    }
    PenolithEngineWrapperCanvas* engineCanvas() override { return &frames; }

    kit::Size drawable;

private:
    CanvasJournal* journal;
    RecordingCanvas frames;
};

// The document's containers, owned by the bench.
struct TestDocumentFiles {
    foundation::Ref<foundation::Dictionary> metaDataDict = foundation::Dictionary::Make();
    foundation::Ref<foundation::Dictionary> imageNamesDict = foundation::Dictionary::Make();
    foundation::Ref<foundation::Array> modifiedLayers = foundation::Array::Make();

    // Passes pointers to the bench's own containers, not copies, so `Bytes` and `Modified` see
    // what the file steps change. The bench must stay alive while the result is in use.
    PenolithDocumentFiles Files() const
    {
        return PenolithDocumentFiles{metaDataDict.Get(), imageNamesDict.Get(), modifiedLayers.Get()};
    }
    foundation::Data* Bytes(const std::string& name) const
    {
        return foundation::As<foundation::Data>(imageNamesDict->ObjectForKey(name));
    }
    // Keeps the array's order and its duplicates: layer 2 noted twice gives {2, 2}. Each element
    // must be a Number, as the cast's result is used unchecked.
    std::vector<long long> Modified() const
    {
        std::vector<long long> indices;
        for (const auto& element : *modifiedLayers)
            indices.push_back(foundation::As<foundation::Number>(element.Get())->LongLongValue());
        return indices;
    }
};

// Fake engine, virtual time, a wrapper of the test's own.
class DocumentFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake engine is reset before the wrapper is made, so the wrapper starts on a fresh
        // engine.
        FakePE_Reset();
        kit::RunLoop_Reset();
        kit::Clock_UseVirtualTime(1000.0);
        wrapper = PenolithEngineWrapper::make();
        // Drops whatever was noted during set-up, so a test's journal starts with its own calls.
        journal.Take();
    }
    void TearDown() override
    {
        // The run loop, the clock and the fake engine are process-wide; they are put back so that
        // nothing pending reaches the next test.
        kit::RunLoop_Reset();
        kit::Clock_UseRealTime();
        FakePE_Reset();
    }

    // Declared before the canvas, which keeps a pointer to it: members are destroyed in reverse
    // order, so the journal outlives the canvas.
    CanvasJournal journal;
    RecordingDocumentCanvas canvas{&journal};
    foundation::Ref<PenolithEngineWrapper> wrapper;
    TestDocumentFiles document;
};

// Encoded pixels of one colour (straight alpha).
inline foundation::Ref<foundation::Data> TestImageBytes(int width, int height, QColor color, const char* format = "png")
{
    // This format stores colour unmultiplied, so a half-transparent red keeps its red at 255. The
    // format argument below selects the encoding, and the result is null when no image could be
    // made.
    QImage pixels(width, height, QImage::Format_RGBA8888);
    pixels.fill(color);
    foundation::Ref<kit::Image> image = kit::Image::Make(pixels);
    return image ? image->EncodedData(format) : nullptr;
}

// Use this one for fractional values such as opacity and `TestInteger` for whole ones such as the
// compositing mode, so that the stored number has the matching type.
inline foundation::Ref<foundation::Number> TestNumber(double value) { return foundation::Number::MakeDouble(value); }
inline foundation::Ref<foundation::Number> TestInteger(long long value)
{
    return foundation::Number::MakeLongLong(value);
}

inline foundation::Ref<foundation::Array> TestArray(std::vector<foundation::Ref<foundation::Object>> elements)
{
    foundation::Ref<foundation::Array> array = foundation::Array::Make();
    for (const auto& element : elements)
        array->AddObject(element.Get());
    return array;
}

// One "Layers" entry; an empty file leaves File out.
inline foundation::Ref<foundation::Dictionary> TestLayerEntry(double opacity, bool hidden, long long mode,
                                                              const std::string& file, bool alphaLocked = false)
{
    // With an empty file name the entry has four keys: Opacity, Hidden, CompositingMode and
    // AlphaLocked.
    foundation::Ref<foundation::Dictionary> entry = foundation::Dictionary::Make();
    entry->SetObjectForKey(TestNumber(opacity).Get(), "Opacity");
    entry->SetObjectForKey(foundation::Number::MakeBool(hidden).Get(), "Hidden");
    entry->SetObjectForKey(TestInteger(mode).Get(), "CompositingMode");
    entry->SetObjectForKey(foundation::Number::MakeBool(alphaLocked).Get(), "AlphaLocked");
    if (!file.empty())
        entry->SetObjectForKey(foundation::String::Make(file).Get(), "File");
    return entry;
}

// The decoded pixel at (x, y), unpremultiplied.
inline QColor TestPixel(const foundation::Data* bytes, int x, int y)
{
    foundation::Ref<kit::Image> image =
        bytes ? kit::Image::MakeFromData(bytes->Bytes(), bytes->Length()) : foundation::Ref<kit::Image>();
    // Null or undecodable bytes give an invalid colour, which equals no valid one, so a comparison
    // fails instead of crashing.
    if (!image)
        return QColor();
    // QColor's equality also compares the colour model, so the pixel is brought to RGB before a
    // test compares it.
    return image->Pixels().pixelColor(x, y).toRgb();
}
