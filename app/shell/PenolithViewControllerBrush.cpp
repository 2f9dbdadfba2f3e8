// The brush values of the document window's controller and the on-canvas
// brush editor's drags.
#include "shell/PenolithViewController.h"

#include "panels/tools/PenolithBrushTipProperties.h"

#include "PenolithEngine.h"

#include "foundation/ConsoleLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Just under 8, so that a size of 1.0 still floors to step 7. Sizes 0 to 1 then give the steps 0
// to 7, and widths from 0.5 to 64.
constexpr double PixelatorWidthSteps = 7.99;
// Fill and smudge show a fixed brush sample.
constexpr double FixedSampleDiameter = 32.0;
// Sizes 0 to 1 become fill scales 0.2 to 1.5. The fill pattern picker's code undoes this with its
// own copies of both constants, so they must change together.
constexpr double FillScaleRange = 1.3;
constexpr double FillScaleMinimum = 0.2;
// The watercolor edge keeps its own scale whatever the size.
const char* const WaterColorEdgePreset = "fill.watercolor";

// Cuts the fraction off instead of rounding: 0.999 reads "99%".
std::string WholePercent(double fraction)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(fraction * 100.0));
    return text;
}

// The last component of a path begins with "fill".
bool IsFillPresetPath(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test: "a/fill.b" passes, "fill/b" does not.
    return last.rfind("fill", 0) == 0;
}

double Clamp01(double value) { return std::clamp(value, 0.0, 1.0); }

} // namespace

// The view's width in whole points over the drawable width: a frame 500.6 wide on a 1000 wide
// drawable gives 0.5. Without a view or a drawable width the factor is 1.0, so callers may
// multiply by it at any time.
double PenolithViewController::canvasZoomFactor() const
{
    if (!penolithView_)
        return 1.0;
    const double drawingWidth = penolithView_->drawableSize().width;
    if (drawingWidth <= 0.0)
        return 1.0;
    return std::trunc(penolithView_->currentFrame().size.width) / drawingWidth;
}

// One size drives three things, depending on the tool: the fill scale, the smudge rate or the
// engine's brush width. Only the last two paths reach the engine's width and heed notify; fill
// returns before either.
void PenolithViewController::setBrushSize(double size, bool notify)
{
    foundation::Ref<foundation::Dictionary> properties = currentBrushProperties();
    // The size is kept as given, before any Pixelator stepping, so that passing brushSize_ in
    // again yields the same width.
    brushSize_ = size;
    double value = size;
    // Pixelator widths go in powers of two: size 0.5 gives floor(3.995) = 3, so 2^3 * 0.5 = 4.
    if (PenolithBrushTipProperties_Type(properties.Get()) == "Pixelator")
        value = std::pow(2.0, std::floor(size * PixelatorWidthSteps)) * 0.5;
    const std::string& tool = store_->currentToolName();
    const double zoom = canvasZoomFactor();
    if (tool == "fill") {
        brushSizeInPixels_ = FixedSampleDiameter;
        scaledBrushSizeInPixels_ = FixedSampleDiameter * zoom;
        showBrushSample();
        const auto& edge = wrapper_->fillingEdgePreset();
        // Size 0.5 gives 0.5 * 1.3 + 0.2 = 0.85.
        calibratedFillScale_ = edge && *edge == WaterColorEdgePreset ? 1.0 : value * FillScaleRange + FillScaleMinimum;
        wrapper_->setFillingScale(calibratedFillScale_);
        return;
    }
    // Must come before PEGetBrushWidth below, which reads back the width the engine now holds.
    PESetBrushWidth(static_cast<float>(value), notify);
    // Smudge takes the size as its rate, so the sample keeps a fixed diameter while the rate
    // changes.
    if (tool == "smudge") {
        brushSizeInPixels_ = FixedSampleDiameter;
        smudgeRate_ = value;
    } else {
        brushSizeInPixels_ = PEGetBrushWidth();
    }
    scaledBrushSizeInPixels_ = brushSizeInPixels_ * zoom;
    showBrushSample();
    // Without notify neither the canvas nor its cursor rectangles follow the new size; only the
    // sample does.
    if (notify && penolithView_) {
        penolithView_->SetNeedsDisplay(true);
        if (wrapperCanvas)
            wrapperCanvas->rebuildCursorRects();
    }
}

