// Tool selection and tool presets of the document window's controller.
#include "shell/PenolithViewController.h"

#include "shell/PenolithDocumentToolbar.h"

#include "panels/tools/PenolithBrushPickerViewController.h"
#include "panels/tools/PenolithBrushTipProperties.h"
#include "panels/tools/PenolithImageResource.h"

#include "PenolithEngine.h"

#include "foundation/Array.h"
#include "foundation/ConsoleLog.h"
#include "foundation/Number.h"
#include "foundation/String.h"
#include "foundation/UserDefaults.h"
#include "kit/Clock.h"
#include "kit/RunLoop.h"
#include "kit/Window.h"

#include <algorithm>
#include <cmath>
#include <string>

using foundation::Dictionary;
using foundation::Ref;

namespace {

// A second eraser selection sooner than this erases the current layer.
constexpr double EraserDoubleSelectionTime = 0.25;
// The watercolor size that needs no layer-mode advice.
constexpr uint64_t WaterColorSizeWithoutAdvice = 4;
// The blend mode given to setLayerBlendMode for the watercolor layers. checkLayerModeForWaterColor
// treats mode 0 as the one that calls for advice.
constexpr int MultiplyMode = 1;
// The remembered answers of the watercolor alert.
constexpr long long WaterColorAsk = 0;
// The answers are kept in the user defaults, so these numbers must not be renumbered: a remembered
// choice would then mean another one.
constexpr long long WaterColorStayNormal = 1;
constexpr long long WaterColorSetMultiply = 2;
constexpr long long WaterColorNewLayer = 3;
// The pixel widths of a Pixelator are powers of two over this range of the
// relative size.
constexpr double PixelatorWidthSteps = 7.99;
// The fill scale's range over the relative size: scale = size x 1.3 + 0.2.
constexpr double FillScaleRange = 1.3;
// Sizes from 0 to 1 thus cover scales from 0.2 to 1.5. onPresetLoaded uses the inverse to get back
// from a scale to a size.
constexpr double FillScaleMinimum = 0.2;
// The warm-up stroke lies this far above the drawing (backing pixels).
constexpr float WarmUpStrokeY = -1000.0f;
const char* const ResetPresetPath = "xmls/debug.xml";

// The engine's preset answer: [loaded, alpha, opacity, width, mode, dried].
struct PresetAnswer {
    // Says that the answer had all six numbers; loaded is the engine's own word on the preset.
    // Both must be true before the other fields are used.
    bool valid = false;
    bool loaded = false;
    double alpha = 0.0;
    double opacity = 0.0;
    double width = 0.0;
    int compositingMode = 0;
    bool dried = false;
};

const foundation::Number* NumberAt(const foundation::Array* array, size_t index)
{
    // A missing array and an entry that is no number both give null, so the reader needs only one
    // test for each entry.
    return array ? foundation::As<foundation::Number>(array->ObjectAtIndex(index)) : nullptr;
}

PresetAnswer ReadPresetAnswer(foundation::Object* arguments)
{
    PresetAnswer answer;
    const foundation::Array* array = foundation::As<foundation::Array>(arguments);
    const foundation::Number* numbers[6];
    // All six entries are checked before any is used, so a malformed answer comes back with its
    // initial values and valid false, never half filled.
    for (size_t index = 0; index < 6; ++index) {
        numbers[index] = NumberAt(array, index);
        if (!numbers[index])
            return answer;
    }
    answer.valid = true;
    answer.loaded = numbers[0]->BoolValue();
    answer.alpha = numbers[1]->DoubleValue();
    answer.opacity = numbers[2]->DoubleValue();
    answer.width = numbers[3]->DoubleValue();
    answer.compositingMode = numbers[4]->IntValue();
    answer.dried = numbers[5]->BoolValue();
    return answer;
}

double Clamp01(double value) { return std::clamp(value, 0.0, 1.0); }

bool HasKey(const Dictionary* dictionary, const char* key)
{
    // Tells a missing key from a stored zero, which the parsed values alone would not show.
    return dictionary && dictionary->ObjectForKey(key) != nullptr;
}

} // namespace

