/*
 * Turns accepted touches, taps, fills and erases into encoded records and passes their bytes to
 * `recordHandler`, keeping nothing afterwards. The recording functions share one path: return
 * without a handler, send the header where one is due, check that the handler takes data, fill a
 * zeroed struct, encode it and append it. The header goes first because a replay needs its
 * document size to map the positions that follow. Brush values are read from the renderer's shared
 * state at the moment of the call.
 */
#include "renderer/StrokeRecorder.h"

#include "api/EntryPoints.h"
#include "api/HostAnswers.h"
#include "api/HostCallback.h"
#include "api/HostHandlers.h"
#include "api/HostProtocols.h"
#include "brushes/BrushSpeed.h"
#include "renderer/BrushSettings.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"

#include "foundation/AutoreleasePool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using namespace HostProtocolMethods;

// Callers check this again after DrawingRenderer_SetupRecord, which returns nothing and so cannot
// tell them that it skipped the header.
bool AnswersAppend(JNIEnv* env)
{
    return HostProtocolMethod_Find(env, recordHandler, OnAppendData) != nullptr;
}

// Sends a "()V" method of the record protocol, the handler held for the call.
void SendPlain(JNIEnv* env, const HostProtocolMethod& method)
{
    // Copied to a local so that the retain, the call and the release act on the same object even
    // if `recordHandler` changes during the call.
    HostObject target = recordHandler;
    HostMethod found = HostProtocolMethod_Find(env, target, method);
    if (!found)
        return;
    Retain(env, target);
    CallMethod(env, target, found);
    Release(env, target);
}

void Append(JNIEnv* env, const RecordEvent& record)
{
    HostCallback_SendBytes(env, recordHandler, OnAppendData.name, record.bytes, static_cast<int32_t>(record.size),
                           OnAppendData.missing);
}

// With a content scale of 2, pixel (300, 120) becomes (150, 60) before the conversion; ReplayPoint
// in StrokeReplay.cpp goes the opposite way.
Point LayerPoint(float x, float y)
{
    return DrawingRenderer_ConvertPointFromScreenToCurrentLayerFrame(
        PointMake(x / contentScaleFactor.x, y / contentScaleFactor.y));
}

// Asks "onRecordNeeded" and copies up to 512 bytes of the answer.
void RequestUserData(JNIEnv* env, RecordTouch* touch)
{
    touch->userDataLength = 0;
    // Cleared before asking, so an answer left from an earlier begin cannot be taken for this one.
    HostAnswers_ClearRecordUserData();
    HostCallback_Request(env, recordHandler, OnRecordNeeded.name, OnRecordNeeded.signature, nullptr,
                         HostAnswers_RecordSemaphore(), OnRecordNeeded.missing);
    const uint8_t* bytes = GetBytes(env, recordUserData);
    int32_t length = GetLength(env, recordUserData);
    if (bytes && length > 0) {
        // The cast comes after the test for a positive length, so a negative one cannot wrap to a
        // huge size. An answer of 600 bytes is cut to 512.
        touch->userDataLength = std::min(static_cast<uint32_t>(length), RecordEvent_UserDataSize);
        std::memcpy(touch->userData, bytes, touch->userDataLength);
    }
    HostAnswers_ClearRecordUserData();
}

bool IsBegan(uint32_t type)
{
    return type == RecordEventType_TouchBegan || type == RecordEventType_StylusBegan;
}

// Reads a grain factor or mode entry; 0 past the data.
template <class T>
T EntryAt(JNIEnv* env, HostData data, int32_t index)
{
    const uint8_t* bytes = GetBytes(env, data);
    // Integer division counts whole entries only: 10 bytes of floats hold 2, so index 2 gives 0.
    // Null data gives 0 as well.
    if (!bytes || GetLength(env, data) / static_cast<int32_t>(sizeof(T)) <= index)
        return T{};
    T value;
    // Copied bytewise because the data need not be aligned for T.
    std::memcpy(&value, bytes + static_cast<size_t>(index) * sizeof(T), sizeof value);
    return value;
}

} // namespace

bool StrokeRecorder_IsRecording()
{
    return recordHandler != nullptr;
}

void DrawingRenderer_SetupRecord(JNIEnv* env)
{
    if (!recordHandler)
        return;
    foundation::AutoreleasePool pool;
    // Sent before the check below, so a handler without "onAppendData" still gets "pushRecord".
    SendPlain(env, PushRecord);
    if (!AnswersAppend(env))
        return;
    RecordHeader header{};
    header.documentSize = documentSize;
    // The header is zeroed, so copying one byte less than the field leaves a closing NUL even when
    // the path is cut. Without a loaded preset the path stays empty, and a replay then keeps its
    // current preset.
    if (loadedPreset)
        std::strncpy(header.presetPath, loadedPreset, sizeof header.presetPath - 1);
    std::copy_n(color, 3, header.color);
    header.brushAlpha = currentBrushAlpha;
    header.brushWidth = currentBrushWidth;
    header.opacity = currentOpacity;
    header.brushAngle = PE_ENTRY(GetBrushAngle)(env, nullptr);
    header.compositingMode = compositingMode;
    RecordEvent record;
    RecordEvent_Init(&record, RecordEventType_Header, std::rand());
    RecordEvent_EncodeHeader(&record, header);
    Append(env, record);
}

