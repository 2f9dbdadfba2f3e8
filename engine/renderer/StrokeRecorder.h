// StrokeRecorder: the recording side of the stroke record stream.
//
// A recording runs from PEStartRecord (with a handler) to PEStopRecord;
// `recordHandler` (HostHandlers.h) is set meanwhile, and a new surface does
// not stop it. The touch and tap entry points (TouchInput.cpp) and the fill
// entry points (BucketFill.cpp, LayerFill.cpp) report each call they accept
// here; the recorder makes one record of it (RecordEvent.h) with its own
// rand() seed and hands it to the handler's "onAppendData" "([B)V" as a
// data object of exactly the record's size. Every begin, tap, fill at a
// position and erase at a position is preceded by the header
// (DrawingRenderer_SetupRecord: "pushRecord", then the header record with
// the brush settings needed to replay it); a fill with colour is not. A
// begin asks "onRecordNeeded" for the record's user data: the handler
// answers with PERecordHandlerReturn inside the call (an answer that does
// not come is logged and the record carries none, rather than the engine
// waiting with its lock held). Undo and redo, while recording, queue
// "undoRecord" / "redoRecord" ahead of themselves (UndoRecords.cpp). A
// handler lacking a method is skipped silently; one lacking "onAppendData"
// receives no records.
//
// Positions come in backing pixels, as the entry points take them, and are
// recorded in layer points (divided by the content scale, then converted to
// the current layer's frame).
//
// Ownership: the recorder keeps nothing; the record data objects live for
// the call. Callers hold the engine lock, except the fill-with-colour entry
// point, which records before it takes the lock.
#pragma once

#include "renderer/RecordEvent.h"
#include "runtime/HostData.h"

#include <cstdint>

// The pen values of a stylus sample; null for a mouse or touch.
struct StrokeRecorderPen {
    float pressure;
    bool pencil;
    float altitudeAngle;
    Point azimuth;
};

// True while a recording runs.
bool StrokeRecorder_IsRecording();

// "pushRecord", then the header record; nothing without a handler.
void DrawingRenderer_SetupRecord(JNIEnv* env);

// A touch or stylus sample the entry point accepted: types 1 to 6. A began
// type (1, 4) sends the header first and asks for the user data; a stylus
// end records speed 0. `pen` is read for the stylus types only.
void StrokeRecorder_RecordTouch(JNIEnv* env, uint32_t type, float x, float y, int64_t timestamp,
                                const StrokeRecorderPen* pen);
// Header, then the tap record.
void StrokeRecorder_RecordTap(JNIEnv* env, float x, float y);
// Header, then the fill record with the leading named grains (at most 3:
// names are host strings in a data object of object pointers, read up to
// the first missing one; factors and modes read as 0 past their data).
void StrokeRecorder_RecordFillAtPosition(JNIEnv* env, int32_t layerIndex, float x, float y, float opacity,
                                         float angle, float scale, HostData grainNames, HostData grainFactors,
                                         HostData grainModes);
// Header, then the erase record.
void StrokeRecorder_RecordEraseAtPosition(JNIEnv* env, int32_t layerIndex, float x, float y, float value);
// The fill-with-colour record alone.
void StrokeRecorder_RecordFillWithColor(JNIEnv* env, int32_t layerIndex, float red, float green, float blue);