// The selection routine shared by palette, menu and toolbar. It records the tool in the store,
// asks for its preset, and then handles the quick second press of the eraser. A null button is
// ignored, which lets callers pass a remembered button that may not exist yet.
void PenolithViewController::selectToolFromPalette(PenolithPaletteToolButton* button)
{
    if (!button)
        return;
    const std::string tool = button->toolName();
    // Remembered for reloadTool, which runs the whole selection again with this button.
    selectedToolButton_ = button;

    // An open text is ended before the store and the engine are given another tool. Selecting the
    // text tool again leaves the editor open.
    if (tool != "text" && textEditorPresenter_ && textEditorPresenter_->isEditorOpen() &&
        textEditorPresenter_->editor())
        textEditorPresenter_->editor()->endTextEditing();

    toolsPaletteController_->toggleTool(button);
    // The old name must be saved before it is overwritten. Going from pencil to smudge leaves
    // "pencil" as the previous tool.
    previousSelectedToolName_ = currentSelectedToolName_;
    currentSelectedToolName_ = tool;

    if (tool == "pastel") {
        foundation::UserDefaults::Standard()->SetIntegerForKey(3, PenolithHelpNewPastelKey);
        foundation::UserDefaults::Standard()->Synchronize();
        hideNewPastelTool();
    }

    showSizeRowForTool(tool);
    // Fill and text both use the fill pattern picker, so it opens for either unless it is on
    // screen already; any other tool closes it. The return from a double eraser press sets
    // selectingLastTool, which keeps the picker from popping up.
    if (tool == "fill" || tool == "text") {
        const bool onScreen = hooks_.isFillPatternPickerOnScreen && hooks_.isFillPatternPickerOnScreen();
        if (!selectingLastTool && !onScreen && hooks_.showFillPatternPicker)
            hooks_.showFillPatternPicker(button);
    } else if (hooks_.closeFillPatternPicker && hooks_.isFillPatternPickerOnScreen &&
               hooks_.isFillPatternPickerOnScreen()) {
        hooks_.closeFillPatternPicker();
    }

    const uint64_t sizes = button->nbOfBrushTips();
    uint64_t size;
    // The hook may choose the size itself. Without it the button's default is used, cut to the
    // number of tips: a default of 8 with 6 tips gives 6.
    if (hooks_.configureBrushTipPalette) {
        size = hooks_.configureBrushTipPalette(tool, sizes, button->defaultBrushSize());
    } else {
        size = std::min(sizes, button->defaultBrushSize());
        wrapper_->setMaxBrushSizeIndexForCurrentTool(sizes);
    }

    // The store must be up to date before selectToolNamed below, because onPresetLoaded reads the
    // tool's name, size and alpha mapping from it to find the stored brush parameters.
    store_->setCurrentToolName(tool);
    store_->setCurrentBrushSizeIndex(size);
    store_->setAlphaMapping(button->alphaMapping());
    toolSelectedByUser = true;
    wrapper_->selectToolNamed(tool, false, size, this);

    if (tool == "watercolor" && size != WaterColorSizeWithoutAdvice) {
        // The completion holds a counted reference, so the controller is still there when the help
        // is closed later. Without a help hook the layer check runs at once.
        Ref<PenolithViewController> self = foundation::RetainRef(this);
        auto completion = [self]() { self->checkLayerModeForWaterColor(); };
        if (hooks_.showHelp)
            hooks_.showHelp("help.watercolor", 0, completion, false);
        else
            completion();
    }
    if (hooks_.markMenuItemAsSelectedForToolName)
        hooks_.markMenuItemAsSelectedForToolName(tool);
    // Every way of choosing a tool ends here, so the window's toolbar
    // follows them all.
    if (kit::Window* window = view_ ? view_->GetWindow() : nullptr)
        PenolithDocumentToolbar_ShowTool(foundation::As<Toolbar>(window->GetToolbar()), tool);

    // Two selections of the eraser in quick succession erase the layer. After a press at 10.00
    // seconds, one at 10.20 erases, while one at 10.30 only starts a new wait.
    if (button->canErase()) {
        const double now = kit::Clock_Now();
        if (eraserSelectedDate && std::fabs(now - *eraserSelectedDate) < EraserDoubleSelectionTime) {
            PEEraseLayer(PEGetLayerIndex(), true);
            selectingLastTool = true;
            // This nested call brings back the last drawing tool. Its button cannot erase, so the
            // call takes the other branch and clears the eraser's time, and a third quick press
            // does not erase again.
            selectToolFromPalette(lastSelectedTool_);
            selectingLastTool = false;
            if (penolithView_)
                penolithView_->markLayerDirty();
        } else {
            eraserSelectedDate = now;
        }
    } else {
        // Any other tool in between breaks the pair, so going from the eraser to a brush and back
        // within the time erases nothing.
        eraserSelectedDate.reset();
        // Smudge and cutter are not remembered, like the erasing tools, so returning to the last
        // tool always leads to one that applies colour.
        if (tool != "smudge" && tool != "cutter")
            lastSelectedTool_ = button;
    }
}

