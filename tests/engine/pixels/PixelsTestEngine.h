// PixelsTestEngine: a small document on the headless context for the pixel
// import and export, paper and colour tests, driven through the public
// functions, with a recording handler whose data arguments are kept.
//
// Layer pixels are painted and read straight through GL (Paint and Read of
// EngineDocumentTest, rows from the bottom, as GL keeps them); what the
// engine sends is top row first.
#pragma once

#include "api/PenolithEngine.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/Layers.h"
#include "runtime/Array.h"
#include "runtime/HostData.h"
#include "runtime/Layer.h"
#include "runtime/Lock.h"
#include "runtime/UndoStack.h"
#include "renderer/StackLayerElement.h"

#include "support/EngineUndoDocumentTest.h"
#include "support/GLTestView.h"
#include "support/LogCapture.h"
#include "support/RecordingHandler.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using Pixels = std::vector<uint8_t>;

// One callback with its data argument's bytes (when it had one).
struct Answer {
    std::string line;     // as RecordingHandler writes it
    bool hasData = false; // a data object, not the null marker
    Pixels bytes;
};

class PixelsTest : public EngineUndoDocumentTest {
protected:
    static constexpr int Width = 64;
    static constexpr int Height = 48;

    PixelsTest() : EngineUndoDocumentTest(Width, Height) {}

    void SetUp() override
    {
        EngineUndoDocumentTest::SetUp();
        if (HasFatalFailure())
            return;
        handler = RecordingHandler::Make();
        handler->onCall = [this](const std::string&, foundation::Array* arguments) { Keep(arguments); };
        Frame();
    }

    // Rows turned over: bottom-first GL rows to top-first rows and back.
    static Pixels Flip(const Pixels& pixels, int w, int h)
    {
        Pixels out(pixels.size());
        size_t row = static_cast<size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            std::copy_n(pixels.begin() + static_cast<long>(y * row), row,
                        out.begin() + static_cast<long>((h - 1 - y) * row));
        return out;
    }

    // A pixel of top-first rows.
    static RGBA8 At(const Pixels& pixels, int w, int x, int y)
    {
        size_t i = (static_cast<size_t>(y) * w + x) * 4;
        return RGBA8{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

    static foundation::Ref<foundation::Object> Data(const Pixels& bytes)
    {
        return foundation::Ref<foundation::Object>::Adopt(
            CreateData(nullptr, bytes.data(), static_cast<int32_t>(bytes.size())));
    }

    static foundation::Ref<foundation::String> Text(const char* text)
    {
        return foundation::String::Make(text);
    }

    // A layer of its own size filled with one premultiplied colour,
    // top-first bytes.
    static Pixels Solid(int w, int h, RGBA8 colour)
    {
        Pixels pixels(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = colour.r;
            pixels[i + 1] = colour.g;
            pixels[i + 2] = colour.b;
            pixels[i + 3] = colour.a;
        }
        return pixels;
    }

    void Keep(foundation::Array* arguments)
    {
        Answer answer;
        answer.line = handler->lines.back();
        if (arguments) {
            for (const auto& argument : *arguments) {
                int32_t length = GetLength(nullptr, argument.Get());
                const uint8_t* bytes = GetBytes(nullptr, argument.Get());
                if (bytes) {
                    answer.hasData = true;
                    answer.bytes.assign(bytes, bytes + length);
                }
            }
        }
        answers.push_back(answer);
    }

    foundation::Ref<RecordingHandler> handler;
    std::vector<Answer> answers;
};