void StrokeRecorder_RecordTouch(JNIEnv* env, uint32_t type, float x, float y, int64_t timestamp,
                                const StrokeRecorderPen* pen)
{
    // An unknown type is dropped here, before a header could go out for it.
    if (!recordHandler || type < RecordEventType_TouchBegan || type > RecordEventType_StylusEnded)
        return;
    foundation::AutoreleasePool pool;
    if (IsBegan(type))
        DrawingRenderer_SetupRecord(env);
    if (!AnswersAppend(env))
        return;
    RecordTouch touch{};
    touch.point = LayerPoint(x, y);
    touch.timestamp = timestamp;
    touch.speed = type == RecordEventType_StylusEnded ? 0.0f : Brush_Speed;
    // Works by the numbering: touch types are 1 to 3, stylus types 4 to 6. Otherwise the pen
    // fields keep their zeros.
    if (pen && type >= RecordEventType_StylusBegan) {
        touch.pressure = pen->pressure;
        touch.pencil = pen->pencil ? 1 : 0;
        touch.altitudeAngle = pen->altitudeAngle;
        touch.azimuth = pen->azimuth;
    }
    // Asked only after the append check, so a handler that cannot receive the record is not asked
    // for its user data.
    if (IsBegan(type))
        RequestUserData(env, &touch);
    RecordEvent record;
    RecordEvent_Init(&record, type, std::rand());
    RecordEvent_EncodeTouch(&record, touch);
    Append(env, record);
}

void StrokeRecorder_RecordTap(JNIEnv* env, float x, float y)
{
    if (!recordHandler)
        return;
    foundation::AutoreleasePool pool;
    DrawingRenderer_SetupRecord(env);
    if (!AnswersAppend(env))
        return;
    RecordEvent record;
    RecordEvent_Init(&record, RecordEventType_Tap, std::rand());
    RecordEvent_EncodeTap(&record, LayerPoint(x, y));
    Append(env, record);
}

void StrokeRecorder_RecordFillAtPosition(JNIEnv* env, int32_t layerIndex, float x, float y, float opacity,
                                         float angle, float scale, HostData grainNames, HostData grainFactors,
                                         HostData grainModes)
{
    if (!recordHandler)
        return;
    foundation::AutoreleasePool pool;
    DrawingRenderer_SetupRecord(env);
    if (!AnswersAppend(env))
        return;
    RecordFill fill{};
    fill.layerIndex = layerIndex;
    fill.point = LayerPoint(x, y);
    fill.opacity = opacity;
    fill.angle = angle;
    fill.scale = scale;
    // Stops at the first missing name, so `grainCount` covers an unbroken run: names in slots 0
    // and 2 with slot 1 empty give a count of 1.
    for (int32_t i = 0; i < RecordEvent_GrainSlots; ++i) {
        const char* name = GetUTF8String(env, GetObjectArrayAtIndex(env, grainNames, i));
        if (!name)
            break;
        std::strncpy(fill.grainNames[i], name, RecordEvent_TextSize - 1);
        fill.grainFactors[i] = EntryAt<float>(env, grainFactors, i);
        fill.grainModes[i] = EntryAt<int32_t>(env, grainModes, i);
        fill.grainCount = i + 1;
    }
    RecordEvent record;
    RecordEvent_Init(&record, RecordEventType_FillAtPosition, std::rand());
    RecordEvent_EncodeFill(&record, fill);
    Append(env, record);
}

void StrokeRecorder_RecordEraseAtPosition(JNIEnv* env, int32_t layerIndex, float x, float y, float value)
{
    if (!recordHandler)
        return;
    foundation::AutoreleasePool pool;
    DrawingRenderer_SetupRecord(env);
    if (!AnswersAppend(env))
        return;
    // The struct is shared with the fill-with-colour record; the colour stays zero here.
    RecordLayerFill erase{};
    erase.layerIndex = layerIndex;
    erase.point = LayerPoint(x, y);
    erase.value = value;
    RecordEvent record;
    RecordEvent_Init(&record, RecordEventType_EraseAtPosition, std::rand());
    RecordEvent_EncodeErase(&record, erase);
    Append(env, record);
}

void StrokeRecorder_RecordFillWithColor(JNIEnv* env, int32_t layerIndex, float red, float green, float blue)
{
    if (!recordHandler)
        return;
    foundation::AutoreleasePool pool;
    // No header is needed: the colour travels in the record itself, and there is no position to
    // map.
    if (!AnswersAppend(env))
        return;
    RecordLayerFill fill{};
    fill.layerIndex = layerIndex;
    fill.color[0] = red;
    fill.color[1] = green;
    fill.color[2] = blue;
    RecordEvent record;
    RecordEvent_Init(&record, RecordEventType_FillWithColor, std::rand());
    RecordEvent_EncodeFillWithColor(&record, fill);
    Append(env, record);
}

void PE_ENTRY(StartRecord)(JNIEnv* env, JClass, HostObject handler)
{
    if (!handler)
        return;
    foundation::AutoreleasePool pool;
    // One lock covers the handler change and the header, so a touch recorded by a caller holding
    // the lock cannot land between them. The handler has to be set first, since
    // DrawingRenderer_SetupRecord does nothing without one.
    EngineLockScope locked;
    HostHandlers_Replace(&recordHandler, handler);
    DrawingRenderer_SetupRecord(env);
}

void PE_ENTRY(StopRecord)(JNIEnv*, JClass)
{
    EngineLockScope locked;
    // No closing record is sent; with the handler null, the recording functions return at their
    // first check.
    HostHandlers_Replace(&recordHandler, nullptr);
}