void PenolithViewController::selectToolFromMenu(const std::string& toolName)
{
    // Buttons are found by the name they carry at the moment; a name no button has selects
    // nothing.
    PenolithPaletteToolButton* button = paletteButtonWithName(toolName);
    // The shared fill and text button may carry the other name just now.
    if (!button && toolName == "fill")
        button = paletteButtonWithName("text");
    if (button)
        selectToolFromPalette(button);
}

void PenolithViewController::selectToolFromToolbar(foundation::Object* sender)
{
    // An empty answer means the sender stands for no tool, and the selection stays as it is.
    const std::string tool = PenolithDocumentToolbar_ToolOfItem(sender);
    if (!tool.empty())
        selectToolFromMenu(tool);
}

void PenolithViewController::selectPreviousTool()
{
    // The selection below makes the present tool the previous one, so repeated calls go back and
    // forth between two tools. The name is empty until a second tool has been chosen.
    if (previousSelectedToolName_.empty())
        return;
    if (PenolithPaletteToolButton* button = paletteButtonWithName(previousSelectedToolName_))
        selectToolFromPalette(button);
}

// Runs the full selection again, so the preset is requested anew and the picker and size row are
// brought up to date too.
void PenolithViewController::reloadTool() { selectToolFromPalette(selectedToolButton_); }

void PenolithViewController::fillPatternPickerDidSelectTool(const std::string& toolName)
{
    // One button serves both tools. It is looked up under the other tool's name and then changed
    // over, so if it already carries the wanted name nothing is found and nothing happens.
    PenolithPaletteToolButton* button = nullptr;
    if (toolName == "fill") {
        button = paletteButtonWithName("text");
        if (button) {
            button->setOffImage(PenolithImageResource_Named("fill.off.flat").Get());
            button->setAlternateImage(PenolithImageResource_Named("fill.on.flat").Get());
            // The name has to change before the selection below, which takes the tool from
            // button->toolName().
            button->setToolName("fill");
        }
    } else if (toolName == "text") {
        button = paletteButtonWithName("fill");
        if (button) {
            button->setOffImage(PenolithImageResource_Named("text.off.flat").Get());
            button->setAlternateImage(PenolithImageResource_Named("text.on.flat").Get());
            button->setToolName("text");
        }
    }
    if (button)
        selectToolFromPalette(button);
}

void PenolithViewController::selectBrushSizeFromMenu(uint64_t sizeIndex)
{
    // The highest index itself is allowed: with a maximum of 6, size 6 is taken and 7 is ignored
    // without any change to the marks.
    if (sizeIndex > wrapper_->maxBrushSizeIndexForCurrentTool())
        return;
    if (hooks_.markBrushButtonAsSelectedForSize)
        hooks_.markBrushButtonAsSelectedForSize(sizeIndex);
    pickerBrushPicked(currentSelectedToolName_, sizeIndex, false);
    if (hooks_.markMenuItemAsSelectedForBrushSizeIndex)
        hooks_.markMenuItemAsSelectedForBrushSizeIndex(sizeIndex);
}

void PenolithViewController::pickerBrushPicked(const std::string& toolName, uint64_t sizeIndex, bool devPalette)
{
    // As in selectToolFromPalette, the store is written before the preset is requested, so that
    // the parameters looked up later belong to the new size.
    store_->setCurrentBrushSizeIndex(sizeIndex);
    store_->setCurrentPaletteIsDev(devPalette);
    toolSelectedByUser = true;
    wrapper_->selectToolNamed(toolName, devPalette, sizeIndex, this);
    if (hooks_.setSelectedBrushTipSizeForTool)
        hooks_.setSelectedBrushTipSizeForTool(toolName, devPalette, sizeIndex);
}

