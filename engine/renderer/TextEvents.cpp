// The text entry points, their queued handlers and the text commit. On this
// platform no text object exists (Text.h), so each path ends at its
// existence test; the commit is written out for a back end to come.
#include "renderer/Text.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/LayerCopy.h"
#include "renderer/UndoRecords.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/String.h"
#include "runtime/UndoStack.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Argument block of a queued CreateText: the entry point allocates it, and the handler frees both
// strings and then the block.
struct TextArguments {
    char* text;     // owned copies, or null
    char* fontName;
};

// Allocated zeroed, so bytes stays null and length 0 unless the copy of the image succeeds.
struct HandleArguments {
    uint8_t* bytes; // owned copy, or null
    int32_t length;
    float width;
    float height;
};

// A queued handler runs after the entry point has returned, so it gets its own copy instead of the
// host string's bytes. The receiver releases it with String_Free.
char* CopyString(HostObject string)
{
    const char* bytes = GetUTF8String(nullptr, string);
    return bytes ? String_Copy(bytes) : nullptr;
}

void LogEvent(const char* name)
{
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", name);
}

// Takes the lock itself. The SetTextString entry point adds to the queue directly instead, because
// it already holds the lock for its existence test.
void Queue(DrawingRendererEventHandler handler, void* arguments)
{
    EngineLockScope locked;
    DrawingRenderer_AddInEventQueue(handler, arguments);
}

// The compositing mode that lands text as the layer's blend factors would.
int32_t ModeForBlend(Layer* layer)
{
    // Any source factor other than GL_ONE gives Multiply, whatever the destination factor is; the
    // destination only decides between Screen and Normal.
    if (Layer_GetBlendSrcFactor(layer) != GL_ONE)
        return CompositingMode_Multiply;
    return Layer_GetBlendDstFactor(layer) == GL_ONE_MINUS_SRC_COLOR ? CompositingMode_Screen
                                                                    : CompositingMode_Normal;
}

// Renders the text into a scratch layer with the main layer's pixel size, then composites that
// layer onto the main one. The text's position and scale and the main layer's opacity are changed
// on the way and put back afterwards.
void DrawTextIntoMainLayer()
{
    Layer* main = DrawingRenderer_GetMainLayer();
    if (!main)
        return;
    const float* frame = Layer_GetFrame(main);
    // The width is a divisor below. Written as a negated comparison, the test refuses NaN as well
    // as zero and negative widths.
    if (!(frame[2] > 0.0f) || !std::isfinite(frame[2]))
        return;
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Layer* scratch = Layer_Create(GL_RGBA, clear, nullptr, Layer_GetWidth(main), Layer_GetHeight(main));
    if (!scratch)
        return;
    Layer_EraseAll(scratch);
    Layer_Use(scratch);
    // Factor from screen points to main layer pixels. With a content scale of 2, a layer 1000
    // pixels wide and a frame 500 wide, f is 4; text at x 100 with frame[0] at 40 lands at (100 -
    // 40 / 2) * 4 = 320.
    float f = contentScaleFactor.x * Layer_GetWidth(main) / frame[2];
    Point position = Text_GetPosition();
    Point scale = Text_GetScale();
    Text_SetPosition(PointMake((position.x - frame[0] / contentScaleFactor.x) * f,
                               (position.y - frame[1] / contentScaleFactor.y) * f));
    Text_SetScale(PointMake(scale.x * f, scale.x * f));
    Text_SetOpacity(1.0f);
    Text_Render();
    Text_SetOpacity(Layer_GetOpacity(main));
    Text_SetPosition(position);
    Text_SetScale(scale);
    float mainOpacity = Layer_GetOpacity(main);
    // The main layer's own opacity is kept out of the composite and set again once the scratch
    // layer has been drawn.
    Layer_SetOpacity(main, 1.0f);
    Layer_SetSuperlayer(scratch, main);
    Layer_SetCompositingMode(scratch, ModeForBlend(main));
    LayerCopy_RenderOnto(main, scratch, false);
    // Undoes the link made for the composite before the scratch layer is freed.
    Layer_SetSuperlayer(scratch, nullptr);
    Layer_SetOpacity(main, mainOpacity);
    Layer_SetEmpty(main, false);
    Layer_Free(scratch);
}

void CreateText(DrawingRendererEvent* event)
{
    auto* arguments = static_cast<TextArguments*>(event->arguments);
    // An existing text object is committed and released first, so the new one does not replace it
    // undrawn.
    DrawingRenderer_ApplyTextIfExists();
    LogEvent("CreateText");
    Text_Create(arguments->text, arguments->fontName);
    String_Free(arguments->text);
    String_Free(arguments->fontName);
    std::free(arguments);
    // The layer counts as non-empty from the text's creation on, ahead of the commit that draws
    // into it.
    if (Layer* main = DrawingRenderer_GetMainLayer())
        Layer_SetEmpty(main, false);
}

void SetTextString(DrawingRendererEvent* event)
{
    auto* text = static_cast<char*>(event->arguments);
    LogEvent("SetTextString");
    Text_SetString(text, true);
    String_Free(text);
}

void SetTextHandleAsset(DrawingRendererEvent* event)
{
    auto* arguments = static_cast<HandleArguments*>(event->arguments);
    LogEvent("SetTextHandleAsset");
    if (arguments->bytes)
        Text_SetHandleAsset(arguments->bytes, arguments->length, arguments->width, arguments->height);
    // Also reached when the image copy failed: free accepts null.
    std::free(arguments->bytes);
    std::free(arguments);
}

