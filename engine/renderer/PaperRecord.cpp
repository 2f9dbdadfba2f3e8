/*
 * Saves the paper settings for the undo stack and swaps them back in. Stacking copies them into a
 * PaperUndoData; undo and redo share one function that exchanges this data with the live settings,
 * so after each run the record holds the other side. Unstacking frees whichever side it then
 * holds.
 */
#include "renderer/PaperRecord.h"

#include "renderer/Paper.h"

#include "renderer/DrawingRenderer.h"
#include "renderer/Layers.h"
#include "renderer/PresetLoading.h"
#include "renderer/UndoRecords.h"
#include "runtime/Layer.h"
#include "runtime/String.h"
#include "runtime/UndoStack.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

struct PaperUndoData {
    char* backgroundFileName;
    char* alphaGrain;
    char* colorGrain;
    float backgroundColor[4];
};

// The paper module owns its grain names as String copies; the record's
// copies are swapped with them, so they are made and freed the same way.
char* Copy(const char* text)
{
    return text ? String_Copy(text) : nullptr;
}

void* DrawingRenderer_PrepareSetPaper(const UndoStackCallbackArgs*)
{
    Layer* paper = Layers_Get(0);
    auto* data = static_cast<PaperUndoData*>(std::calloc(1, sizeof(PaperUndoData)));
    if (!data)
        return nullptr;
    // Without a paper layer the calloc'd data keeps a null name and a zero colour.
    if (paper) {
        data->backgroundFileName = Copy(Layer_GetBackgroundFileName(paper));
        std::memcpy(data->backgroundColor, Layer_GetBackgroundColor(paper), sizeof data->backgroundColor);
    }
    data->alphaGrain = Copy(paperAlphaGrain);
    data->colorGrain = Copy(paperColorGrain);
    return data;
}

void DrawingRenderer_UndoSetPaper(const UndoStackCallbackArgs* arguments)
{
    auto* data = static_cast<PaperUndoData*>(*arguments->data);
    Layer* paper = Layers_Get(0);
    // Without the paper layer the grain names are not swapped either, so old and new settings do
    // not mix.
    if (!data || !paper)
        return;
    for (int i = 0; i < 4; ++i)
        std::swap(data->backgroundColor[i], paper->backgroundColor[i]);
    // The live name is copied before the setter replaces it; it becomes the record's next value.
    char* previous = Copy(Layer_GetBackgroundFileName(paper));
    Layer_SetBackgroundFileName(paper, data->backgroundFileName);
    String_Free(data->backgroundFileName);
    data->backgroundFileName = previous;
    // Swapping the pointers hands ownership over both ways, so nothing is copied or freed.
    std::swap(data->alphaGrain, paperAlphaGrain);
    std::swap(data->colorGrain, paperColorGrain);
    // The followers read the live settings, so they are told after the last swap.
    DrawingRenderer_PaperChanged();
}

void DrawingRenderer_UnstackSetPaper(const UndoStackCallbackArgs* arguments)
{
    auto* data = static_cast<PaperUndoData*>(*arguments->data);
    if (!data)
        return;
    String_Free(data->backgroundFileName);
    String_Free(data->alphaGrain);
    String_Free(data->colorGrain);
    std::free(data);
    *arguments->data = nullptr;
}

} // namespace

void DrawingRenderer_StackPaper()
{
    if (disableUndoStack || !undoStack)
        return;
    UndoStack_Stack(undoStack, "paper", DrawingRenderer_PrepareSetPaper, DrawingRenderer_UndoSetPaper, DrawingRenderer_UndoSetPaper, DrawingRenderer_UnstackSetPaper);
}