void PenolithViewController::pickerCompositingModeChanged(const std::string&, int mode)
{
    // The mode is applied to the brush first, because storeCurrentToolParameters saves the brush's
    // present values. The tool's name is not needed, since both act on the current tool.
    setBrushCompositingMode(mode);
    storeCurrentToolParameters();
}

void PenolithViewController::pickerDidRequestDry() { wrapper_->dryIfNeeded(); }

void PenolithViewController::pickerBrushPicked(PenolithBrushPickerViewController* picker, const std::string& toolName,
                                               uint64_t size)
{
    // A null picker counts as the ordinary palette, not the developer one.
    pickerBrushPicked(toolName, size, picker && picker->isDevPalette());
}

void PenolithViewController::pickerCompositingModeChanged(PenolithBrushPickerViewController*,
                                                          const std::string& toolName, int mode)
{
    pickerCompositingModeChanged(toolName, mode);
}

void PenolithViewController::pickerDidRequestDry(PenolithBrushPickerViewController*) { pickerDidRequestDry(); }

Ref<Dictionary> PenolithViewController::currentBrushProperties() const
{
    const uint64_t size = store_->currentBrushSizeIndex();
    // The hook's answer replaces the lookup entirely, even when it is null. The lookup is used
    // only when no hook is set.
    if (hooks_.brushProperties)
        return hooks_.brushProperties(size);
    PenolithBrushTipLookups lookups;
    lookups.localizedString = hooks_.localizedString;
    return PenolithBrushTipProperties_ForTool(store_->currentToolName(), size, lookups);
}

