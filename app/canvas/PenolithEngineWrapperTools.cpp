// The engine wrapper's tool selection, preset loading and paper.
#include "canvas/PenolithEngineWrapper.h"

#include "canvas/PenolithPresetPath.h"

#include "PenolithEngine.h"

#include "foundation/Array.h"
#include "foundation/ConsoleLog.h"
#include "foundation/Number.h"
#include "foundation/String.h"

using foundation::Array;
using foundation::Number;
using foundation::Object;
using foundation::Ref;

namespace {

double NumberAt(const Array* values, size_t index)
{
    const Number* number = values ? foundation::As<Number>(values->ObjectAtIndex(index)) : nullptr;
    return number ? number->DoubleValue() : 0.0;
}

} // namespace

void PenolithEngineWrapper::selectToolNamed(std::string_view tool, bool isDev, uint64_t brushSizeIndex,
                                            Object* loadHandler)
{
    // The development flag picks a user-defaults category, which is one and
    // the same store in this system: nothing to select.
    (void)isDev;
    long patternMode = 0;
    if (tool == "fill")
        patternMode = patternModeProvider ? patternModeProvider() : 0;
    if (!PenolithPresetPath_KeepsGradientMode(tool))
        setGradientActive(false);
    currentToolPath_ = PenolithPresetPath_ForTool(tool, brushSizeIndex, patternMode);
    selectToolAtPath(currentToolPath_, loadHandler);

    if (currentToolPath_ != PenolithPresetPathPatternPreset)
        return;
    // Drawing with patterns: the stroke textures are the chosen patterns and
    // the stroke opacity is the fill opacity.
    redraw();
    drawNow();
    std::string textures = PenolithPresetPath_PatternTextures(fillingImageNames_.Get());
    PESetStrokeOpacity(static_cast<float>(fillingOpacity_));
    Ref<foundation::String> list = textures.empty() ? nullptr : foundation::String::Make(textures);
    PESetPaperTextures(list.Get());
}

void PenolithEngineWrapper::selectToolAtPath(const std::string& presetPath, Object* loadHandler)
{
    if (PEStickerExists())
        applyPendingSticker();

    auto load = [this, &presetPath, loadHandler] {
        if (canvas)
            canvas->setMode(0);
        Ref<foundation::String> path = foundation::String::Make(presetPath);
        PELoadPreset(path.Get(), loadHandler);
        redraw();
        drawNow();
    };
    // Loading a preset may make the engine dry the wet layer; a drying that
    // darkens edges takes a while, so it runs behind the activity window.
    bool wet = PEDryMainLayerUsesEdgeDarkening() && PEIsMainLayerWet();
    if (PenolithPresetPath_LoadShowsIndicator(presetPath, wet))
        displayActivityIndicatorAndRun(load);
    else
        load();
}

void PenolithEngineWrapper::setPaper(std::string_view paperName, Object* handler)
{
    PenolithPaperFiles files = PenolithPresetPath_PaperFiles(paperName);
    Ref<foundation::String> paper = foundation::String::Make(files.paperImage);
    Ref<foundation::String> alphaGrain = foundation::String::Make(files.alphaGrain);
    Ref<foundation::String> colorGrain = foundation::String::Make(files.colorGrain);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    PESetPaper(paper.Get(), white, alphaGrain.Get(), colorGrain.Get(), handler ? handler : this, false);
}

void PenolithEngineWrapper::onPaperSet(Object* arguments)
{
}

void PenolithEngineWrapper::onPresetLoaded(Object* arguments)
{
    const Array* values = foundation::As<Array>(arguments);
    if (NumberAt(values, 0) == 0.0) {
        foundation::ConsoleLog("The previous load failed. Maybe the same xml was requested?");
        return;
    }
    foundation::ConsoleDebugLog(
        "The previous load passed with these values:\nalpha = %f\nopacity = %f\nwidth = %f\ncompositingMode = "
        "%d\ndried = %d",
        NumberAt(values, 1), NumberAt(values, 2), NumberAt(values, 3), static_cast<int>(NumberAt(values, 4)),
        static_cast<int>(NumberAt(values, 5)));
}