// The form used while dragging: it leaves the canvas alone and refreshes the panel and editor
// instead. hideBrushEditor makes the notifying call at the end.
void PenolithViewController::setBrushSize(double size)
{
    setBrushSize(size, false);
    reloadDeveloperPanel();
    if (!brushEditorView_->IsHidden())
        showBrushValuesInEditor();
}

// The opacity goes to exactly one of three engine values. The fill test comes first, so a fill
// preset takes the filling opacity even with alpha mapping on. It looks at the preset path,
// whereas setBrushSize looks at the tool name.
void PenolithViewController::setBrushOpacity(double opacity)
{
    brushOpacity_ = opacity;
    if (IsFillPresetPath(wrapper_->currentToolPath()))
        wrapper_->setFillingOpacity(opacity);
    else if (store_->alphaMapping())
        PESetBrushAlpha(static_cast<float>(opacity));
    else
        PESetStrokeOpacity(static_cast<float>(opacity));
    showBrushSample();
    reloadDeveloperPanel();
    if (brushEditorView_ && !brushEditorView_->IsHidden())
        showBrushValuesInEditor();
}

void PenolithViewController::setBrushTextureEnabled(bool enabled)
{
    brushTextureEnabled_ = enabled;
    PESetBrushTextureEnabled(enabled);
}

// The engine holds the complement and no field here keeps the height: a ratio of 0.7 is a height
// of 0.3.
double PenolithViewController::brushTextureHeight() const { return 1.0 - PEGetBrushTextureRatio(); }

void PenolithViewController::setBrushTextureHeight(double height)
{
    PESetBrushTextureRatio(static_cast<float>(1.0 - height));
    reloadDeveloperPanel();
    brushTextureHeightString_ = WholePercent(height);
    if (brushEditorView_ && !brushEditorView_->IsHidden()) {
        if (PenolithLevelIndicatorView* indicator = brushEditorIndicator(PenolithBrushEditorRow::TextureHeight))
            indicator->setValue(height);
    }
}

void PenolithViewController::setBrushContrast(double contrast)
{
    brushContrast_ = contrast;
    PESetDualBrushAlphaModeLevel(static_cast<float>(contrast));
    reloadDeveloperPanel();
    brushContrastString_ = WholePercent(contrast);
    if (brushEditorView_ && !brushEditorView_->IsHidden())
        showBrushValuesInEditor();
}

void PenolithViewController::setBrushCompositingMode(int mode)
{
    brushCompositingMode_ = mode;
    PESetBrushCompositingMode(mode);
}

void PenolithViewController::setBrushColorBlending(bool blending)
{
    brushColorBlending_ = blending;
    PESetColorMixEnabled(blending);
    if (hooks_.updateMenuTitles)
        hooks_.updateMenuTitles();
}

void PenolithViewController::currentFrameWasEdited()
{
    // Only the zoom has changed, so the unscaled size is multiplied again and the engine is not
    // asked: 32 at zoom 0.5 shows as 16.
    scaledBrushSizeInPixels_ = brushSizeInPixels_ * canvasZoomFactor();
    showBrushSample();
}

// Draws from brushOpacity_ and scaledBrushSizeInPixels_, so callers set those first.
void PenolithViewController::showBrushSample()
{
    if (!brushSampleView_)
        return;
    brushSampleView_->SetAlphaValue(brushOpacity_);
    brushSampleView_->setDiameter(scaledBrushSizeInPixels_);
}

void PenolithViewController::reloadDeveloperPanel()
{
    if (hooks_.reloadDeveloperBrushPanel)
        hooks_.reloadDeveloperBrushPanel(this);
}

// --- The on-canvas brush editor ------------------------------------------------

bool PenolithViewController::isBrushEditorHidden() { return brushEditorView_->IsHidden(); }

// Leaves exactly one of the three size rows visible; text counts as fill. All three display the
// same brushSize_.
void PenolithViewController::showSizeRowForTool(const std::string& tool)
{
    const bool fill = tool == "fill" || tool == "text";
    const bool smudge = tool == "smudge";
    brushEditorRow(PenolithBrushEditorRow::FillScale)->SetHidden(!fill);
    brushEditorRow(PenolithBrushEditorRow::SmudgeRate)->SetHidden(!smudge);
    brushEditorRow(PenolithBrushEditorRow::Size)->SetHidden(fill || smudge);
}

