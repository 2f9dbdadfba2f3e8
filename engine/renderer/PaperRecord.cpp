#include "renderer/PaperRecord.h"

#include "renderer/DrawingRenderer.h"
#include "renderer/Layers.h"
#include "renderer/PresetLoading.h"
#include "renderer/UndoRecords.h"
#include "runtime/Layer.h"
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

char* Copy(const char* text)
{
    return text ? strdup(text) : nullptr;
}

void* PrepareSetPaper(const UndoStackCallbackArgs*)
{
    Layer* paper = Layers_Get(0);
    auto* data = static_cast<PaperUndoData*>(std::calloc(1, sizeof(PaperUndoData)));
    if (!data)
        return nullptr;
    if (paper) {
        data->backgroundFileName = Copy(Layer_GetBackgroundFileName(paper));
        std::memcpy(data->backgroundColor, Layer_GetBackgroundColor(paper), sizeof data->backgroundColor);
    }
    data->alphaGrain = Copy(paperAlphaGrain);
    data->colorGrain = Copy(paperColorGrain);
    return data;
}

void UndoSetPaper(const UndoStackCallbackArgs* arguments)
{
    auto* data = static_cast<PaperUndoData*>(*arguments->data);
    Layer* paper = Layers_Get(0);
    if (!data || !paper)
        return;
    for (int i = 0; i < 4; ++i)
        std::swap(data->backgroundColor[i], paper->backgroundColor[i]);
    char* previous = Copy(Layer_GetBackgroundFileName(paper));
    Layer_SetBackgroundFileName(paper, data->backgroundFileName);
    std::free(data->backgroundFileName);
    data->backgroundFileName = previous;
    std::swap(data->alphaGrain, paperAlphaGrain);
    std::swap(data->colorGrain, paperColorGrain);
    if (renderLayer) {
        int32_t mode = Layer_GetGrain2Mode(renderLayer);
        if (mode == 0)
            Layer_SetGrain2FileName(renderLayer, paperAlphaGrain);
        else if (mode >= 1 && mode <= 3)
            Layer_SetGrain2FileName(renderLayer, paperColorGrain);
    }
}

void UnstackSetPaper(const UndoStackCallbackArgs* arguments)
{
    auto* data = static_cast<PaperUndoData*>(*arguments->data);
    if (!data)
        return;
    std::free(data->backgroundFileName);
    std::free(data->alphaGrain);
    std::free(data->colorGrain);
    std::free(data);
    *arguments->data = nullptr;
}

} // namespace

void DrawingRenderer_StackPaper()
{
    if (disableUndoStack || !undoStack)
        return;
    UndoStack_Stack(undoStack, "paper", PrepareSetPaper, UndoSetPaper, UndoSetPaper, UnstackSetPaper);
}