// Settles the brush after the engine has read a preset. Values come from the preset, then from the
// user's stored set, then from the special cases for fill, Pixelator and preset_. Only then do the
// setters apply them, so a later source overrides an earlier one.
void PenolithViewController::onPresetLoaded(foundation::Object* arguments)
{
    // Keeps the controller alive to the end of the method, even if one of the hooks called below
    // lets go of the last other reference.
    Ref<PenolithViewController> keep = foundation::RetainRef(this);
    // Cleared before the first return, so that a failed load ends the user's selection as well.
    toolSelectedByUser = false;
    const PresetAnswer answer = ReadPresetAnswer(arguments);
    if (!answer.valid || !answer.loaded) {
        foundation::ConsoleLog("%s : The previous load failed. Maybe the same xml was requested?",
                               "-[PenolithViewController onPresetLoaded:]");
        // After a failure the brush keeps its present values, and only the cursor is rebuilt.
        if (wrapperCanvas)
            wrapperCanvas->rebuildCursorRects();
        return;
    }

    double alpha = answer.alpha;
    double opacity = answer.opacity;
    double width = answer.width;
    int mode = answer.compositingMode;
    // These four have no initial value; each of the two branches below must set all of them.
    bool textureEnabled;
    double textureHeight;
    double contrast;
    bool colorBlending;
    const bool alphaMapping = store_->alphaMapping();

    if (Ref<Dictionary> stored = store_->brushParametersForCurrentTool()) {
        // The stored opacity replaces only the value the tool works with: alpha under alpha
        // mapping, opacity otherwise. The other one keeps the preset's value. Both stored numbers
        // are held to the range 0 to 1.
        const PenolithBrushParameterValues values = PenolithBrushParametersStore::valuesOf(stored.Get());
        (alphaMapping ? alpha : opacity) = Clamp01(values.opacity);
        width = Clamp01(values.relativeSize);
        // A stored set without this key would read as some default mode, so the preset's own mode
        // is kept instead.
        if (HasKey(stored.Get(), PenolithBrushParameterCompositingModeKey))
            mode = static_cast<int>(values.compositingMode);
        textureEnabled = values.textureEnabled;
        textureHeight = values.texture;
        contrast = values.contrast;
        colorBlending = values.colorBlending;
        foundation::ConsoleDebugLog("%s : restored brush opacity and width from user settings",
                               "-[PenolithViewController onPresetLoaded:]");
    } else {
        textureEnabled = PEIsBrushTextureEnable();
        // The engine's ratio runs the other way from the height used here: a ratio of 0.3 becomes
        // a height of 0.7.
        textureHeight = 1.0 - PEGetBrushTextureRatio();
        contrast = PEGetDualBrushAlphaModeLevel();
        PenolithBrushParameterValues first;
        first.opacity = alphaMapping ? alpha : opacity;
        first.relativeSize = width;
        first.textureEnabled = textureEnabled;
        first.texture = textureHeight;
        first.contrast = contrast;
        // The stored mode is unsigned, so a negative one is saved as 0 instead of wrapping round
        // to a huge number.
        first.compositingMode = mode > 0 ? static_cast<uint64_t>(mode) : 0;
        first.colorBlending = true;
        // The same values are saved as the current ones and as the defaults. Later changes replace
        // only the current ones, which is what lets setCurrentToolDefaults find its way back.
        store_->setBrushParametersForCurrentTool(PenolithBrushParametersStore::createBrushParameters(first, first).Get());
        colorBlending = true;
    }

    // Fill keeps its opacity and scale in the wrapper, so these win over the stored ones. A scale
    // of 0.85 gives the size (0.85 - 0.2) / 1.3 = 0.5.
    if (store_->currentToolName() == "fill") {
        opacity = wrapper_->fillingOpacity();
        width = (wrapper_->fillingScale() - FillScaleMinimum) / FillScaleRange;
    }

    Ref<Dictionary> properties = currentBrushProperties();
    if (PenolithBrushTipProperties_Type(properties.Get()) == "Pixelator") {
        // The size follows from the tip's width in pixels and overrides a stored one. 16 pixels
        // give (4 + 1) / 7.99, about 0.63, and 1 pixel gives 1 / 7.99, about 0.13.
        const float pixels = PenolithBrushTipProperties_Number(properties.Get(), PenolithBrushPropertyWidthKey);
        // A preset without a width has no level to find: the size stays.
        if (pixels > 0.0f)
            width = (std::log2(static_cast<double>(pixels)) + 1.0) / PixelatorWidthSteps;
    }
    // A preset_ of 1 takes the high values and -1 the low ones; any other value changes nothing.
    // This comes last because it scales the width found so far.
    if (preset_ == 1 || preset_ == -1) {
        const float factor = PenolithBrushTipProperties_Number(
            properties.Get(), preset_ == 1 ? PenolithBrushPropertyHighWidthKey : PenolithBrushPropertyLowWidthKey);
        const float level = PenolithBrushTipProperties_Number(
            properties.Get(), preset_ == 1 ? PenolithBrushPropertyHighOpacityKey : PenolithBrushPropertyLowOpacityKey);
        // Both numbers must be above -1, or neither is applied. With a factor of 1.5 a width of
        // 0.5 becomes 0.75, while the level replaces the opacity outright.
        if (factor > -1.0f && level > -1.0f) {
            width *= factor;
            alpha = opacity = level;
        }
    }

    // Only one of the two is applied, chosen by the same flag that decided where the stored
    // opacity went.
    setBrushOpacity(alphaMapping ? alpha : opacity);
    setBrushCompositingMode(mode);
    setBrushSize(width, true);
    setBrushTextureEnabled(textureEnabled);
    setBrushTextureHeight(textureHeight);
    setBrushContrast(contrast);
    setBrushColorBlending(colorBlending);

    // The hooks come after the setters, so the panels they refresh show the new brush values. The
    // palette is given the mode held by the brush, not the local one.
    if (hooks_.configureBrushTipPaletteWithCompositingMode)
        hooks_.configureBrushTipPaletteWithCompositingMode(brushCompositingMode_);
    if (hooks_.updateBrushOrientationAngle)
        hooks_.updateBrushOrientationAngle();
    if (hooks_.reloadBrushTipEditorData)
        hooks_.reloadBrushTipEditorData();
    if (answer.dried && penolithView_)
        penolithView_->markLayerDirty();

    foundation::ConsoleDebugLog("%s : The previous load passed with these values:\nalpha = %f\nopacity = %f\nwidth = %f - "
                           "width in pixels : %f",
                           "-[PenolithViewController onPresetLoaded:]", alpha, opacity, width,
                           static_cast<double>(PEGetBrushWidth()));

    if (hooks_.updateMenuTitles)
        hooks_.updateMenuTitles();
    if (penolithView_)
        penolithView_->onPresetLoaded(arguments);
    reloadDeveloperPanel();
    // Each step of the warm-up stroke is drawn at once, so that the stroke
    // is committed before its undo is queued. The answer arrives inside a
    // frame, where a draw cannot nest: the stroke then follows right after
    // that frame.
    if (kit::View::IsDrawingAnyView()) {
        // The local reference ends with this method, so the queued stroke goes through the shared
        // token instead. It does nothing if the token's pointer is null by the time it runs.
        std::shared_ptr<PenolithViewController*> token = lifeToken;
        kit::MainQueue_Async([token]() {
            if (PenolithViewController* self = *token)
                self->drawWarmUpStroke();
        });
    } else {
        drawWarmUpStroke();
    }
}

