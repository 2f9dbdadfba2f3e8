/*
 * Replays one record from the front of a byte buffer by calling the entry points that live input
 * uses, and returns the record's size so the caller can step to the next. A header record stores
 * the recorded document size and sets the brush; records with a position are mapped through that
 * size, so a header has to come before them. Each kind is decoded and checked first, then seeds
 * rand() and notes its type in Begin, then acts. A refusal therefore leaves the seed and the last
 * type as they were. The setters at the end supply the document size, offset and orientation that
 * the mapping reads.
 */
#include "renderer/StrokeReplay.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "api/HostProtocols.h"
#include "brushes/BrushSpeed.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/PresetLoading.h"
#include "renderer/RecordEvent.h"
#include "renderer/ReplayMapping.h"
#include "renderer/TouchInput.h"
#include "renderer/WetPaint.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/PNGCodec.h"

#include "foundation/AutoreleasePool.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Half of pi: a quarter turn in radians.
constexpr double QuarterTurn = 1.5707963267948966;
constexpr int32_t AutomaticMode = 5;

// What replaying a record came to.
enum class Outcome {
    // The record was passed on to the engine; whether the entry point then had any effect is not
    // reported.
    Acted,
    Refused, // logged; nothing changed
};

// Built afresh for each use, because a header changes `recordDocumentSize` and the host can change
// the other values between records.
ReplayMapping CurrentMapping()
{
    return ReplayMapping{recordDocumentSize, replayDocumentSize, replayDocumentOffset, replayOrientation,
                         contentScaleFactor};
}

// The recorded layer point as the screen pixels the input entry points take.
bool ReplayPoint(Point recorded, uint32_t type, Point* pixels)
{
    Point mapped;
    if (!ReplayMapping_Map(CurrentMapping(), recorded, &mapped)) {
        Log(0, DrawingRendererTag,
            "Replay: refused a record of type %u: no header gave the recorded document size, or the position "
            "cannot be mapped\n",
            type);
        return false;
    }
    // No screen reaches this far from a document (its sides are at most
    // Textures_MaxImageSide); a stroke walked towards such a point in float
    // steps that stop advancing, and never ended.
    const float reach = 4.0f * static_cast<float>(Textures_MaxImageSide);
    // Written as a negated "within reach" so that NaN, which fails every comparison, is refused
    // too; testing for "greater than reach" would let it through.
    if (!(std::fabs(mapped.x) <= reach && std::fabs(mapped.y) <= reach)) {
        Log(0, DrawingRendererTag, "Replay: refused a record of type %u: its position lies far outside the document\n",
            type);
        return false;
    }
    // Undoes the recorder's conversion: with a content scale of 2, screen point (150, 60) becomes
    // pixel (300, 120), which the entry points divide again.
    Point screen = DrawingRenderer_ConvertPointFromCurrentLayerFrameToScreen(mapped);
    *pixels = PointMake(screen.x * contentScaleFactor.x, screen.y * contentScaleFactor.y);
    // The last conversion can still overflow; such a point is refused without a log line.
    return std::isfinite(pixels->x) && std::isfinite(pixels->y);
}

// Called after the last check and just before acting, so that rand() draws made while the record
// is carried out start from its own seed.
void Begin(uint32_t type, int32_t seed)
{
    std::srand(static_cast<unsigned>(seed));
    lastReplayedRecordEvent = static_cast<int32_t>(type);
}

Outcome RefuseShort(uint32_t type, uint32_t size)
{
    Log(0, DrawingRendererTag, "Replay: refused a record of type %u: %u bytes are too few for it\n", type, size);
    return Outcome::Refused;
}

bool Positive(float value)
{
    // Infinity passes the greater-than test, so it needs the finite check; NaN fails both.
    return std::isfinite(value) && value > 0.0f;
}

