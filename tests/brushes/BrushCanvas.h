// BrushCanvas: a document on the headless context that a brush test paints
// on as a painter does: a tool's preset loaded with PELoadPreset (its answer
// applied as the document window applies it: the preset's own width and alpha
// become the brush settings), a paper
// set with PESetPaper, a colour chosen, strokes given as tablet samples
// (PEOnStylusTouch*, one frame per few samples, timestamps in ms), wet
// paint dried with PEDryMainLayer; the view read back as RGBA, top row
// first, and written as a PNG beside the build's resources folder.
#pragma once

#include "support/EngineDocumentTest.h"

#include <cstdint>
#include <string>
#include <vector>

struct BrushSample {
    float x, y;
    long time; // ms
    float pressure;
};

using BrushStroke = std::vector<BrushSample>;

// Every tool of the palette with its number of sizes; the asset path of a
// size (index from 1).
struct BrushTool {
    const char* name;
    int sizes;
};
const std::vector<BrushTool>& BrushCanvas_Tools();
std::string BrushCanvas_PresetPath(const char* tool, int size);

// A straight stroke from (x0, y0) to (x1, y1) at speed px/s, one sample
// every step px, pressure from p0 to p1 along it.
BrushStroke BrushCanvas_Line(float x0, float y0, float x1, float y1, float speed, float p0, float p1,
                             float step = 4.0f);

struct BrushPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // top row first

    double Luminance(int x, int y) const;
    // How much more yellow than blue the 5 x 5 patch around (x, y) is.
    double Yellowness(int x, int y) const;
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    // Mean and variance of the luminance over a rectangle.
    void Statistics(int x, int y, int w, int h, double* mean, double* variance) const;
    // Writes the picture (made opaque) as build/<name>; answers the path or "".
    std::string Write(const std::string& name) const;
};

class BrushCanvas : public EngineDocumentTest {
protected:
    BrushCanvas(int width, int height) : EngineDocumentTest(width, height) {}

    void SetUp() override;
    void TearDown() override;

    // Loads the preset; true when the engine answered onPresetLoaded with
    // its loaded flag set.
    bool Load(const std::string& presetPath);
    // The default paper of a new document ("Small Grain").
    void SetDefaultPaper();
    void SetColor(float r, float g, float b);
    // Draws the stroke with the tablet path and lets it commit.
    void Draw(const BrushStroke& stroke);
    // Dries wet paint (edge darkening where the preset asks for it).
    void Dry();
    BrushPicture Picture();
    void Frames(int count);
};

// A canvas of kWidth x kHeight on the default paper. What a test drew stays
// in the build folder to be looked at, as PictureName().png.
class DefaultPaperCanvas : public BrushCanvas {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;

    DefaultPaperCanvas() : BrushCanvas(kWidth, kHeight) {}

    void SetUp() override;
    void TearDown() override;
    // The picture's file name without ".png": the test's own.
    virtual std::string PictureName() const = 0;
};