void PenolithViewController::displayCanvas()
{
    if (!penolithView_)
        return;
    // A draw cannot nest: inside one the canvas is only marked.
    if (kit::View::IsDrawingAnyView())
        penolithView_->SetNeedsDisplay(true);
    else
        penolithView_->performDrawRect();
}

void PenolithViewController::drawWarmUpStroke()
{
    // The first stroke of a preset builds the engine's brush state; it is
    // drawn above the drawing and undone, so the document shows nothing.
    if (PEFlushAllEvents())
        displayCanvas();
    // The three touches form one stroke from x 0 to 1000, which the single undo below takes back.
    // A step added to the stroke must stay between the first and the last touch.
    PEOnTouchBegan(0.0f, WarmUpStrokeY, 0);
    displayCanvas();
    PEOnTouchMoved(500.0f, WarmUpStrokeY, 1000);
    displayCanvas();
    PEOnTouchEnded(1000.0f, WarmUpStrokeY, 2000);
    displayCanvas();
    // Must come after the stroke has ended and been drawn, or the undo could reach an earlier
    // stroke of the user's. The last display then carries it out.
    PEUndo();
    displayCanvas();
}

void PenolithViewController::storeCurrentToolParameters()
{
    // The first set for a tool is written by onPresetLoaded. Until then there are no defaults to
    // carry over, so nothing is saved.
    Ref<Dictionary> stored = store_->brushParametersForCurrentTool();
    if (!stored)
        return;
    PenolithBrushParameterValues current;
    current.opacity = brushOpacity_;
    current.relativeSize = brushSize_;
    current.textureEnabled = brushTextureEnabled_;
    current.texture = brushTextureHeight();
    current.contrast = brushContrast_;
    current.compositingMode = brushCompositingMode_ > 0 ? static_cast<uint64_t>(brushCompositingMode_) : 0;
    current.colorBlending = brushColorBlending_;
    // The current values are replaced while the defaults are copied from the stored set, so
    // however often the user changes the brush, the way back stays open.
    store_->setBrushParametersForCurrentTool(
        PenolithBrushParametersStore::createBrushParameters(current, PenolithBrushParametersStore::defaultsOf(stored.Get()))
            .Get());
    if (hooks_.reloadBrushTipEditorData)
        hooks_.reloadBrushTipEditorData();
}

// Puts the tool's first values back on the brush, using the set that onPresetLoaded saved. Without
// a stored set the brush stays as it is.
void PenolithViewController::setCurrentToolDefaults()
{
    Ref<Dictionary> stored = store_->brushParametersForCurrentTool();
    if (!stored)
        return;
    const PenolithBrushParameterValues defaults = PenolithBrushParametersStore::defaultsOf(stored.Get());
    setBrushOpacity(defaults.opacity);
    setBrushSize(defaults.relativeSize, true);
    setBrushTextureHeight(defaults.texture);
    setBrushContrast(defaults.contrast);
    setBrushCompositingMode(static_cast<int>(defaults.compositingMode));
    // Saved after the setters, because the values are read back from the brush. Otherwise the next
    // load would restore the settings just given up.
    storeCurrentToolParameters();
}