// The document size is tested separately with Positive, and the compositing mode is an integer, so
// neither is listed here.
bool SettingsFinite(const RecordHeader& header)
{
    const float values[] = {header.color[0], header.color[1], header.color[2], header.brushAlpha,
                            header.brushWidth, header.opacity, header.brushAngle};
    for (float value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

// Blend factors of the main layer for a wet stroke merged in the recorded
// compositing mode (5 resolves by the colour's lightness).
void SetWetBlendFactors(const RecordHeader& header)
{
    Layer* main = DrawingRenderer_GetMainLayer();
    // If any of these fails, the main layer keeps the factors it has.
    if (!DrawingRenderer_IsMainLayerWet() || !DrawingRenderer_CanUseSuperLayer() || !main)
        return;
    int32_t mode = header.compositingMode;
    // All three channels must exceed 0.9 for mode 2: (1, 1, 1) gives 2, while (1, 1, 0.5) gives 1.
    if (mode == AutomaticMode)
        mode = header.color[0] > 0.9f && header.color[1] > 0.9f && header.color[2] > 0.9f ? 2 : 1;
    switch (mode) {
    case 0:
        Layer_SetBlendSrcFactor(main, GL_ONE);
        Layer_SetBlendDstFactor(main, GL_ONE_MINUS_SRC_ALPHA);
        break;
    // Source times destination, so paint darkens: with additive blending, opaque 0.5 over 0.8
    // gives 0.5 * 0.8 + 0.8 * 0 = 0.4.
    case 1:
        Layer_SetBlendSrcFactor(main, GL_DST_COLOR);
        Layer_SetBlendDstFactor(main, GL_ONE_MINUS_SRC_ALPHA);
        break;
    // Paint lightens: with additive blending, 0.95 over 0.8 gives 0.95 + 0.8 * 0.05 = 0.99.
    case 2:
        Layer_SetBlendSrcFactor(main, GL_ONE);
        Layer_SetBlendDstFactor(main, GL_ONE_MINUS_SRC_COLOR);
        break;
    default:
        break;
    }
}

Outcome ReplayHeader(JNIEnv* env, const RecordEventStart& start, const uint8_t* bytes)
{
    RecordHeader header;
    if (!RecordEvent_DecodeHeader(bytes, start.size, &header))
        return RefuseShort(start.type, start.size);
    // Both checks come before any state is written, so a refused header leaves the earlier
    // document size in force.
    if (!Positive(header.documentSize.x) || !Positive(header.documentSize.y)) {
        Log(0, DrawingRendererTag, "Replay: refused a header whose document size is %g x %g\n",
            header.documentSize.x, header.documentSize.y);
        return Outcome::Refused;
    }
    if (!SettingsFinite(header)) {
        Log(0, DrawingRendererTag, "Replay: refused a header whose brush settings are not numbers\n");
        return Outcome::Refused;
    }
    // Held from the live-stroke check to the last setting, so the brush is not changed under a
    // stroke that starts in between.
    EngineLockScope locked;
    if (allPoints || HostCallback_IsInsideDrawingCallback()) {
        Log(0, DrawingRendererTag, "Replay: refused a header during a live stroke: the brush stays\n");
        return Outcome::Refused;
    }
    Begin(start.type, start.seed);
    // Has to precede the fit scale below, which reads it through CurrentMapping.
    recordDocumentSize = header.documentSize;
    // Loaded before the setters, so brush values a preset brings give way to the recorded ones. An
    // empty or refused path costs only the preset; the other settings still apply.
    if (header.presetPath[0]) {
        if (StrokeReplay_IsAcceptedPresetPath(header.presetPath))
            DrawingRenderer_LoadPresetNow(env, header.presetPath);
        else
            Log(0, DrawingRendererTag, "Replay: refused the preset path \"%s\": not a preset under xmls/\n",
                header.presetPath);
    }
    // The 1 stands if no scale is written. With a scale of 0.5, a recorded width of 40 is set as
    // 20, so strokes keep their proportion to the document.
    float scale = 1.0f;
    ReplayMapping_FitScale(CurrentMapping(), &scale);
    PE_ENTRY(SetBrushWidth)(env, nullptr, scale * header.brushWidth, false);
    PE_ENTRY(SetBrushAlpha)(env, nullptr, header.brushAlpha);
    PE_ENTRY(SetStrokeOpacity)(env, nullptr, header.opacity);
    // The brush turns with the document: an angle of 0.5 and an orientation of 1 give about 2.071
    // radians.
    double angle = static_cast<double>(header.brushAngle) + replayOrientation * QuarterTurn;
    PE_ENTRY(SetBrushAngle)(env, nullptr, static_cast<float>(angle));
    PE_ENTRY(SetBrushCompositingMode)(env, nullptr, header.compositingMode);
    PE_ENTRY(SetBrushColor)(env, nullptr, header.color[0], header.color[1], header.color[2]);
    SetWetBlendFactors(header);
    return Outcome::Acted;
}

// After a replayed end: dry-auto paint dries as it did after the stroke.
void DryAfterEnd(JNIEnv* env)
{
    if (wetMode != 3)
        return;
    // Drying is requested before the flush so that the flush covers it.
    PE_ENTRY(DryMainLayer)(env, nullptr);
    PE_ENTRY(FlushAllEvents)(env, nullptr);
}

Outcome ReplayTouch(JNIEnv* env, const RecordEventStart& start, const uint8_t* bytes, HostObject handler)
{
    RecordTouch touch;
    if (!RecordEvent_DecodeTouch(bytes, start.size, start.type, &touch))
        return RefuseShort(start.type, start.size);
    Point at;
    if (!ReplayPoint(touch.point, start.type, &at))
        return Outcome::Refused;
    Begin(start.type, start.seed);
    // Set before the entry point runs, so the brush works with the recorded speed instead of one
    // left from earlier input.
    Brush_Speed = touch.speed;
    uint32_t type = start.type;
    // Sent ahead of the begin call, so the handler has its data before the stroke starts. A begin
    // without user data sends nothing.
    if ((type == RecordEventType_TouchBegan || type == RecordEventType_StylusBegan) && touch.userDataLength > 0)
        HostCallback_SendBytes(env, handler, HostProtocolMethods::OnReplayNeeded.name, touch.userData,
                               static_cast<int32_t>(touch.userDataLength), HostProtocolMethods::OnReplayNeeded.missing);
    switch (type) {
    case RecordEventType_TouchBegan:
        PE_ENTRY(OnTouchBegan)(env, nullptr, at.x, at.y, touch.timestamp);
        break;
    case RecordEventType_TouchMoved:
        PE_ENTRY(OnTouchMoved)(env, nullptr, at.x, at.y, touch.timestamp);
        break;
    case RecordEventType_TouchEnded:
        PE_ENTRY(OnTouchEnded)(env, nullptr, at.x, at.y, touch.timestamp);
        DryAfterEnd(env);
        break;
    case RecordEventType_StylusBegan:
        // Only the low byte of the pencil field counts: 0x01 is true, 0x100 is false. The flag is
        // passed at the begin only; the moved and ended calls have no argument for it.
        PE_ENTRY(OnStylusTouchBegan)(env, nullptr, at.x, at.y, touch.timestamp, touch.pressure,
                                     (touch.pencil & 0xFF) != 0, touch.altitudeAngle, touch.azimuth.x,
                                     touch.azimuth.y);
        break;
    case RecordEventType_StylusMoved:
        PE_ENTRY(OnStylusTouchMoved)(env, nullptr, at.x, at.y, touch.timestamp, touch.pressure, touch.altitudeAngle,
                                     touch.azimuth.x, touch.azimuth.y);
        break;
    // Stands for the stylus end, the one type left of the six that ReplayRecord sends here.
    // Another type routed to this function would end a stroke.
    default:
        // Overrides the decoded speed with the 0 that the recorder writes for a stylus end.
        Brush_Speed = 0.0f;
        PE_ENTRY(OnStylusTouchEnded)(env, nullptr, at.x, at.y, touch.timestamp, touch.pressure, touch.altitudeAngle,
                                     touch.azimuth.x, touch.azimuth.y);
        DryAfterEnd(env);
        break;
    }
    return Outcome::Acted;
}

Outcome ReplayTap(JNIEnv* env, const RecordEventStart& start, const uint8_t* bytes)
{
    Point recorded;
    if (!RecordEvent_DecodeTap(bytes, start.size, &recorded))
        return RefuseShort(start.type, start.size);
    Point at;
    if (!ReplayPoint(recorded, start.type, &at))
        return Outcome::Refused;
    Begin(start.type, start.seed);
    PE_ENTRY(Tap)(env, nullptr, at.x, at.y);
    return Outcome::Acted;
}

Outcome ReplayFillAtPosition(JNIEnv* env, const RecordEventStart& start, const uint8_t* bytes)
{
    RecordFill fill;
    if (!RecordEvent_DecodeFill(bytes, start.size, &fill))
        return RefuseShort(start.type, start.size);
    Point at;
    if (!ReplayPoint(fill.point, start.type, &at))
        return Outcome::Refused;
    Begin(start.type, start.seed);
    int32_t count = fill.grainCount;
    // One slot more than the grains, left null, ends the list for a reader that stops at the first
    // missing name. Two grains are passed as three pointers, the third null.
    HostObject names[RecordEvent_GrainSlots + 1] = {};
    for (int32_t i = 0; i < count; ++i) {
        auto length = static_cast<int32_t>(std::strlen(fill.grainNames[i]) + 1); // with its NUL
        names[i] = CreateStringObject(env, fill.grainNames[i], length);
    }
    HostData nameData = CreateData(env, names, static_cast<int32_t>((count + 1) * sizeof(HostObject)));
    // Factors and modes take 4 bytes per entry and carry no end marker; their length alone bounds
    // them.
    HostData factorData = CreateFloatData(env, fill.grainFactors, count * 4);
    HostData modeData = CreateData(env, fill.grainModes, count * 4);
    PE_ENTRY(FillLayerWithColorAtPosition)(env, nullptr, fill.layerIndex, nameData, factorData, modeData, at.x,
                                           at.y, fill.opacity, fill.angle, fill.scale);
    ReleaseData(env, nameData);
    ReleaseData(env, factorData);
    ReleaseData(env, modeData);
    // Released last because `nameData` carries pointers to these strings, which the fill call
    // reads.
    for (int32_t i = 0; i < count; ++i)
        ReleaseData(env, names[i]);
    return Outcome::Acted;
}

Outcome ReplayEraseAtPosition(JNIEnv* env, const RecordEventStart& start, const uint8_t* bytes)
{
    RecordLayerFill erase;
    if (!RecordEvent_DecodeErase(bytes, start.size, &erase))
        return RefuseShort(start.type, start.size);
    Point at;
    if (!ReplayPoint(erase.point, start.type, &at))
        return Outcome::Refused;
    Begin(start.type, start.seed);
    PE_ENTRY(EraseLayerAtPosition)(env, nullptr, erase.layerIndex, at.x, at.y, erase.value);
    return Outcome::Acted;
}

// Maps no position, so this works even when no header has come before it.
Outcome ReplayFillWithColor(JNIEnv* env, const RecordEventStart& start, const uint8_t* bytes)
{
    RecordLayerFill fill;
    if (!RecordEvent_DecodeFillWithColor(bytes, start.size, &fill))
        return RefuseShort(start.type, start.size);
    Begin(start.type, start.seed);
    PE_ENTRY(FillLayerWithColor)(env, nullptr, fill.layerIndex, fill.color[0], fill.color[1], fill.color[2]);
    return Outcome::Acted;
}

// The outcomes are dropped on purpose of the flow: a refused record still counts as consumed, and
// the replay goes on with the next one.
void ReplayRecord(JNIEnv* env, const RecordEventStart& start, const uint8_t* bytes, HostObject handler)
{
    switch (start.type) {
    case RecordEventType_Header:
        ReplayHeader(env, start, bytes);
        return;
    case RecordEventType_TouchBegan:
    case RecordEventType_TouchMoved:
    case RecordEventType_TouchEnded:
    case RecordEventType_StylusBegan:
    case RecordEventType_StylusMoved:
    case RecordEventType_StylusEnded:
        ReplayTouch(env, start, bytes, handler);
        return;
    case RecordEventType_Tap:
        ReplayTap(env, start, bytes);
        return;
    case RecordEventType_FillAtPosition:
        ReplayFillAtPosition(env, start, bytes);
        return;
    case RecordEventType_EraseAtPosition:
        ReplayEraseAtPosition(env, start, bytes);
        return;
    case RecordEventType_FillWithColor:
        ReplayFillWithColor(env, start, bytes);
        return;
    // Begin still notes the type, so ReplayShouldRefresh answers true after a skipped record.
    default:
        Begin(start.type, start.seed); // a later kind of record: skipped
        return;
    }
}

} // namespace

// Accepts a relative path below xmls/ with no "." or ".." part and no closing slash.
// "xmls/ink/a.xml" and "xmls/a..b" pass; "xmls/ink/../a.xml", "/xmls/a.xml" and "xmls/" do not.
bool StrokeReplay_IsAcceptedPresetPath(const char* path)
{
    static const char Prefix[] = "xmls/";
    if (!path || std::strncmp(path, Prefix, sizeof Prefix - 1) != 0)
        return false;
    const char* part = path + sizeof Prefix - 1;
    if (!*part)
        return false;
    while (*part) {
        const char* end = std::strchr(part, '/');
        size_t length = end ? static_cast<size_t>(end - part) : std::strlen(part);
        // Compares whole parts between slashes, so dots inside a longer name do no harm to it.
        if ((length == 1 && part[0] == '.') || (length == 2 && part[0] == '.' && part[1] == '.'))
            return false;
        if (!end)
            break;
        part = end + 1;
    }
    // For "xmls/ink/" the loop ends at the terminator after the last slash, and this test refuses
    // the path as naming a folder. The matched prefix ensures the length is not 0 here.
    return path[std::strlen(path) - 1] != '/';
}

// Returns 0 when there is no whole record to read, otherwise the record's size, even if it was
// refused or skipped. With a first record of 100 bytes in a buffer of 350, the answer is 100 and
// the caller passes the data from byte 100 next.
int64_t PE_ENTRY(Replay)(JNIEnv* env, JClass, HostData record, HostObject handler)
{
    if (!record)
        return 0;
    foundation::AutoreleasePool pool;
    // `bytes` points into the record while the handler and the entry points run, so the object is
    // held until they are done; both later exits release it.
    Retain(env, record);
    const uint8_t* bytes = GetBytes(env, record);
    auto length = static_cast<uint32_t>(GetLength(env, record));
    RecordEventStart start{};
    if (!RecordEvent_ReadStart(bytes, length, &start)) {
        // The size field is shown only if the buffer is long enough to contain it, and as 0
        // otherwise.
        Log(0, DrawingRendererTag, "Replay: refused %u bytes that hold no whole record (size field %u)\n", length,
            length >= RecordEvent_StartSize ? start.size : 0u);
        Release(env, record);
        return 0;
    }
    ReplayRecord(env, start, bytes, handler);
    Release(env, record);
    return start.size;
}

void PE_ENTRY(SetReplayDocumentOffset)(JNIEnv*, JClass, int32_t x, int32_t y)
{
    replayDocumentOffset = PointMake(static_cast<float>(x), static_cast<float>(y));
}

// Positions follow a new size from the next record on, but the brush width is scaled only when a
// header is replayed, so set the size before the header.
void PE_ENTRY(SetReplayDocumentSize)(JNIEnv*, JClass, int32_t width, int32_t height)
{
    replayDocumentSize = PointMake(static_cast<float>(width), static_cast<float>(height));
}

void PE_ENTRY(SetReplayOrientation)(JNIEnv*, JClass, int32_t quarterTurns)
{
    // Stored as given, without reduction to 0 to 3. The brush angle takes it up at the next
    // header.
    replayOrientation = quarterTurns;
}

int64_t PE_ENTRY(LastReplayedEvent)(JNIEnv*, JClass)
{
    // The type of the latest record that reached Begin; a refused one leaves the earlier value.
    return lastReplayedRecordEvent;
}

// False after a move, so a host can replay a run of moves without refreshing for each; begins,
// ends, taps, fills and headers answer true.
bool PE_ENTRY(ReplayShouldRefresh)(JNIEnv*, JClass)
{
    return lastReplayedRecordEvent != RecordEventType_TouchMoved &&
           lastReplayedRecordEvent != RecordEventType_StylusMoved;
}