void PenolithViewController::showBrushEditorRows(bool textureMode)
{
    brushEditorRow(PenolithBrushEditorRow::TextureHeight)->SetHidden(!textureMode);
    brushEditorRow(PenolithBrushEditorRow::Contrast)->SetHidden(!textureMode);
    brushEditorRow(PenolithBrushEditorRow::Opacity)->SetHidden(textureMode);
    if (textureMode) {
        brushEditorRow(PenolithBrushEditorRow::Size)->SetHidden(true);
        brushEditorRow(PenolithBrushEditorRow::FillScale)->SetHidden(true);
        brushEditorRow(PenolithBrushEditorRow::SmudgeRate)->SetHidden(true);
    } else {
        showSizeRowForTool(currentSelectedToolName_);
    }
}

// Any kind other than 0 is the texture mode. If the editor is already open, only the rows and the
// mode switch: the drag bases stay as they were.
void PenolithViewController::showBrushEditor(int kind)
{
    showBrushEditorRows(kind != 0);
    currentBrushEditorMode_ = kind ? 1 : 0;
    if (!brushEditorView_->IsHidden())
        return;
    // The kit reports no pointer position outside events: the overlay
    // opens where it was last placed.
    takeBrushEditorBases();
    // Filled in before the view is unhidden, so it does not appear with old values.
    showBrushValuesInEditor();
    brushEditorView_->SetHidden(false);
}

void PenolithViewController::hideBrushEditor()
{
    brushEditorView_->SetHidden(true);
    // The drags changed the size without notifying, so the same size is set once more to redraw
    // the canvas and the cursor.
    setBrushSize(brushSize_, true);
    storeCurrentToolParameters();
}

// Drag deltas are added to these values, which stay fixed until the editor is next opened or an
// edit break comes.
void PenolithViewController::takeBrushEditorBases()
{
    baseBrushSize = brushSize_;
    baseBrushOpacity = brushOpacity_;
    baseBrushTextureHeight = brushTextureHeight();
    baseBrushContrast = brushContrast_;
}

// A value held within an indicator's range (0 .. 1 without one).
static double ClampToIndicator(const PenolithLevelIndicatorView* indicator, double value)
{
    return indicator ? std::clamp(value, indicator->minValue(), indicator->maxValue()) : Clamp01(value);
}

// The delta is the whole distance from the base, not a step since the last call. From a base of
// 0.4, deltas of 0.1 and then 0.25 give 0.5 and then 0.65.
void PenolithViewController::brushEditorHorizontalDelta(double delta)
{
    foundation::ConsoleDebugLog("%s : delta = %f", "-[PenolithViewController brushEditorHorizontalDelta:]", delta);
    // The Size row's range bounds the value even when the fill scale or smudge row is the one
    // showing.
    if (currentBrushEditorMode_ == 0)
        setBrushSize(ClampToIndicator(brushEditorIndicator(PenolithBrushEditorRow::Size), baseBrushSize + delta));
    else if (currentBrushEditorMode_ == 1)
        setBrushTextureHeight(Clamp01(baseBrushTextureHeight + delta));
}

void PenolithViewController::brushEditorVerticalDelta(double delta)
{
    foundation::ConsoleDebugLog("%s : delta = %f", "-[PenolithViewController brushEditorVerticalDelta:]", delta);
    if (currentBrushEditorMode_ == 0)
        setBrushOpacity(ClampToIndicator(brushEditorIndicator(PenolithBrushEditorRow::Opacity), baseBrushOpacity + delta));
    else if (currentBrushEditorMode_ == 1)
        setBrushContrast(Clamp01(baseBrushContrast + delta));
}

// Later deltas count from the values reached so far, so a new drag must start again from zero.
void PenolithViewController::brushEditorEditBreak() { takeBrushEditorBases(); }

void PenolithViewController::showBrushValuesInEditor()
{
    // Values outside an indicator's range are left out by the indicator.
    const auto show = [this](PenolithBrushEditorRow row, double value) {
        // Every row is updated, hidden ones too, so switching modes needs no refresh. A row
        // without an indicator is skipped.
        if (PenolithLevelIndicatorView* indicator = brushEditorIndicator(row))
            indicator->setValue(value);
    };
    show(PenolithBrushEditorRow::Size, brushSize_);
    show(PenolithBrushEditorRow::FillScale, brushSize_);
    show(PenolithBrushEditorRow::SmudgeRate, brushSize_);
    show(PenolithBrushEditorRow::Opacity, brushOpacity_);
    show(PenolithBrushEditorRow::TextureHeight, brushTextureHeight());
    show(PenolithBrushEditorRow::Contrast, brushContrast_);
}