void PenolithViewController::resetTools()
{
    for (const Ref<PenolithPaletteToolButton>& button : paletteToolButtons_) {
        // Sizes count from 1, so the last one is the number of tips itself. A button with no tips,
        // such as the ruler, is passed over. A null set removes what was stored.
        for (uint64_t size = 1; size <= button->nbOfBrushTips(); ++size)
            store_->setBrushParametersForTool(button->toolName(), size, nullptr);
    }
    // The engine refuses the file it has loaded; another one first makes it
    // read the current tool's file again, with fresh parameters.
    PELoadPreset(foundation::String::Make(ResetPresetPath).Get(), nullptr);
    // Only this load reports back. onPresetLoaded then finds no stored set and saves the engine's
    // values as the new current ones and defaults.
    PELoadPreset(foundation::String::Make(wrapper_->currentToolPath()).Get(), this);
    if (penolithView_)
        penolithView_->SetNeedsDisplay(true);
    // Forgets the remembered answer too, so the watercolor alert asks again.
    foundation::UserDefaults::Standard()->RemoveObjectForKey(PenolithWaterColorNormalLayerBehaviourKey);
}

void PenolithViewController::addMultiplyLayer()
{
    // Drawing that is still pending is finished before the layers change.
    if (penolithView_)
        penolithView_->DisplayIfNeeded();
    // The count before the addition is the index of the new layer: with three layers, 0 to 2, the
    // new one is 3. It must be read before addLayer.
    const uint64_t added = wrapper_->numberOfLayers();
    wrapper_->addLayer();
    wrapper_->setCurrentLayerIndex(added);
    wrapper_->setLayerBlendMode(MultiplyMode, added);
    if (hooks_.refreshLayerPaletteThumbnails)
        hooks_.refreshLayerPaletteThumbnails();
}

void PenolithViewController::setCurrentLayerToMultiply()
{
    wrapper_->setLayerBlendMode(MultiplyMode, wrapper_->currentLayerIndex());
    if (hooks_.refreshLayerPaletteThumbnails)
        hooks_.refreshLayerPaletteThumbnails();
}

// Acts only when the current layer has blend mode 0. It follows a remembered answer without
// asking, and otherwise puts up the alert.
void PenolithViewController::checkLayerModeForWaterColor()
{
    if (wrapper_->layerBlendModeAtIndex(wrapper_->currentLayerIndex()) != 0)
        return;
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    const long long remembered = defaults->IntegerForKey(PenolithWaterColorNormalLayerBehaviourKey);
    if (remembered == WaterColorNewLayer) {
        addMultiplyLayer();
        return;
    }
    if (remembered == WaterColorSetMultiply) {
        setCurrentLayerToMultiply();
        return;
    }
    // This is where the remembered "Stay Normal" ends, along with any number that is not known
    // here: the layer is left alone and no alert appears.
    if (remembered != WaterColorAsk)
        return;

    // The layer at index 0 is not offered multiply, so its alert has two buttons instead of three.
    const bool canSetMultiply = wrapper_->currentLayerIndex() != 0;
    std::vector<std::string> buttons;
    if (canSetMultiply)
        buttons.push_back(localized("Set to multiply"));
    buttons.push_back(localized("New layer"));
    buttons.push_back(localized("Stay Normal"));
    bool suppressed = false;
    long chosen = runAlert(localized("We recommend to use Watercolor on a layer set to Multiply Mode"), buttons,
                                  localized("Remember choice"), &suppressed);
    // An answer outside the buttons counts as no choice: nothing is changed or remembered, even if
    // the box was ticked.
    if (chosen < 0 || chosen >= static_cast<long>(buttons.size()))
        return;
    // Without "Set to multiply" the answers move up by one.
    if (!canSetMultiply)
        ++chosen;
    // The number now means the same for both sets of buttons. With two buttons, "New layer" was 0
    // and is now 1, and "Stay Normal" was 1 and is now 2.
    long long answer;
    if (chosen == 0) {
        setCurrentLayerToMultiply();
        answer = WaterColorSetMultiply;
    } else if (chosen == 1) {
        addMultiplyLayer();
        answer = WaterColorNewLayer;
    } else {
        answer = WaterColorStayNormal;
    }
    // The choice has taken effect either way. It is written down only when the box was ticked;
    // otherwise the next check asks again.
    if (suppressed) {
        defaults->SetIntegerForKey(answer, PenolithWaterColorNormalLayerBehaviourKey);
        defaults->Synchronize();
    }
}