void ApplyText(DrawingRendererEvent*)
{
    LogEvent("ApplyText");
    DrawingRenderer_ApplyTextIfExists();
}

} // namespace

void DrawingRenderer_DrawTextIfExists(bool stack)
{
    if (!Text_Exists())
        return;
    // Read once, before the undo, so that the undo cannot change the decision at the end on
    // whether the text is drawn.
    bool cancelled = Text_CanCancel();
    if (cancelled && undoStack)
        UndoStack_Undo(undoStack);
    if (stack) {
        // The whole document in points, set before the snapshot is stacked: a document of 2000 by
        // 1000 pixels at content scale 2 gives 1000 by 500.
        curveArea =
            RectMake(0.0f, 0.0f, documentSize.x / contentScaleFactor.x, documentSize.y / contentScaleFactor.y);
        DrawingRenderer_StackLayer(DrawingRenderer_GetMainLayerIndex(), true);
    }
    if (!cancelled)
        DrawTextIntoMainLayer();
}

void DrawingRenderer_ApplyTextIfExists()
{
    if (!Text_Exists())
        return;
    // Commits without a snapshot. The release has to come second, because the commit still renders
    // the text object.
    DrawingRenderer_DrawTextIfExists(false);
    Text_Release();
}

extern "C" {

void PE_ENTRY(CreateText)(JNIEnv*, JClass, HostObject text, HostObject fontName)
{
    auto* arguments = static_cast<TextArguments*>(std::malloc(sizeof(TextArguments)));
    if (!arguments) {
        Log(0, DrawingRendererTag, "CreateText: out of memory, not queued\n");
        return;
    }
    *arguments = TextArguments{CopyString(text), CopyString(fontName)};
    // From here the block belongs to the handler. A string that could not be copied is passed on
    // as null.
    Queue(CreateText, arguments);
}

void PE_ENTRY(SetTextFontName)(JNIEnv*, JClass, HostObject fontName)
{
    // Font, size, rotation and colour are applied at once under the lock; only creation, string,
    // handle image and commit go through the queue.
    EngineLockScope locked;
    if (Text_Exists())
        Text_SetFont(GetUTF8String(nullptr, fontName));
}

void PE_ENTRY(SetTextFontSize)(JNIEnv*, JClass, float size)
{
    EngineLockScope locked;
    if (Text_Exists())
        Text_SetFontSize(size);
}

void PE_ENTRY(SetTextRotation)(JNIEnv*, JClass, float rotation)
{
    EngineLockScope locked;
    if (Text_Exists())
        Text_SetRotation(rotation);
}

int32_t PE_ENTRY(GetTextWidth)(JNIEnv*, JClass)
{
    EngineLockScope locked;
    // The cast drops the fraction: a width of 12.9 answers 12.
    return static_cast<int32_t>(Text_GetSize().x);
}

int32_t PE_ENTRY(GetTextHeight)(JNIEnv*, JClass)
{
    EngineLockScope locked;
    return static_cast<int32_t>(Text_GetSize().y);
}

void PE_ENTRY(SetTextSize)(JNIEnv*, JClass, int32_t width, int32_t height)
{
    EngineLockScope locked;
    if (Text_Exists())
        Text_SetSize(static_cast<float>(width), static_cast<float>(height));
}

void PE_ENTRY(SetTextColor)(JNIEnv*, JClass, float red, float green, float blue)
{
    EngineLockScope locked;
    if (Text_Exists())
        Text_SetColor(red, green, blue);
}

void PE_ENTRY(SetTextString)(JNIEnv*, JClass, HostObject text)
{
    EngineLockScope locked;
    if (!Text_Exists())
        return;
    // A failed copy is not queued, so the handler never receives a null string.
    if (char* copy = CopyString(text))
        DrawingRenderer_AddInEventQueue(SetTextString, copy);
}

void PE_ENTRY(SetTextHandleAsset)(JNIEnv*, JClass, HostData png, float width, float height)
{
    auto* arguments = static_cast<HandleArguments*>(std::calloc(1, sizeof(HandleArguments)));
    if (!arguments) {
        Log(0, DrawingRendererTag, "SetTextHandleAsset: out of memory, not queued\n");
        return;
    }
    arguments->width = width;
    arguments->height = height;
    const uint8_t* bytes = GetBytes(nullptr, png);
    int32_t length = GetLength(nullptr, png);
    // With no data or a failed copy the event is still queued; the handler then skips the asset
    // and only frees the block.
    if (bytes && length > 0) {
        arguments->bytes = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(length)));
        if (arguments->bytes) {
            std::memcpy(arguments->bytes, bytes, static_cast<size_t>(length));
            arguments->length = length;
        }
    }
    Queue(SetTextHandleAsset, arguments);
}

bool PE_ENTRY(TextExists)(JNIEnv*, JClass)
{
    return Text_Exists();
}

bool PE_ENTRY(TextHitTest)(JNIEnv*, JClass, float x, float y)
{
    EngineLockScope locked;
    // Host pixels become screen points: x 300 at content scale 2 is tested at 150.
    return Text_HitTest(PointMake(x / contentScaleFactor.x, y / contentScaleFactor.y));
}

void PE_ENTRY(ApplyText)(JNIEnv*, JClass)
{
    Queue(ApplyText, nullptr);
}

} // extern "C"
