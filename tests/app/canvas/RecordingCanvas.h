// RecordingCanvas: a canvas for the engine wrapper and the undo manager that
// writes what it is asked into one journal with the fake engine's calls, in
// the order both happened. Its synchronous draws run a fake engine frame, as
// the real canvas's draws run PEOnDrawFrame.
#pragma once

#include "canvas/PenolithEngineWrapperCanvas.h"

#include "fakepe/FakePE.h"

#include "kit/Window.h"

#include <functional>
#include <string>
#include <vector>

class CanvasJournal {
public:
    // Moves the fake's calls recorded so far into the journal, then the line.
    void Note(const std::string& line)
    {
        Drain();
        lines.push_back(line);
    }
    void Drain()
    {
        for (std::string& call : FakePE_TakeCalls())
            lines.push_back(std::move(call));
    }
    std::vector<std::string> Take()
    {
        Drain();
        return std::exchange(lines, {});
    }

private:
    std::vector<std::string> lines;
};

class RecordingCanvas final : public PenolithEngineWrapperCanvas {
public:
    explicit RecordingCanvas(CanvasJournal* journal) : journal(journal) {}

    void setNeedsDisplay() override { journal->Note("canvas setNeedsDisplay"); }
    void displayNow() override { Draw("canvas displayNow"); }
    void markLayerDirty() override { Draw("canvas markLayerDirty"); }
    void markDocumentDirty() override { Draw("canvas markDocumentDirty"); }
    void rebuildCursorRects() override { journal->Note("canvas rebuildCursorRects"); }
    void setMode(int mode) override { journal->Note("canvas setMode " + std::to_string(mode)); }
    void createStickerFromCurrentLayer() override { journal->Note("canvas createStickerFromCurrentLayer"); }
    kit::Color currentColor() const override { return color; }
    kit::Window* window() const override { return hostWindow; }

    kit::Color color = kit::Color{0.0, 0.0, 0.0, 1.0};
    kit::Window* hostWindow = nullptr;
    // Runs inside each synchronous draw, after the frame (may be empty).
    std::function<void(const std::string& what)> onDraw;

private:
    void Draw(const std::string& what)
    {
        journal->Note(what);
        PEOnDrawFrame();
        journal->Drain();
        if (onDraw)
            onDraw(what);
    }

    CanvasJournal* journal;
};
